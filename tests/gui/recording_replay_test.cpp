// SPDX-License-Identifier: GPL-3.0-or-later
// File > Open recording… on real panels: a drifting run recorded against the
// simulator, replayed from its file, shows what the live windows showed; a
// large recording loads while run mode goes on and Cancel stops it; what is
// no recording is refused on the status line.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/message_window.h"
#include "app/recording_load.h"
#include "files/measurement_csv.h"
#include "graph_input.h"
#include "model/control_chart_text.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/graph_crosshair.h"
#include "program_fixture.h"
#include "statistics/control_chart_plot.h"
#include "statistics/control_chart_window.h"
#include "statistics/statistics_window.h"

namespace tarnov::testing {
namespace {

// Typed into the live chart's spin box in the first test. The recorded run is then judged with it,
// and the replay has to arrive at the same limits although nobody types it there.
constexpr int kBaseline = 5;
constexpr std::int64_t kClockSlackMs = 100;  // the log and the chart each read the clock for one reply

class RecordingReplay : public ProgramTest {
protected:
    // Looks the action up by objectName and gives nullptr when there is none. Callers dereference
    // the result at once, so the names here must match those in the panel.
    QAction* Action(const char* name) { return p().panel->findChild<QAction*>(name); }
    QString InDir(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString Status() { return p().main().TEXTStatus->text(); }

    // Triggers the action and types path into the file dialog it opens.
    void Choose(const char* action, const QString& path)
    {
        // The handler is registered before the trigger so that it is in place when the dialog
        // opens. It holds its own copy of path, because it runs later from the event loop.
        WhenFileDialogOpens([path](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            // QFileDialog::accept() is protected while QDialog::accept() is public. The cast makes
            // the call possible, and being virtual it still runs the file dialog's own version.
            static_cast<QDialog&>(dialog).accept();
        });
        Action(action)->trigger();
        // A fatal failure here leaves Choose but not the calling test, which goes on with its next
        // statement.
        ASSERT_TRUE(SettleDialogs());
    }

    // Searched anew on each call, since the dialog comes and goes with a load. The tests take
    // nullptr as the sign that no load is running.
    QProgressDialog* Progress() { return p().panel->findChild<QProgressDialog*>("replayProgress"); }
    // The dialog can exist before it is on screen, so both are asked. Handlers that click or press
    // keys in it wait for this.
    bool Loading() { return Progress() != nullptr && Progress()->isVisible(); }

    std::vector<QString> ReplayMessages()
    {
        // Keeps the log's order, so back() of the result is the last thing the replay told.
        // Messages from the live modes are dropped by their different beginning.
        std::vector<QString> texts;
        for (const LoggedMessage& m : MessagesOf(p())->log().lines())
            if (m.text.startsWith(QStringLiteral("Replay of ")))
                texts.push_back(m.text);
        return texts;
    }

private:
    QTemporaryDir dir_;
};

// Every field of a statistics window, by objectName.
std::map<QString, QString> Fields(StatisticsWindow& window)
{
    // Keyed by name, so comparing two windows doesn't depend on the order of their children.
    // Fields sharing a name collapse into one entry, the last one found.
    std::map<QString, QString> fields;
    for (const QLineEdit* field : window.findChildren<QLineEdit*>())
        fields[field->objectName()] = field->text();
    return fields;
}

// The crosshair's readout over the chart's point at x, after "x N point   ".
QString CrosshairAt(ControlChartWindow& window, double x)
{
    // A fixed size and a shown window give the graph real geometry, which At needs to turn x into
    // a position.
    window.resize(800, 700);
    window.show();
    platform::CursorGraph& graph = window.plot().individuals();
    graph.grab();  // lays out the axes
    MoveTo(graph, At(graph, x));
    // Renders once more after the pointer has moved, so the readout is taken with the crosshair at
    // its new place.
    graph.grab();
    const QString readout = graph.findChild<platform::GraphCrosshair*>()->readout();
    // The 8 is the length of the marker itself, five letters and three spaces. A readout of "x 12
    // point   value 812   seq 12, ..." gives "value 812   seq 12, ...".
    return readout.mid(readout.indexOf(QStringLiteral("point   ")) + 8);
}

QString WhenTaken(const ChartSample& s)
{
    // Has to match the tail of the crosshair's readout character for character, because the first
    // test appends it to the value and compares whole strings.
    return QStringLiteral("seq %1, %2").arg(s.seq).arg(QString::fromStdString(TimeOfDay(s.time)));
}

void ExpectSameChart(const ControlChart& live, const ControlChart& replayed)
{
    EXPECT_EQ(replayed.limits(), live.limits());
    // Rules are numbered from 1, so the loop includes kRunRuleCount itself.
    for (int n = 1; n <= kRunRuleCount; ++n)
        EXPECT_EQ(replayed.count(RuleOfNumber(n)).times, live.count(RuleOfNumber(n)).times) << "rule " << n;
    // Fatal, because the loop below indexes both charts by the live chart's size and would run
    // past the end of a shorter replay.
    ASSERT_EQ(replayed.points().size(), live.points().size());
    for (std::size_t i = 0; i < live.points().size(); ++i) {
        const ControlChart::Point& a = live.points()[i];
        const ControlChart::Point& b = replayed.points()[i];
        EXPECT_EQ(b.sample.seq, a.sample.seq);
        EXPECT_EQ(b.sample.value, a.sample.value);
        EXPECT_EQ(b.brokenRules, a.brokenRules) << "seq " << a.sample.seq;
        // Values and seq must match exactly, but the times come from two clock readings. A
        // difference of 100 ms in either direction passes, 101 ms fails.
        EXPECT_LE(std::llabs(b.sample.time.msSinceEpoch - a.sample.time.msSinceEpoch), kClockSlackMs)
            << "the recording's own time, seq " << a.sample.seq;
    }
}

TEST_F(RecordingReplay, ADriftingRunReplayedFromItsRecordingShowsWhatTheLiveWindowsShowed)
{
    sim::SensorConfig drifting;
    // The drift keeps the readings moving, so that the SixTrending rule, which the stop condition
    // below waits for, gets broken.
    drifting.driftPerSecond = 100;
    SimulatedSensor sensor(drifting);
    Start({sensor.device()});
    // Both live windows are opened before the run starts, so they take the same measurements as
    // the recording and can be compared with it one to one.
    Action("actionQualityStatistics")->trigger();
    Action("actionControlChart")->trigger();
    StatisticsWindow& liveStatistics = *FindStatisticsWindow(*p().panel);
    ControlChartWindow& liveChart = *FindControlChartWindow(*p().panel);
    QSpinBox* baseline = liveChart.findChild<QSpinBox*>("NUMBaselineSize");
    baseline->setFocus();
    // Selects the old number first, so that the typed digit replaces it instead of being added to
    // it. Return then commits the entry, which the assertion below confirms.
    QTest::keyClick(baseline, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(baseline, QString::number(kBaseline));
    QTest::keyClick(baseline, Qt::Key_Return);
    ASSERT_EQ(liveChart.chart().settings().baselineSize, kBaseline);

    const QString log = InDir("drift.csv");
    Choose("actionRecord", log);
    ASSERT_TRUE(p().measurementLog.recording());
    // Set up before the click on Run, which doesn't return until run mode is over, so nothing
    // after it could press Stop. A trend violation gives the plot points to ring, and 40 points
    // leave 35 beyond a baseline of 5.
    WhenReady([&liveChart] { return liveChart.chart().count(RunRule::SixTrending).times > 0 &&
                                    liveChart.chart().points().size() >= 40; },
              [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); }, p().panel.get());
    Click(p().main().BTNRun);  // returns when run mode has ended
    Action("actionStopRecording")->trigger();
    // Brings both live windows up to date with the end of the run, since their field texts and
    // marks are compared with the replay's below.
    liveStatistics.ShowNow();
    liveChart.ShowNow();

    // Ctrl+O, as a user opens it.
    auto title = std::make_shared<QString>();
    // The title is shared by pointer, so the handler can still write to it if a failed assertion
    // has already ended the test.
    WhenFileDialogOpens([log, title](QFileDialog& dialog) {
        *title = dialog.windowTitle();
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(log);
        static_cast<QDialog&>(dialog).accept();
    });
    p().panel->activateWindow();  // the control chart window was the active one
    // The shortcut belongs to the panel's window, and Qt matches such shortcuts against the active
    // window. Without this wait Ctrl+O could go unheard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(p().panel.get()));
    QTest::keyClick(p().panel.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(SettleDialogs());
    EXPECT_EQ(*title, "Open recording");
    // The load runs from the event loop, so events are processed until its chart window turns up.
    // If it never does, the status line tells why in the failure message.
    ASSERT_TRUE(ProcessEventsUntil([this] { return FindReplayControlChartWindow(*p().panel) != nullptr; }, 30.0))
        << Status().toStdString();
    StatisticsWindow* replayStatistics = FindReplayStatisticsWindow(*p().panel);
    ControlChartWindow* replayChart = FindReplayControlChartWindow(*p().panel);
    ASSERT_NE(replayStatistics, nullptr);
    EXPECT_TRUE(replayStatistics->isVisible());
    EXPECT_TRUE(replayChart->windowTitle().endsWith("Control chart, replay of drift.csv"));
    EXPECT_TRUE(replayStatistics->windowTitle().endsWith("Quality statistics, replay of drift.csv"));

    EXPECT_EQ(Fields(*replayStatistics), Fields(liveStatistics)) << "the same figures, field for field";
    // Ties the replay to the log's own line count, so a row skipped or counted twice shows even if
    // the live window had made the same mistake.
    EXPECT_EQ(replayStatistics->statistics().count(), p().measurementLog.lines());
    ExpectSameChart(liveChart.chart(), replayChart->chart());
    EXPECT_EQ(replayChart->plot().marks(), liveChart.plot().marks()) << "the same points ringed";
    // A mark's x is the index of its point in points() and its y is the value. A mark at x = 12
    // must therefore read like points().at(12), with that sample's seq and time.
    const QPointF ringed = replayChart->plot().marks().back();
    EXPECT_EQ(CrosshairAt(*replayChart, ringed.x()),
              "value " + QString::number(ringed.y()) + "   " +
                  WhenTaken(replayChart->chart().points().at(static_cast<std::size_t>(ringed.x())).sample))
        << "the crosshair tells the recording's seq and time";
    EXPECT_FALSE(replayChart->findChild<QSpinBox*>("NUMBaselineSize")->isEnabled()) << "judged as it was";
    EXPECT_FALSE(replayChart->findChild<QPushButton*>("BTNControlChartReset")->isVisible());

    // Every violation in View > Messages, marked as the replay's: the first
    // ones each, then one line with the rest's count (a slow machine runs longer).
    std::int64_t violations = 0;
    for (int n = 1; n <= kRunRuleCount; ++n)
        violations += liveChart.chart().count(RuleOfNumber(n)).times;
    // With three violations more than kListedViolations, the replay tells kListedViolations single
    // messages and one closing line that says 3. With exactly kListedViolations there is no
    // closing line.
    const std::int64_t listed = std::min<std::int64_t>(violations, RecordingLoad::kListedViolations);
    const std::vector<QString> told = ReplayMessages();
    EXPECT_EQ(static_cast<std::int64_t>(told.size()), listed + (violations > listed ? 1 : 0));
    if (violations > listed) {
        EXPECT_TRUE(told.back().endsWith(QStringLiteral("%1 violations more, counted in the control chart")
                                              .arg(violations - listed)))
            << told.back().toStdString();
    }
    EXPECT_TRUE(Status().startsWith("Replayed \"" + QDir::toNativeSeparators(log) + "\": ")) << Status().toStdString();

    // The live windows took nothing of the replay.
    EXPECT_EQ(liveStatistics.statistics().count(), replayStatistics->statistics().count());
    EXPECT_EQ(liveChart.chart().points().back().sample.seq, replayChart->chart().points().back().sample.seq);
}

// A recording of rows measurements, written by the program's own writer in
// pieces, as a recording grows.
void WriteRecording(const QString& path, int rows)
{
    // Needs at least one row: the header waits in piece and is written together with rows, so zero
    // rows would leave an empty file. The file is closed on return, ready for the loader.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ExportDescription description;
    description.title = "TARNOV measurement log";
    std::string piece = MeasurementCsvHeader(description, kFromFirstRequest);
    MeasurementValues m;
    m.tVal = 800;
    m.tol = 40;
    for (int i = 0; i < rows; ++i) {
        // A sawtooth from 790 to 810: row 20 gives 810 and row 21 starts again at 790. The long
        // climbs break a run rule, which the test with the odd file name relies on.
        m.Mvalue = static_cast<std::uint16_t>(790 + i % 21);
        // Both time columns advance in step, 38 ms a row: row 100 lies 3800 ms after the first and
        // has 3.8 s elapsed.
        piece += MeasurementCsvLine({1797653106789 + 38LL * i, 0}, 0.038 * i, m);
        // Flushes whenever more than 1 MiB has gathered, so a million rows never sit in memory at
        // once. The second condition writes out the remainder after the last row.
        if (piece.size() > (1 << 20) || i + 1 == rows) {
            ASSERT_EQ(file.write(piece.data(), static_cast<qint64>(piece.size())), static_cast<qint64>(piece.size()));
            piece.clear();
        }
    }
}

TEST_F(RecordingReplay, RunModeGoesOnWhileALargeRecordingLoadsAndCancelEndsTheLoad)
{
    const QString big = InDir("big.csv");
    // Far more than run mode needs for three replies: at least two slices of
    // the load go by for each, and this takes a hundred or more.
    WriteRecording(big, 1000000);
    SimulatedSensor sensor;
    Start({sensor.device()});
    Action("actionQualityStatistics")->trigger();
    const QualityStatistics& live = FindStatisticsWindow(*p().panel)->statistics();

    // -1 means not reached yet. The handlers below wait on these two counts, which puts them in
    // order: load started, three more replies taken, cancelled, stopped.
    std::int64_t countAtLoad = -1;
    std::int64_t countAtCancel = -1;
    // The recording is opened from inside run mode, after three replies prove that it is going.
    // The nested wait notes the live count as soon as the progress dialog is visible.
    WhenReady([&live] { return live.count() >= 3; }, [this, big, &live, &countAtLoad] {
        WhenFileDialogOpens([big](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(big);
            static_cast<QDialog&>(dialog).accept();
        });
        Action("actionOpenRecording")->trigger();
        WhenReady([this] { return Loading(); }, [&live, &countAtLoad] { countAtLoad = live.count(); });
    });
    // Cancelled once run mode has taken more replies while the file loads.
    WhenReady([this, &live, &countAtLoad] { return countAtLoad >= 0 && live.count() >= countAtLoad + 3; },
              [this, &live, &countAtCancel] {
                  ASSERT_TRUE(Loading()) << "still loading after three more replies";
                  countAtCancel = live.count();
                  QTest::mouseClick(Progress()->findChild<QPushButton*>("BTNCancelReplay"), Qt::LeftButton);
              });
    WhenReady([&countAtCancel] { return countAtCancel >= 0; },
              [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); }, p().panel.get());
    // Everything set up above happens during this call, which returns after the last handler has
    // pressed Stop.
    Click(p().main().BTNRun);

    EXPECT_GE(countAtCancel, countAtLoad + 3);
    ProcessEventsUntil([this] { return Progress() == nullptr; });
    EXPECT_EQ(Status(), "Replay of \"" + QDir::toNativeSeparators(big) + "\" cancelled") << Status().toStdString();
    EXPECT_EQ(FindReplayStatisticsWindow(*p().panel), nullptr);
    // The file holds a million rows, while the run ends soon after a handful of replies. Even a
    // small part of the file leaking into the live window would pass this bound.
    EXPECT_LT(live.count(), 1000) << "the live window counted no row of the file";
}

TEST_F(RecordingReplay, EscapeOnTheProgressDialogCancelsTheLoad)
{
    const QString big = InDir("big.csv");
    WriteRecording(big, 1000000);  // still loading when Escape comes
    SimulatedSensor sensor;
    Start({sensor.device()});
    bool pressed = false;
    // The key goes where the user's keyboard goes: to the active window,
    // which is to be the progress dialog once it shows, not the panel (there
    // Escape stops a live mode).
    WhenReady([this] { return Loading() && QApplication::activeWindow() == Progress(); }, [&pressed] {
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
        pressed = true;
    });
    p().panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p().panel.get()));
    Choose("actionOpenRecording", big);
    // Progress() is also nullptr before the load has begun, so pressed is needed to tell the end
    // of the load from its start.
    ASSERT_TRUE(ProcessEventsUntil([this, &pressed] { return pressed && Progress() == nullptr; }, 30.0))
        << Status().toStdString();
    EXPECT_EQ(Status(), "Replay of \"" + QDir::toNativeSeparators(big) + "\" cancelled");
    EXPECT_EQ(FindReplayStatisticsWindow(*p().panel), nullptr) << "the load is gone with its dialog";
}

TEST_F(RecordingReplay, ASecondOpenWhileOneLoadsTakesItsPlace)
{
    const QString big = InDir("big.csv");
    const QString small = InDir("small.csv");
    WriteRecording(big, 1000000);  // still loading when the second comes
    WriteRecording(small, 50);
    SimulatedSensor sensor;
    Start({sensor.device()});
    // Back in the panel while the first loads, Ctrl+O again.
    bool second = false;
    // Nested waits fix the order: the first load is visible, the panel is active again, and then
    // Ctrl+O opens the second dialog. The shortcut would not reach the panel while the progress
    // dialog is the active window.
    WhenReady([this] { return Loading(); }, [this, small, &second] {
        p().panel->activateWindow();
        WhenReady([this] { return p().panel->isActiveWindow(); }, [this, small, &second] {
            WhenFileDialogOpens([small](QFileDialog& dialog) {
                dialog.findChild<QLineEdit*>("fileNameEdit")->setText(small);
                static_cast<QDialog&>(dialog).accept();
            });
            QTest::keyClick(p().panel.get(), Qt::Key_O, Qt::ControlModifier);
            second = true;
        });
    });
    p().panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p().panel.get()));
    Choose("actionOpenRecording", big);
    // Waiting for second as well keeps this from ending before the first load has started, when
    // there is no progress dialog either.
    ASSERT_TRUE(ProcessEventsUntil([this, &second] { return second && Progress() == nullptr; }, 30.0))
        << Status().toStdString();
    const StatisticsWindow* replay = FindReplayStatisticsWindow(*p().panel);
    ASSERT_NE(replay, nullptr) << Status().toStdString();
    EXPECT_TRUE(replay->windowTitle().endsWith("replay of small.csv"));
    // The small file has exactly 50 rows, so a single row left over from the big one would change
    // the count.
    EXPECT_EQ(replay->statistics().count(), 50) << "nothing of the first file";
    EXPECT_TRUE(Status().startsWith("Replayed \"" + QDir::toNativeSeparators(small) + "\": ")) << Status().toStdString();
}

TEST_F(RecordingReplay, WhatIsNoRecordingIsRefusedWithItsLineAndACutLastLineIsLeftOut)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QFile foreign(InDir("foreign.csv"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("name,value\nx,1\n");
    foreign.close();
    Choose("actionOpenRecording", foreign.fileName());
    ASSERT_TRUE(ProcessEventsUntil([this] { return Status().startsWith("Cannot replay"); })) << Status().toStdString();
    EXPECT_EQ(Status(), "Cannot replay \"" + QDir::toNativeSeparators(foreign.fileName()) +
                            "\": line 1: not a recording of this program: no '# ' metadata block");
    EXPECT_EQ(FindReplayStatisticsWindow(*p().panel), nullptr);
    EXPECT_EQ(MessagesOf(p())->log().lines().back().text, Status()) << "in View > Messages too";

    const QString cut = InDir("cut.csv");
    WriteRecording(cut, 30);
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() - 5));
    Choose("actionOpenRecording", cut);
    ASSERT_TRUE(ProcessEventsUntil([this] { return FindReplayStatisticsWindow(*p().panel) != nullptr; }, 30.0))
        << Status().toStdString();
    const StatisticsWindow& replay = *FindReplayStatisticsWindow(*p().panel);
    EXPECT_EQ(replay.statistics().count(), 29);
    EXPECT_TRUE(replay.findChild<QLabel*>("TEXTStatisticsMessage")->text().contains("line 39: cut off before its end"))
        << replay.findChild<QLabel*>("TEXTStatisticsMessage")->text().toStdString();
}

// Whether the label shows its text as it is, whatever it holds.
bool ShowsPlain(const QLabel& label)
{
    // Qt draws PlainText literally and AutoText literally unless the text looks like markup. The
    // remaining formats interpret their text and count as not plain.
    return label.textFormat() == Qt::PlainText ||
           (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

TEST_F(RecordingReplay, AFileNameOfMarkupAndControlCharactersShowsAsItIsEverywhere)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    const QString odd = InDir("<b>night\x1b[2J.csv");
    // The escape character 0x1b is to appear as its visible symbol U+241B, while the <b> stays as
    // typed. The symbol is outside Latin-1, hence fromUtf8.
    const QString shown = QString::fromUtf8("<b>night\u241b[2J.csv");
    WriteRecording(odd, 200);
    auto label = std::make_shared<std::pair<QString, bool>>();
    WhenFileDialogOpens([this, odd, label](QFileDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(odd);
        static_cast<QDialog&>(dialog).accept();
        // Read straight after accept(), while the progress dialog exists: 200 rows load quickly
        // and the dialog goes with the load. Text and verdict are copied out for the checks below.
        const QLabel* progress = Progress()->findChild<QLabel*>();
        *label = {progress->text(), ShowsPlain(*progress)};
    });
    p().panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p().panel.get()));
    QTest::keyClick(p().panel.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(SettleDialogs());
    ASSERT_TRUE(ProcessEventsUntil([this] { return FindReplayControlChartWindow(*p().panel) != nullptr; }, 30.0))
        << Status().toStdString();

    EXPECT_EQ(label->first, "Replaying " + shown + " …");
    EXPECT_TRUE(label->second) << "the progress dialog takes no markup from a file name";
    EXPECT_TRUE(FindReplayStatisticsWindow(*p().panel)->windowTitle().endsWith("replay of " + shown));
    EXPECT_TRUE(FindReplayControlChartWindow(*p().panel)->windowTitle().endsWith("replay of " + shown));
    const std::vector<QString> messages = ReplayMessages();
    // Fatal, because with no messages the loop below would pass without having checked anything.
    ASSERT_FALSE(messages.empty()) << "the sawtooth breaks a run rule";
    // The directory must stand unchanged at the front, the file name must appear in its shown
    // form, and no raw escape character may remain anywhere in the message.
    for (const QString& message : messages)
        EXPECT_TRUE(message.startsWith("Replay of \"" + QDir::toNativeSeparators(InDir(""))) &&
                    message.contains(shown) && !message.contains(QChar(0x1b)))
            << message.toStdString();
    EXPECT_TRUE(Status().contains(shown)) << Status().toStdString();
}

}  // namespace
}  // namespace tarnov::testing
