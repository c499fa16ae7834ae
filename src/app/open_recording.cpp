// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/open_recording.h"

#include <QMenu>

#include "app/message_window.h"
#include "app/program.h"
#include "app/recording_load.h"
#include "app/remembered_state.h"
#include "app/status_line.h"
#include "platform/ui/file_dialog.h"
#include "statistics/control_chart_window.h"
#include "statistics/statistics_window.h"

namespace tarnov {
namespace {

// The live chart's settings, so that the replay judges as the user judges
// now; the defaults while that window was never opened.
ControlChartSettings ReplaySettings(Program& p)
{
    const ControlChartWindow* live = FindControlChartWindow(*p.panel);
    return live ? live->chart().settings() : ControlChartSettings{};
}

// What the windows say of the replay: its span, and what was left out or restarted.
QString ReplayMessage(const RecordingLoad& load)
{
    // The parts are joined by "; " and an empty note adds no separator. Of several restarts only
    // the last is told.
    QString message = QString::fromStdString(ReplaySpan(load.replay()));
    if (!load.note().isEmpty())
        message += QStringLiteral("; ") + load.note();
    if (load.replay().restarts() > 0)
        message += QStringLiteral("; ") + QString::fromStdString(load.replay().lastRestart());
    return message;
}

// One replay shown at a time: the next takes the place of the last.
void ShowReplayWindows(Program& p, const RecordingLoad& load)
{
    // Deleting null does nothing, so the first replay needs no check here.
    delete FindReplayStatisticsWindow(*p.panel);
    delete FindReplayControlChartWindow(*p.panel);
    const QString source = ShownFileName(load.path());
    const QString message = ReplayMessage(load);
    auto* statistics = new StatisticsWindow(*p.panel, load.replay().statistics(), source, message);
    auto* chart = new ControlChartWindow(*p.panel, load.replay().chart(), load.replay().band(), source, message);
    statistics->show();
    chart->show();
    // Both windows are new at this point; raising the chart last leaves it in front of the
    // statistics.
    chart->raise();
}

QString Violations(std::int64_t n)
{
    // 1 gives "1 violation"; any other count takes the plural, so 0 gives "0 violations".
    return n == 1 ? QStringLiteral("1 violation") : QStringLiteral("%1 violations").arg(n);
}

// Writes the violations straight into the message window instead of reporting each as a status, so
// a long list does not run over the status line.
void TellViolations(Program& p, const RecordingLoad& load)
{
    const QString from = QStringLiteral("Replay of ") + QuotedPath(load.path()) + QStringLiteral(": ");
    // The window exists only once InstallMessageLog has run, so that must come before the first
    // replay.
    MessageWindow* messages = MessagesOf(p);
    for (const QString& line : load.violationLines())
        messages->Add(StatusText((from + line).toStdString()));
    // The load can count more violations than it keeps lines for. With 120 counted and 100 lines
    // kept, one closing message tells of "20 violations more"; with equal numbers there is none.
    if (const std::int64_t more = load.violations() - load.violationLines().size(); more > 0)
        messages->Add(StatusText(
            (from + Violations(more) + QStringLiteral(" more, counted in the control chart")).toStdString()));
}

void Finish(Program& p, RecordingLoad* load)
{
    // The windows, the messages and the summary all read from load, so its release has to stay the
    // last step.
    ShowReplayWindows(p, *load);
    TellViolations(p, *load);
    ReportStatus(p, QStringLiteral("Replayed ") + QuotedPath(load->path()) + QStringLiteral(": ") +
                        QString::fromStdString(ReplaySpan(load->replay())) +
                        QStringLiteral(", ") + Violations(load->violations()) + QStringLiteral(" of the run rules"));
    // This runs inside load's own finished signal, where deleting it at once would destroy the
    // sender in the middle of its emit; deleteLater waits for the event loop. The failed and
    // cancelled handlers do the same.
    load->deleteLater();
}

void Replay(Program& p, const QString& path)
{
    // A replay under way gives way to the one asked for now.
    delete p.panel->findChild<RecordingLoad*>();
    // The settings are read once, here: changing the live chart while the file loads does not
    // alter this replay.
    auto* load = new RecordingLoad(*p.panel, path, ReplaySettings(p));
    // Captured by value in the handlers below, since path is a reference that may be gone by the
    // time they run.
    const QString quoted = QuotedPath(path);
    // The handlers are connected before Start, so that no signal is missed. The panel is their
    // context object, so they are dropped with it.
    QObject::connect(load, &RecordingLoad::finished, p.panel.get(), [&p, load] { Finish(p, load); });
    QObject::connect(load, &RecordingLoad::failed, p.panel.get(), [&p, load, quoted](const QString& reason) {
        ReportStatus(p, QStringLiteral("Cannot replay ") + quoted + QStringLiteral(": ") + reason);
        load->deleteLater();
    });
    QObject::connect(load, &RecordingLoad::cancelled, p.panel.get(), [&p, load, quoted] {
        ReportStatus(p, QStringLiteral("Replay of ") + quoted + QStringLiteral(" cancelled"));
        load->deleteLater();
    });
    QString error;
    // A refused start gives its reason in error. No handler of load is running at this point, so
    // it can be deleted directly.
    if (!load->Start(error)) {
        ReportStatus(p, QStringLiteral("Cannot replay ") + quoted + QStringLiteral(": ") + error);
        delete load;
    }
}

}  // namespace

void AddOpenRecording(Program& p, QMenu& menu)
{
    QAction* open = menu.addAction(QStringLiteral("&Open recording…"));
    open->setObjectName(QStringLiteral("actionOpenRecording"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    open->setToolTip(QStringLiteral("Replay a recorded CSV through the quality statistics and the control chart"));
    QObject::connect(open, &QAction::triggered, p.panel.get(), [&p] {
        // Built at each trigger, so the dialog opens in the folder remembered now and not in the
        // one known when the menu was made.
        const platform::FileSelectRequest request{RememberedExportFolder(), QString(), QStringLiteral("*.csv"),
                                                  QStringLiteral("Open recording"), platform::FileSelectButton::Load};
        platform::FileSelectPopup(p.panel.get(), request, [&p](const QString& path) { Replay(p, path); });
    });
}

}  // namespace tarnov
