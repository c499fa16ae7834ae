// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI's publishing: while the user has it on, every measurement reply of
// run mode and video mode goes to a publisher made from the settings for the
// port in use. The GUI thread only queues; a publisher that is turned off or
// replaced finishes on a thread of its own, and the program's end gives the
// broker a moment to take what is queued.
//
// Four times a second it follows the publisher and the program: the lamp
// beside the link lamp, the publisher's events on the status line, a new
// info message when the sensor's description (parameter set, firmware,
// port) changed, and a new publisher when another port gives another
// default sensor id.
//
// While publishing is on, the control chart judges the replies whether its
// window was opened or not: its alarms and the process's state go to the
// broker too.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/publish_indicator.h"
#include "files/measurement_csv.h"
#include "model/run_rules.h"
#include "model/wall_time.h"
#include "publish/mqtt_publisher.h"
#include "publish/publish_settings.h"

namespace tarnov {

struct Program;

// How often the lamp and the events follow the publisher.
inline constexpr std::chrono::milliseconds kPublishFollowInterval{250};

// How long the program's end waits for the broker.
inline constexpr std::chrono::milliseconds kPublishPatienceAtEnd{2000};

class Publishing : public QObject {
    Q_OBJECT
public:
    // With the remembered settings; when publishing was on, it starts at the
    // first look, once the port is known.
    explicit Publishing(Program& p);
    ~Publishing() override;

    const PublishSettings& settings() const { return settings_; }
    bool on() const { return on_; }

    // The user accepted settings, publishing on or off: they are remembered,
    // and the publisher is started, made anew or finished to match (one whose
    // settings stay as they were goes on, its count with it).
    void Apply(const PublishSettings& settings, bool on);

    // The path the default sensor id is made from, of the port in use.
    std::string PortPath() const;

    // The control chart's violation, published with the seq numbers of the
    // measurement messages. Only from inside the chart's measurement sink:
    // publishing's own sink, added first, has just published the reply
    // that completed it.
    void PublishViolation(const Violation& v);
    // The rule open from now, none: in control; kept for a publisher made later.
    void PublishProcessState(const std::optional<RunRule>& open);

    // The publisher; none while publishing is off or could not start.
    const MqttPublisher* publisher() const { return publisher_.get(); }

    // One look, as the timer has every interval.
    void Follow();

    // For the program's end: the broker gets up to patience to take what is
    // queued and the "offline" status.
    void Finish(std::chrono::milliseconds patience);

private:
    void Start(const std::string& portPath);
    void Stop();
    void FollowPort();
    void RenewInfo();
    void ShowState();
    void JudgeOnTheControlChart();
    ExportDescription Describe() const;

    Program& p_;
    PublishSettings settings_;
    bool on_ = false;
    std::unique_ptr<MqttPublisher> publisher_;
    std::uint64_t lastSeq_ = 0;            // the publisher's seq of the last reply it took
    WallTime lastTime_;                    // and its time, as the message gives it
    std::string processState_;             // the state message, once the chart has told one
    std::optional<std::string> portPath_;  // the port's path publishing was last set up for
    std::string refusal_;                  // why publishing is on and no publisher runs
    ExportDescription described_;          // what the publisher's info message says
    bool informed_ = false;                // the publisher has an info message: the sensor was read
    std::vector<std::thread> finishing_;   // publishers turned off or replaced, finishing
    PublishIndicator indicator_;
    QTimer follow_;
};

// Makes the program's publishing, with its lamp beside LEDLink.
void InstallPublishing(Program& p);

// Ends publishing at the program's end.
void FinishPublishing(Program& p);

}  // namespace tarnov
