// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/line_sharing_soak.h"

#include <QTest>
#include <QTimer>

#include <array>
#include <string>

#include "app/program.h"
#include "bench/sensor_process.h"
#include "bench/session.h"

namespace tarnov::bench {
namespace {

constexpr double kSeconds = 60.0;
// Over 60 s this is 10 a second, well under the line's 26, which leaves room for the actions' own
// exchanges.
constexpr int kLeastMeasurements = 600;  // a second holds 26 on this line, less the actions' share

// Clicks 8 pixels in from the left edge at half height, not in the centre as QTest does by
// default: a check box wider than its text takes clicks only on its indicator and text.
void Press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

}  // namespace

std::vector<Row> LineSharingSoak()
{
    SensorProcess sensor({"--half-duplex"});
    Session session(sensor.device());
    Program& p = session.program();
    const std::array<QAbstractButton*, 5> actions{p.main().BTNGet, p.main().BTNSend, p.main().ButtonTeach,
                                                  p.main().ButtonReset, p.pop().ActivateCalibration};
    int pressed = 0;
    QTimer everySecond;
    everySecond.setInterval(1000);
    // The count before the press picks the button, so presses 0 to 4 go through the array in order
    // and press 5 is GET again.
    QObject::connect(&everySecond, &QTimer::timeout,
                     [&] { Press(actions[static_cast<std::size_t>(pressed++) % actions.size()]); });
    int timeouts = 0;
    // The sink already in place is captured before it is replaced, and is called for each text, so
    // the status display goes on as before. Only texts that begin with "Timeout" are counted.
    p.link.statusSink = [&timeouts, show = p.link.statusSink](const std::string& text) {
        timeouts += text.rfind("Timeout", 0) == 0 ? 1 : 0;
        show(text);
    };
    int measurements = 0;  // the replies run mode took as measurements
    // The counter's address is the key under which the sink is removed again after the run.
    p.measurementSinks.Add(&measurements, [&measurements](const MeasurementValues&) { ++measurements; });
    everySecond.start();
    session.Run(kSeconds);
    everySecond.stop();
    p.measurementSinks.Remove(&measurements);
    // Asked for only after the run, so that the count covers the whole minute.
    const int overlaps = sensor.StopAndCountOverlaps();
    return {
        {"line sharing, a minute of paced half-duplex run mode, an action a second: actions pressed",
         std::to_string(pressed), "", std::nullopt},
        {"line sharing: requests that met a reply still due (the simulator's count)", std::to_string(overlaps), "0",
         overlaps == 0},
        {"line sharing: waits that gave up", std::to_string(timeouts), "0", timeouts == 0},
        {"line sharing: measurements between the actions", std::to_string(measurements),
         ">= " + std::to_string(kLeastMeasurements), measurements >= kLeastMeasurements},
    };
}

}  // namespace tarnov::bench
