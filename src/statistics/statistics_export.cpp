// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/statistics_export.h"

#include <QMenu>

#include "app/graph_captions.h"
#include "app/program.h"
#include "app/status_line.h"
#include "files/export_graph_png.h"
#include "files/file_io.h"
#include "statistics/histogram_plot.h"
#include "statistics/statistics_csv.h"
#include "statistics/statistics_window.h"

namespace tarnov {
namespace {

// The window with something to export, or none (said on the status line).
StatisticsWindow* CountingWindow(Program& p)
{
    StatisticsWindow* window = FindStatisticsWindow(p);
    // A window that was just opened or reset has counted nothing and is treated like no window at
    // all, so no empty export is written.
    if (window == nullptr || window->statistics().count() == 0) {
        ReportStatus(p,
                     QStringLiteral("No quality statistics yet: open Tools > Quality statistics during run or video mode"));
        return nullptr;
    }
    // The display may be up to a frame behind the counts; this brings the fields and the histogram
    // up to date before the export goes on.
    window->ShowNow();
    return window;
}

void ExportCsv(Program& p, const ExportFileChooser& choose)
{
    StatisticsWindow* window = CountingWindow(p);
    // CountingWindow has already told the user why, so nothing more is reported here.
    if (window == nullptr)
        return;
    const QString path = choose(QStringLiteral("Export quality statistics as CSV"), QStringLiteral("quality_statistics.csv"));
    // A cancelled choice ends quietly and leaves the status line as it was.
    if (path.isEmpty())
        return;
    QString error;
    // The text is made only now, after the choice of file, so it holds the counts at the time of
    // saving. On failure error carries the reason shown after the path.
    if (SaveWholeFile(path, QByteArray::fromStdString(StatisticsCsv(window->statistics())), error))
        ReportStatus(p, QStringLiteral("Quality statistics saved to ") + QuotedPath(path));
    else
        ReportStatus(p, QStringLiteral("Cannot save quality statistics to ") + QuotedPath(path) + QStringLiteral(": ") +
                            error);
}

void ExportPng(Program& p, const ExportFileChooser& choose)
{
    StatisticsWindow* window = CountingWindow(p);
    if (window == nullptr)
        return;
    const QString path = choose(QStringLiteral("Save histogram as PNG"), QStringLiteral("histogram.png"));
    if (path.isEmpty())
        return;
    QString error;
    // The legend comes from the plot's own class, which uses the same colour constants for
    // drawing, so picture and caption agree.
    const GraphCaption caption = CaptionNow(QStringLiteral("TARNOV quality statistics: histogram of Mvalue"),
                                            HistogramPlot::Legend());
    if (SaveGraphPng(window->histogram(), window->histogram(), caption, path, error))
        ReportStatus(p, QStringLiteral("Picture of the histogram saved to ") + QuotedPath(path));
    else
        ReportStatus(p, QStringLiteral("Cannot save the picture of the histogram to ") + QuotedPath(path) +
                            QStringLiteral(": ") + error);
}

}  // namespace

// Both handlers outlive this call, so they hold their own copy of choose, while p is held by
// reference and must live as long as they can fire. The panel is the context of both connections:
// when it is destroyed, Qt drops them. The menu owns the two actions.
void AddStatisticsExports(Program& p, QMenu* menu, const ExportFileChooser& choose)
{
    QAction* csv = menu->addAction(QStringLiteral("Export &quality statistics as CSV…"));
    csv->setObjectName(QStringLiteral("actionExportStatisticsCsv"));
    csv->setToolTip(QStringLiteral("Count, mean, s, min, max, out of band, Cp, Cpk and the histogram"));
    QObject::connect(csv, &QAction::triggered, p.panel.get(), [&p, choose] { ExportCsv(p, choose); });
    QAction* png = menu->addAction(QStringLiteral("Save &histogram as PNG…"));
    png->setObjectName(QStringLiteral("actionPngHistogram"));
    png->setToolTip(QStringLiteral("The quality statistics' histogram with the band's limits"));
    QObject::connect(png, &QAction::triggered, p.panel.get(), [&p, choose] { ExportPng(p, choose); });
}

}  // namespace tarnov
