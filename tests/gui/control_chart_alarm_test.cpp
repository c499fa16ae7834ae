// SPDX-License-Identifier: GPL-3.0-or-later
// The control chart's alarms into the plant, on real panels against a
// simulated sensor whose object drifts and a real Mosquitto broker: the
// rise breaks "6 in a row rising or falling" on the chart and in View >
// Messages, and a plant's subscriber gets each violation once, numbered as
// the measurement messages are, with the retained state following the rule
// open and back to in control at a Reset.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/message_window.h"
#include "model/control_chart_text.h"
#include "publish/alarm_message.h"
#include "publishing_fixture.h"
#include "statistics/control_chart_plot.h"
#include "statistics/control_chart_window.h"
#include "support/mosquitto_broker.h"

namespace tarnov::testing {
namespace {

using ControlChartAlarm = PublishingTest;

constexpr int kDriftPerSecond = 100;  // four positions a measurement: the rise outruns the noise
constexpr int kBaseline = 5;
constexpr std::size_t kRepliesBeforePublishing = 10;

// Runs run mode until done holds, stopped by the stop button as a user does.
void RunUntil(Program& p, const std::function<bool()>& done)
{
    WhenReady(done, [&p] { QTest::mousePress(p.main().BTNStop, Qt::LeftButton); }, p.panel.get());
    QTest::mouseClick(p.main().BTNRun, Qt::LeftButton);  // returns when run mode has ended
}

// Each alarm once: QoS 1 may bring one twice.
std::vector<PublishedAlarm> Alarms(const Subscriber& subscriber, const std::string& topic)
{
    std::map<std::pair<int, std::uint64_t>, PublishedAlarm> byRuleAndSeq;
    for (const Subscriber::Message& m : subscriber.messages())
        if (m.topic == topic)
            if (auto alarm = ParseAlarmMessage(m.payload))
                byRuleAndSeq.emplace(std::pair(alarm->rule, alarm->seq), *alarm);
    std::vector<PublishedAlarm> all;
    for (auto& [key, alarm] : byRuleAndSeq)
        all.push_back(alarm);
    return all;
}

std::int64_t ViolationsCounted(const ControlChart& chart)
{
    std::int64_t total = 0;
    for (int n = 1; n <= kRunRuleCount; ++n)
        total += chart.count(RuleOfNumber(n)).times;
    return total;
}

TEST_F(ControlChartAlarm, ADriftBreaksSixInARowOnTheChartInMessagesAndAtTheBrokerOnce)
{
    MosquittoBroker broker;
    broker.Start();
    Subscriber subscriber(broker.port(), "plant/#");
    sim::SensorConfig drifting;
    drifting.driftPerSecond = kDriftPerSecond;
    SimulatedSensor sensor(drifting);
    Start({sensor.device()});

    // The chart counts replies from its window's start, before publishing
    // began: the alarms must still carry the measurement messages' numbers.
    p().panel->findChild<QAction*>("actionControlChart")->trigger();
    ControlChartWindow& window = *FindControlChartWindow(*p().panel);
    RunUntil(p(), [&window] { return window.chart().points().size() >= kRepliesBeforePublishing; });
    ASSERT_TRUE(PublishTo(broker.url("plant")));
    const std::string id = Config().sensorId;
    const std::string stateTopic = StateTopic(Config().address, id);
    const std::string alarmTopic = AlarmTopic(Config().address, id);

    // A new baseline: every violation from here on is published.
    window.activateWindow();
    QSpinBox* baseline = window.findChild<QSpinBox*>("NUMBaselineSize");
    baseline->setFocus();
    QTest::keyClick(baseline, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(baseline, QString::number(kBaseline));
    QTest::keyClick(baseline, Qt::Key_Return);
    ASSERT_EQ(window.chart().baselineTaken(), 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(stateTopic) == kInControl; }, kBrokerWait));
    RunUntil(p(), [&window] { return window.chart().count(RunRule::SixTrending).times > 0; });

    const ControlChart& chart = window.chart();
    ASSERT_TRUE(chart.limits());
    constexpr unsigned kTrendBit = 1u << (RuleNumber(RunRule::SixTrending) - 1);
    // The newest trend: a stop that comes late under load leaves the first
    // ones beyond the points kept, and a point counts in one trend only.
    std::vector<ChartSample> run;
    for (auto point = chart.points().rbegin(); point != chart.points().rend() && run.size() < 6; ++point)
        if (point->brokenRules & kTrendBit)
            run.insert(run.begin(), point->sample);
    ASSERT_EQ(run.size(), 6u);

    // On the chart: ringed where drawn. In Messages: once, by the chart's count.
    window.ShowNow();
    const std::vector<QPointF> rings = window.plot().marks();
    for (const ChartSample& s : run)
        EXPECT_TRUE(std::any_of(rings.begin(), rings.end(), [&s](const QPointF& r) { return r.y() == s.value; }))
            << "seq " << s.seq << " ringed";
    const QString told = QStringLiteral("Rule 5 (6 in a row rising or falling) at seq %1, ").arg(run.back().seq);
    EXPECT_EQ(std::count_if(MessagesOf(p())->log().lines().begin(), MessagesOf(p())->log().lines().end(),
                            [&told](const LoggedMessage& m) { return m.text.startsWith(told); }),
              1);

    // At the broker: every violation once, the newest trend's points being
    // the measurement messages of the very values ringed.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return static_cast<std::int64_t>(Alarms(subscriber, alarmTopic).size()) == ViolationsCounted(chart); },
        kBrokerWait))
        << Alarms(subscriber, alarmTopic).size() << " alarms for " << ViolationsCounted(chart) << " violations";
    std::vector<PublishedAlarm> trends;
    for (const PublishedAlarm& alarm : Alarms(subscriber, alarmTopic))
        if (alarm.rule == RuleNumber(RunRule::SixTrending))
            trends.push_back(alarm);
    ASSERT_EQ(static_cast<std::int64_t>(trends.size()), chart.count(RunRule::SixTrending).times);
    const PublishedAlarm& newest = trends.back();
    EXPECT_EQ(newest.name, "6 in a row rising or falling");
    EXPECT_EQ(newest.value, run.back().value);
    EXPECT_EQ(newest.centre, chart.limits()->centre);
    EXPECT_EQ(newest.ucl, chart.limits()->ucl());
    EXPECT_LT(newest.seq, run.back().seq) << "numbered from publishing's start, not the chart's";
    // The alarms went ahead of the measurements: all of those, too.
    const std::string measurementTopic = MeasurementTopic(Config().address, id);
    const std::uint64_t published = p().publishing->publisher()->CurrentStatus().measured;
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return subscriber.Measurements(measurementTopic).size() >= published; }, kBrokerWait));
    const std::vector<PublishedMeasurement> measured = subscriber.Measurements(measurementTopic);
    ASSERT_EQ(newest.points.size(), run.size());
    EXPECT_EQ(newest.points.back(), newest.seq);
    const auto completing = std::find_if(measured.begin(), measured.end(),
                                         [&](const PublishedMeasurement& m) { return m.seq == newest.seq; });
    ASSERT_NE(completing, measured.end());
    EXPECT_EQ(newest.time, completing->time) << "the time of the measurement message";
    for (std::size_t i = 0; i < run.size(); ++i) {
        const auto message = std::find_if(measured.begin(), measured.end(),
                                          [&](const PublishedMeasurement& m) { return m.seq == newest.points[i]; });
        ASSERT_NE(message, measured.end()) << "seq " << newest.points[i];
        EXPECT_EQ(message->values.Mvalue, run[i].value) << "seq " << newest.points[i];
    }

    // The state follows the rule open, and a Reset puts it back in control.
    EXPECT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(stateTopic) == StateMessage(chart.openRule()); },
                                   kBrokerWait))
        << subscriber.Last(stateTopic).value_or("none");
    EXPECT_TRUE(chart.openRule()) << "the drift is still fresh";
    QTest::mouseClick(window.findChild<QPushButton*>("BTNControlChartReset"), Qt::LeftButton);
    EXPECT_TRUE(ProcessEventsUntil([&] { return subscriber.Last(stateTopic) == kInControl; }, kBrokerWait));
}

// The plant hears of the process's control whether anybody opened the chart or not.
TEST_F(ControlChartAlarm, WithPublishingOnTheChartJudgesUnopenedAndItsAlarmsGoOut)
{
    MosquittoBroker broker;
    broker.Start();
    Subscriber subscriber(broker.port(), "plant/#");
    sim::SensorConfig drifting;
    drifting.driftPerSecond = kDriftPerSecond;
    SimulatedSensor sensor(drifting);
    Start({sensor.device()});
    ASSERT_TRUE(PublishTo(broker.url("plant")));
    const std::string id = Config().sensorId;
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return subscriber.Last(StateTopic(Config().address, id)) == kInControl; }, kBrokerWait));

    ControlChartWindow* window = FindControlChartWindow(*p().panel);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    RunUntil(p(), [window] { return window->chart().count(RunRule::SixTrending).times > 0; });
    EXPECT_TRUE(ProcessEventsUntil(
        [&] {
            const std::vector<PublishedAlarm> alarms = Alarms(subscriber, AlarmTopic(Config().address, id));
            return std::any_of(alarms.begin(), alarms.end(), [](const PublishedAlarm& a) { return a.rule == 5; });
        },
        kBrokerWait));
    p().panel->findChild<QAction*>("actionControlChart")->trigger();
    EXPECT_EQ(FindControlChartWindow(*p().panel), window) << "Tools > Control chart shows the one that judged";
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace tarnov::testing
