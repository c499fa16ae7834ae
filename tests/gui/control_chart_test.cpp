// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Control chart on real panels against a simulated sensor whose
// object drifts: run mode's replies fill the chart, a steady rise breaks
// "6 in a row rising or falling", and the violation is ringed on the chart,
// counted in the window and told on the status line and in View > Messages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/remembered_state.h"
#include "graph_input.h"
#include "model/control_chart_text.h"
#include "program_fixture.h"
#include "statistics/control_chart_plot.h"
#include "statistics/control_chart_window.h"

namespace tarnov::testing {
namespace {

using ControlChartTest = ProgramTest;

// Four positions a measurement: the rise outruns the simulator's noise.
constexpr int kDriftPerSecond = 100;
constexpr int kBaseline = 5;

ControlChartWindow& Open(Program& p)
{
    p.panel->findChild<QAction*>("actionControlChart")->trigger();
    ControlChartWindow* window = FindControlChartWindow(*p.panel);
    EXPECT_NE(window, nullptr);
    return *window;
}

// Enters a number as a user does: select the field's text, type, Enter.
void Enter(QAbstractSpinBox* field, const QString& number)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, number);
    QTest::keyClick(field, Qt::Key_Return);
}

void EnterBaseline(ControlChartWindow& window, int size)
{
    Enter(window.findChild<QSpinBox*>("NUMBaselineSize"), QString::number(size));
}

std::vector<std::string> Messages(Program& p)
{
    std::vector<std::string> texts;
    for (const LoggedMessage& m : MessagesOf(p)->log().lines())
        texts.push_back(m.text.toStdString());
    return texts;
}

TEST_F(ControlChartTest, ADriftingObjectBreaksSixInARowRisingOnTheChartAndInTheMessages)
{
    sim::SensorConfig drifting;
    drifting.driftPerSecond = kDriftPerSecond;
    SimulatedSensor sensor(drifting);
    Start({sensor.device()});
    ControlChartWindow& window = Open(p());
    EnterBaseline(window, kBaseline);
    ASSERT_EQ(window.chart().settings().baselineSize, kBaseline);

    WhenReady([&window] { return window.chart().count(RunRule::SixTrending).times > 0; },
              [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); }, p().panel.get());
    Click(p().main().BTNRun);  // returns when run mode has ended

    const ControlChart& chart = window.chart();
    ASSERT_TRUE(chart.limits()) << "the baseline was taken";
    ASSERT_GE(chart.count(RunRule::SixTrending).times, 1);

    // The ringed points are those of the rising run, each above the one before.
    constexpr unsigned kTrendBit = 1u << (RuleNumber(RunRule::SixTrending) - 1);
    std::vector<ChartSample> marked;
    for (const ControlChart::Point& point : chart.points())
        if (point.brokenRules & kTrendBit)
            marked.push_back(point.sample);
    ASSERT_GE(marked.size(), 6u);
    const std::vector<ChartSample> run(marked.begin(), marked.begin() + 6);
    EXPECT_GT(run.front().seq, static_cast<std::uint64_t>(kBaseline)) << "the baseline is not judged";
    for (std::size_t i = 1; i < run.size(); ++i) {
        EXPECT_EQ(run[i].seq, run[i - 1].seq + 1);
        EXPECT_GT(run[i].value, run[i - 1].value);
    }

    // The chart rings every point that broke a rule, where it is drawn.
    window.ShowNow();
    const std::vector<QPointF> rings = window.plot().marks();
    for (const ChartSample& s : run)
        EXPECT_TRUE(std::any_of(rings.begin(), rings.end(), [&s](const QPointF& r) { return r.y() == s.value; }))
            << "seq " << s.seq << " ringed";

    // Told once, with the measurement that completed the run.
    const std::string told = "Rule 5 (6 in a row rising or falling) at seq " + std::to_string(run.back().seq) + ", ";
    const std::vector<std::string> messages = Messages(p());
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [&told](const std::string& m) { return m.starts_with(told); }),
              1);
    const QString count = window.findChild<QLabel*>("TEXTRule5Count")->text();
    EXPECT_TRUE(count.startsWith(QStringLiteral("Rule 5: %1 time").arg(chart.count(RunRule::SixTrending).times)))
        << count.toStdString();
    EXPECT_TRUE(count.endsWith(QString::fromStdString(TimeOfDay(*chart.count(RunRule::SixTrending).last))));
}

// The wheel zooms both graphs alike, and the zoom holds while run mode adds
// points; Whole range (by mouse or Alt+W) shows all of them again.
TEST_F(ControlChartTest, TheWheelZoomsBothGraphsTogetherUntilWholeRange)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    ControlChartWindow& window = Open(p());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    platform::CursorGraph& individuals = window.plot().individuals();
    platform::CursorGraph& ranges = window.plot().movingRanges();
    auto* wholeRange = window.findChild<QPushButton*>("BTNControlChartWholeRange");
    const QCPRange whole = individuals.xAxis->range();
    EXPECT_FALSE(wholeRange->isEnabled()) << "nothing to undo yet";

    Wheel(individuals, individuals.rect().center(), 6);
    const QCPRange zoomed = individuals.xAxis->range();
    EXPECT_LT(zoomed.size(), whole.size() / 2);
    EXPECT_EQ(ranges.xAxis->range(), zoomed) << "the ranges stay under their points";
    EXPECT_TRUE(wholeRange->isEnabled());

    WhenReady([&window] { return window.chart().points().size() >= 10; },
              [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); }, p().panel.get());
    Click(p().main().BTNRun);
    window.ShowNow();
    EXPECT_EQ(individuals.xAxis->range(), zoomed) << "new points leave the zoom as it was";

    QTest::mouseClick(wholeRange, Qt::LeftButton);
    EXPECT_EQ(individuals.xAxis->range(), whole);
    EXPECT_EQ(ranges.xAxis->range(), whole);
    EXPECT_FALSE(wholeRange->isEnabled());

    Wheel(ranges, ranges.rect().center(), 2);  // from the lower graph alike
    EXPECT_EQ(individuals.xAxis->range(), ranges.xAxis->range());
    ASSERT_TRUE(wholeRange->isEnabled());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.focusWidget(), Qt::Key_W, Qt::AltModifier);  // a mnemonic clicks a moment later
    EXPECT_TRUE(ProcessEventsUntil([&] { return individuals.xAxis->range() == whole; }, 10.0)) << "Alt+W";
}

TEST_F(ControlChartTest, TabVisitsEveryControlInTheOrderTheyAreShown)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    ControlChartWindow& window = Open(p());
    Click(window.findChild<QCheckBox*>("CHKFixedLimits"));  // its fields take part only when ticked
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.findChild<QSpinBox*>("NUMBaselineSize")->setFocus();
    const auto focused = [] {
        QWidget* widget = QApplication::focusWidget();
        // A spin box's keys go to its line edit.
        if (widget != nullptr && widget->objectName() == "qt_spinbox_lineedit")
            widget = widget->parentWidget();
        return widget != nullptr ? widget->objectName().toStdString() : std::string();
    };
    std::vector<std::string> visited{focused()};
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(focused());
    }
    // Whole range is off until a zoom, so Reset follows N.
    EXPECT_EQ(visited, (std::vector<std::string>{"NUMBaselineSize", "CHKFixedLimits", "NUMFixedCentre", "NUMFixedMrBar",
                                                 "CHKRule1", "CHKRule2", "CHKRule3", "CHKRule4", "CHKRule5", "CHKRule6",
                                                 "NUMStuckCount", "BTNControlChartReset"}));
}

class ControlChartSettingsTest : public ProgramTest {
protected:
    void SetUp() override { ForgetRememberedState(); }
    void TearDown() override
    {
        ProgramTest::TearDown();
        ForgetRememberedState();
    }
};

TEST_F(ControlChartSettingsTest, FixedLimitsEnteredAreRememberedForTheSensorAndForgottenWhenUnticked)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    ControlChartWindow& window = Open(p());
    Click(window.findChild<QCheckBox*>("CHKFixedLimits"));
    Enter(window.findChild<QDoubleSpinBox*>("NUMFixedCentre"), "800");
    Enter(window.findChild<QDoubleSpinBox*>("NUMFixedMrBar"), "25");
    EXPECT_EQ(window.chart().limits(), (ControlLimits{800.0, 25.0}));
    Click(window.findChild<QCheckBox*>("CHKRule1"));
    EXPECT_FALSE(window.chart().settings().rules.isOn(RunRule::BeyondLimits)) << "switched off by a click";

    // The next program on the same sensor judges by them from the start.
    ProgramTest::TearDown();
    Start({sensor.device()});
    ControlChartWindow& again = Open(p());
    EXPECT_TRUE(again.findChild<QCheckBox*>("CHKFixedLimits")->isChecked());
    EXPECT_EQ(again.chart().limits(), (ControlLimits{800.0, 25.0}));
    EXPECT_EQ(again.findChild<QLabel*>("TEXTControlBaseline")->text(), "Limits fixed");

    // The simulator started anew gets another pty number: the same sensor still.
    ProgramTest::TearDown();
    SimulatedSensor restarted;
    ASSERT_NE(restarted.device(), sensor.device());
    Start({restarted.device()});
    EXPECT_EQ(Open(p()).chart().limits(), (ControlLimits{800.0, 25.0})) << "a pty's number is no part of the sensor's name";
    ProgramTest::TearDown();
    Start({sensor.device()});
    ControlChartWindow& back = Open(p());

    Click(back.findChild<QCheckBox*>("CHKFixedLimits"));
    EXPECT_FALSE(back.chart().limits()) << "a baseline begins";
    ProgramTest::TearDown();
    Start({sensor.device()});
    EXPECT_FALSE(Open(p()).findChild<QCheckBox*>("CHKFixedLimits")->isChecked()) << "unticked, they are forgotten";
}

TEST_F(ControlChartSettingsTest, RememberedLimitsThatAreNoNumbersAreNotTaken)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    ControlChartWindow& window = Open(p());
    Click(window.findChild<QCheckBox*>("CHKFixedLimits"));
    Enter(window.findChild<QDoubleSpinBox*>("NUMFixedCentre"), "800");
    ProgramTest::TearDown();
    for (const char* edited : {"nan", "inf"}) {
        {
            const auto settings = ProgramSettings();
            settings->beginGroup(QStringLiteral("controlChart"));
            const QStringList sensors = settings->childGroups();
            ASSERT_EQ(sensors.size(), 1) << "the one sensor's limits";
            settings->setValue(sensors.front() + "/centre", QString::fromLatin1(edited));
        }
        Start({sensor.device()});
        ControlChartWindow& again = Open(p());
        EXPECT_FALSE(again.findChild<QCheckBox*>("CHKFixedLimits")->isChecked()) << edited;
        EXPECT_FALSE(again.chart().settings().fixed) << edited;
        ProgramTest::TearDown();
    }
}

}  // namespace
}  // namespace tarnov::testing
