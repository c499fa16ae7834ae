// SPDX-License-Identifier: GPL-3.0-or-later
// tarnovctl measure --rules --mqtt on a drifting simulated sensor and a real
// Mosquitto broker: every violation it tells on standard error is published
// once as an alarm, which tarnovctl watch prints as a '#' line, and the
// retained state goes from in control to the rule open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mqtt/running_program.h"
#include "support/mosquitto_broker.h"
#include "support/simulated_sensor.h"
#include "support/text_lines.h"

namespace tarnov::testing {
namespace {

constexpr const char* kToldPrefix = "tarnovctl: Rule ";
constexpr const char* kAlarmPrefix = "# s1 alarm: Rule ";

// A violation's line up to its limits, which the alarm tells alike: "5 (6 in a
// row rising or falling) at seq 12, TIME: Mvalue 845; centre …, UCL …, LCL …".
std::string UpToSigma(const std::string& line, const std::string& prefix, const std::string& after)
{
    const std::size_t start = prefix.size();
    return line.substr(start, line.find(after) - start);
}

std::vector<std::string> LinesFrom(const std::string& text, const std::string& prefix, const std::string& after)
{
    std::vector<std::string> found;
    for (const std::string& line : Lines(text))
        if (line.starts_with(prefix))
            found.push_back(UpToSigma(line, prefix, after));
    return found;
}

TEST(ControlAlarms, MeasureWithRulesPublishesEachViolationOnceAndTheWatchPrintsItAndTheState)
{
    MosquittoBroker broker;
    broker.Start();
    const QString url = QString::fromStdString(broker.url("plant"));
    RunningProgram watch(QStringLiteral(TARNOVCTL_PATH), {"watch", "--mqtt", url});
    ASSERT_TRUE(watch.WaitForError("subscribed to")) << watch.Err();

    sim::SensorConfig drifting;
    drifting.driftPerSecond = 100;  // four positions a measurement: a steady rise
    SimulatedSensor sensor(drifting);
    RunningProgram measure(QStringLiteral(TARNOVCTL_PATH),
                           {"measure", "--port", QString::fromStdString(sensor.device()), "--count", "40", "--mqtt",
                            url, "--sensor-id", "s1", "--rules", "--baseline", "5"});
    ASSERT_EQ(measure.Finish(), 0) << measure.Err();
    const std::vector<std::string> told = LinesFrom(measure.Err(), kToldPrefix, ", MR̄ ");
    ASSERT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& t) { return t.starts_with("5 "); }))
        << measure.Err();

    ASSERT_TRUE(watch.WaitFor([&](const std::string& out, const std::string&) {
        return LinesFrom(out, kAlarmPrefix, ", sigma ").size() >= told.size() &&
               out.find("# s1 status: offline") != std::string::npos;
    })) << watch.Out();
    watch.Signal(SIGTERM);
    EXPECT_EQ(watch.Finish(), 0);
    EXPECT_EQ(LinesFrom(watch.Out(), kAlarmPrefix, ", sigma "), told) << "each once, as measure told it";

    const std::string& out = watch.Out();
    const std::size_t inControl = out.find("# s1 state: in control");
    const std::size_t open = out.find("# s1 state: Rule ");
    ASSERT_NE(inControl, std::string::npos) << out;
    ASSERT_NE(open, std::string::npos) << out;
    EXPECT_LT(inControl, open) << "in control until the first violation";
    EXPECT_LT(inControl, out.find(kAlarmPrefix));
}

}  // namespace
}  // namespace tarnov::testing
