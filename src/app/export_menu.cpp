// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/export_menu.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <cstdint>
#include <memory>

#include "app/graph_captions.h"
#include "app/menu_bar.h"
#include "app/program.h"
#include "app/program_export.h"
#include "app/remembered_state.h"
#include "app/statistics_export.h"
#include "app/status_line.h"
#include "files/export_strip_chart.h"
#include "platform/graph/export_graph_png.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/plain_text.h"

namespace tarnov {
namespace {

// Where the next export dialog opens: the directory of the last file
// exported, at first the one remembered from the last run.
struct ExportPlace {
    QString directory = RememberedExportFolder();
};
using Place = std::shared_ptr<ExportPlace>;

// Asks for an export's file; then runs with it once the user has chosen one.
void ChooseFile(Program& p, const Place& place, const QString& title, const QString& proposed,
                const platform::FileChosen& then, const platform::AlsoWritten& alsoWritten = {})
{
    // The filter follows the proposed name: strip_chart.csv gives *.csv.
    const QString filter = QStringLiteral("*.") + QFileInfo(proposed).suffix();
    const platform::FileSelectRequest request{place->directory, proposed, filter, title,
                                              platform::FileSelectButton::Ok, alsoWritten};
    // The callback holds its own copies of the place and of the action to run, so it does not
    // depend on this call still being active.
    platform::FileSelectPopup(p.panel.get(), request, [place, then](const QString& path) {
        // The folder is stored before the export runs, so it is kept as the next starting point
        // even if writing the file then fails.
        place->directory = QFileInfo(path).absolutePath();
        RememberExportFolder(place->directory);
        then(path);
    });
}

// Every shortcut here is Ctrl+Shift+key, which no field of the panels takes for itself.
QAction* AddAction(QMenu* menu, const char* objectName, const char* text, Qt::Key key)
{
    // The texts hold an ellipsis character, so they are read as UTF-8; the object names are plain
    // Latin letters.
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | key));
    return action;
}

void SaveStripChart(Program& p, const QString& path)
{
    // Filled by the export and used only when that returns false. Either way the outcome and the
    // path go to the status line.
    QString error;
    if (ExportStripChartCsv(p.arrayNORM, p.stripTimes, DescribeProgramExport(p, "TARNOV strip chart"), path, error))
        ReportStatus(p, QStringLiteral("Strip chart saved to ") + QuotedPath(path));
    else
        ReportStatus(p,
                     QStringLiteral("Cannot save strip chart to ") + QuotedPath(path) + QStringLiteral(": ") + error);
}

void SavePng(Program& p, QCustomPlot& graph, const QWidget& sharesPlaceWith, const QString& name,
             ExportedGraph which, const QString& path)
{
    QString error;
    // The caption is made at the time of saving, so it describes the program as it is then and not
    // when the menu was built.
    if (SaveGraphPng(graph, sharesPlaceWith, CaptionOf(p, which), path, error))
        ReportStatus(p, QStringLiteral("Picture of the %1 saved to ").arg(name) + QuotedPath(path));
    else
        ReportStatus(p, QStringLiteral("Cannot save the picture of the %1 to ").arg(name) + QuotedPath(path) +
                      QStringLiteral(": ") + error);
}

void AddPngMenu(Program& p, const Place& place, QMenu* menu)
{
    auto& m = p.main();
    QMenu* png = menu->addMenu(QStringLiteral("Save graph as &PNG"));
    struct Graph {
        const char* objectName;
        const char* text;
        Qt::Key key;
        QCustomPlot* graph;
        QWidget* sharesPlaceWith;
        const char* name;
        ExportedGraph which;
    };
    // The video graph and the strip chart each name the other as the widget they share a place
    // with; the bar graph shares with none and names itself.
    for (const Graph& g : {Graph{"actionPngBar", "&Bar graph…", Qt::Key_B, m.GRAPHBar, m.GRAPHBar, "bar graph",
                                 ExportedGraph::BarGraph},
                           Graph{"actionPngVideo", "&Video graph…", Qt::Key_V, m.GRAPHVideo, m.STRIPRaw, "video graph",
                                 ExportedGraph::VideoGraph},
                           Graph{"actionPngStrip", "&Strip chart…", Qt::Key_S, m.STRIPRaw, m.GRAPHVideo, "strip chart",
                                 ExportedGraph::StripChart}}) {
        QAction* action = AddAction(png, g.objectName, g.text, g.key);
        // The entry is captured by value because the list ends with the loop, long before the
        // action is triggered. Its texts are string literals and its graphs belong to the panel,
        // so the copied pointers stay good.
        QObject::connect(action, &QAction::triggered, p.panel.get(), [&p, place, g] {
            const QString name = QString::fromLatin1(g.name);
            // The name serves both the title and the file: "bar graph" gives "Save bar graph as
            // PNG" and proposes bar_graph.png.
            ChooseFile(p, place, QStringLiteral("Save %1 as PNG").arg(name),
                       QString(name).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png"),
                       [&p, g, name](const QString& path) {
                           SavePng(p, *g.graph, *g.sharesPlaceWith, name, g.which, path);
                       });
        });
    }
}

// Only exactly one line takes the singular; an empty log reads "0 lines".
QString Lines(std::int64_t n)
{
    return n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(static_cast<qlonglong>(n));
}

QString LogText(const MeasurementLog& log)
{
    // The order of the tests matters: a running log shows its count, then an error tells that it
    // stopped by itself, and only what is left counts as a normal end.
    if (log.recording())
        return QStringLiteral("Recording: ") + Lines(log.lines());
    if (!log.error().isEmpty())
        return QStringLiteral("Recording stopped after %1: %2").arg(Lines(log.lines()), log.error());
    // The bare file name keeps the label short; its tooltip carries the whole path.
    return QStringLiteral("Recorded: ") + Lines(log.lines()) + QStringLiteral(" to ") +
           QFileInfo(log.path()).fileName();
}

// The count beside the status line, shown from the first recording on.
QLabel* AddLogCount(Program& p)
{
    auto* count = new QLabel(p.panel.get());
    count->setObjectName(QStringLiteral("TEXTRecording"));
    count->setAccessibleName(QStringLiteral("Measurement log"));
    count->setFrameShape(QFrame::StyledPanel);
    count->setFrameShadow(QFrame::Sunken);
    // Hidden until the log's first change, when onChange shows it for good.
    count->hide();
    p.main().layoutStatus->addWidget(count);
    return count;
}

void AddRecording(Program& p, const Place& place, QMenu* menu)
{
    QAction* record = AddAction(menu, "actionRecord", "&Record measurements…", Qt::Key_R);
    QAction* stop = AddAction(menu, "actionStopRecording", "S&top recording", Qt::Key_T);
    // There is nothing to stop yet; from here on onChange decides which of the two actions is
    // enabled.
    stop->setEnabled(false);
    QLabel* count = AddLogCount(p);

    auto& log = p.measurementLog;
    // The one place where the actions, the count and the closing message follow the log. Starting
    // and stopping therefore only act on the log, and a log that ends by itself is handled the
    // same way. The captured actions and label belong to the menu and the panel, so this may run
    // only while those exist.
    log.onChange = [&p, &log, record, stop, count] {
        // A log that ends says so on the status line too, naming its file,
        // and why when it stopped by itself (a full disk): the count beside
        // it is easily missed. It is told once, as the error stays only until
        // a new log starts, and a log that is not recording changes no more.
        if (!log.recording() && !log.error().isEmpty())
            ReportStatus(p, QStringLiteral("Recording to ") + QuotedPath(log.path()) +
                                QStringLiteral(" stopped after ") + Lines(log.lines()) + QStringLiteral(": ") +
                                log.error());
        else if (!log.recording())
            ReportStatus(p, QStringLiteral("Recorded: ") + Lines(log.lines()) + QStringLiteral(" to ") +
                                QuotedPath(log.path()));
        // Both are set from the same state, so just one of them is enabled at a time and a second
        // recording cannot be started over a running one.
        record->setEnabled(!log.recording());
        stop->setEnabled(log.recording());
        platform::SetPlainText(count, LogText(log));  // the file's error string
        // Set on each change because the next recording may go to another file.
        count->setToolTip(platform::PlainToolTip(
            QStringLiteral("Measurement replies of run mode and video mode, written to ") + QuotedPath(log.path())));
        count->show();
    };
    QObject::connect(record, &QAction::triggered, p.panel.get(), [&p, place] {
        ChooseFile(p, place, QStringLiteral("Record measurements"), QStringLiteral("measurements.csv"),
                   [&p](const QString& path) {
                       QString error;
                       // Only a start that fails is reported here; the count of a running log is
                       // kept by onChange.
                       if (!p.measurementLog.Start(path, DescribeProgramExport(p, "TARNOV measurement log"), error))
                           ReportStatus(p, QStringLiteral("Cannot record measurements to ") + QuotedPath(path) +
                                               QStringLiteral(": ") + error);
                   });
    });
    // Says nothing itself, as the closing message comes from onChange. The panel as context object
    // ends the connection when it is destroyed.
    QObject::connect(stop, &QAction::triggered, p.panel.get(), [&log] { log.Stop(); });
}

}  // namespace

void InstallExportMenu(Program& p)
{
    QMenu* menu = PanelMenuBar(p).addMenu(QStringLiteral("E&xport"));
    menu->setObjectName(QStringLiteral("MENUExport"));
    // One place for the whole menu, kept alive by the actions that capture it: after a PNG is
    // saved in some folder, the CSV export opens there too.
    const auto place = std::make_shared<ExportPlace>();

    QAction* strip = AddAction(menu, "actionExportStripCsv", "Export strip chart as &CSV…", Qt::Key_E);
    QObject::connect(strip, &QAction::triggered, p.panel.get(), [&p, place] {
        ChooseFile(p, place, QStringLiteral("Export strip chart as CSV"), QStringLiteral("strip_chart.csv"),
                   [&p](const QString& path) { SaveStripChart(p, path); });
    });
    AddPngMenu(p, place, menu);
    // The statistics exports get the chooser as a function, so they share the same folder without
    // knowing of the place. Their callback takes alsoWritten before then, the reverse of
    // ChooseFile, so the two are swapped in the call.
    AddStatisticsExports(p, menu, [&p, place](const QString& title, const QString& proposed,
                                              const platform::AlsoWritten& alsoWritten,
                                              const platform::FileChosen& then) {
        ChooseFile(p, place, title, proposed, then, alsoWritten);
    });
    menu->addSeparator();
    AddRecording(p, place, menu);
}

}  // namespace tarnov
