// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/statistics_export.h"

#include <QMenu>
#include <QPointer>

#include "app/graph_captions.h"
#include "app/program.h"
#include "app/program_export.h"
#include "app/status_line.h"
#include "files/export_statistics.h"
#include "files/statistics_csv.h"
#include "platform/graph/export_graph_png.h"
#include "statistics/histogram_plot.h"
#include "statistics/statistics_window.h"

namespace tarnov {
namespace {

// The window with something to export, or none (said on the status line).
StatisticsWindow* CountingWindow(Program& p)
{
    StatisticsWindow* window = FindStatisticsWindow(*p.panel);
    // The null test has to come first, because the count is read through the pointer. A window
    // that exists but has counted nothing is turned away like a missing one.
    if (window == nullptr || window->statistics().count() == 0) {
        ReportStatus(p,
                     QStringLiteral("No quality statistics yet: open Tools > Quality statistics during run or video mode"));
        return nullptr;
    }
    window->ShowNow();
    return window;
}

// Says which of the two files were saved, and the reason of the one that was not.
void SaveCsv(Program& p, StatisticsWindow& window, const QString& path)
{
    ExportDescription description = DescribeProgramExport(p, kStatisticsTitle);
    // The file should carry the time this count began. The program's own start time stays only
    // where the window has none to give.
    description.started = window.countStarted().value_or(description.started);
    const StatisticsSave save = ExportStatisticsCsv(window.statistics(), description, path);
    // The summary is tested first, so the histogram's failure message is reached only when the
    // summary is on disk and can truthfully say so. Both failure branches quote the same error
    // field.
    if (!save.summarySaved)
        ReportStatus(p, QStringLiteral("Cannot save quality statistics to ") + QuotedPath(path) + QStringLiteral(": ") +
                            save.error);
    else if (!save.histogramSaved)
        ReportStatus(p, QStringLiteral("Quality statistics saved to ") + QuotedPath(path) +
                            QStringLiteral(", but not the histogram: cannot save ") + QuotedPath(save.histogramPath) +
                            QStringLiteral(": ") + save.error);
    else
        ReportStatus(p, QStringLiteral("Quality statistics saved to ") + QuotedPath(path) +
                            QStringLiteral(", the histogram to ") + QuotedPath(save.histogramPath));
}

// Has the same signature as SaveCsv, so that Export can take either one as its save step. The
// caption is made here, after the file was chosen, and not when the menu entry was clicked.
void SavePng(Program& p, StatisticsWindow& window, const QString& path)
{
    QString error;
    const GraphCaption caption = CaptionNow(QString::fromLatin1(kHistogramTitle), HistogramPlot::Legend());
    if (SaveGraphPng(window.histogram(), window.histogram(), caption, path, error))
        ReportStatus(p, QStringLiteral("Picture of the histogram saved to ") + QuotedPath(path));
    else
        ReportStatus(p, QStringLiteral("Cannot save the picture of the histogram to ") + QuotedPath(path) +
                            QStringLiteral(": ") + error);
}

// Asks for the file, then saves what the window holds by then, if it is still open.
void Export(Program& p, const ExportFileChooser& choose, const QString& title, const QString& proposed,
            const platform::AlsoWritten& alsoWritten, void (*save)(Program&, StatisticsWindow&, const QString&))
{
    StatisticsWindow* window = CountingWindow(p);
    if (window == nullptr)
        return;
    // The QPointer becomes null when the window is destroyed, so a choice that arrives after that
    // saves nothing instead of using a dangling pointer. The program is held by reference and has
    // to outlive the pending choice.
    choose(title, proposed, alsoWritten, [&p, window = QPointer<StatisticsWindow>(window), save](const QString& path) {
        if (window)
            save(p, *window, path);
    });
}

}  // namespace

// Both entries run through Export and differ in their texts, the files written alongside and the
// save function. The chooser is copied into each handler, because the handlers run long after this
// call has returned and its reference may be gone. With the panel as context object, the
// connections end when the panel is destroyed.
void AddStatisticsExports(Program& p, QMenu* menu, const ExportFileChooser& choose)
{
    QAction* csv = menu->addAction(QStringLiteral("Export &quality statistics as CSV…"));
    csv->setObjectName(QStringLiteral("actionExportStatisticsCsv"));
    csv->setToolTip(QStringLiteral("Count, mean, s, min, max, out of band, Cp, Cpk and the histogram"));
    QObject::connect(csv, &QAction::triggered, p.panel.get(), [&p, choose] {
        // The histogram's file is replaced too: the question names it.
        Export(p, choose, QStringLiteral("Export quality statistics as CSV"), QStringLiteral("quality_statistics.csv"),
               [](const QString& path) { return QStringList{HistogramCsvPath(path)}; }, SaveCsv);
    });
    QAction* png = menu->addAction(QStringLiteral("Save &histogram as PNG…"));
    png->setObjectName(QStringLiteral("actionPngHistogram"));
    png->setToolTip(QStringLiteral("The quality statistics' histogram with the band's limits"));
    QObject::connect(png, &QAction::triggered, p.panel.get(), [&p, choose] {
        // The empty function stands for no further file: the picture is written alone, unlike the
        // CSV with its histogram beside it.
        Export(p, choose, QStringLiteral("Save histogram as PNG"), QStringLiteral("histogram.png"), {}, SavePng);
    });
}

}  // namespace tarnov
