// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_publishing.h"

#include "app/control_chart_hooks.h"
#include "app/program.h"
#include "app/program_export.h"
#include "app/remembered_state.h"
#include "app/status_line.h"
#include "platform/io/port_directory.h"
#include "platform/io/wall_clock.h"
#include "publish/alarm_message.h"
#include "publish/mqtt_messages.h"
#include "statistics/control_chart_window.h"

namespace tarnov {
namespace {

// What the info message says of the sensor; its start time is when the
// description was made and changes nothing.
bool SameSensor(const ExportDescription& a, const ExportDescription& b)
{
    return a.sensorType == b.sensorType && a.firmware == b.firmware && a.port == b.port &&
           a.parameters == b.parameters;
}

}  // namespace

Publishing::Publishing(Program& p) : p_(p), indicator_(p)
{
    const RememberedPublishing remembered = RecallPublishing();
    settings_ = remembered.settings;
    on_ = remembered.on;
    p_.measurementSinks.Add(this, [this](const MeasurementValues& m) {
        if (!publisher_)
            return;
        lastTime_ = platform::WallClock();
        lastSeq_ = publisher_->Publish(lastTime_, m);
    });
    follow_.setInterval(kPublishFollowInterval);
    connect(&follow_, &QTimer::timeout, this, &Publishing::Follow);
    follow_.start();
}

Publishing::~Publishing()
{
    p_.measurementSinks.Remove(this);
    publisher_.reset();
    for (std::thread& finishing : finishing_)
        finishing.join();
}

void Publishing::Apply(const PublishSettings& settings, bool on)
{
    RememberPublishing({settings, on});
    const bool unchanged = settings == settings_ && on == on_;
    settings_ = settings;
    on_ = on;
    if (unchanged && (publisher_ || !on))
        return;
    Stop();
    if (on_)
        Start(PortPath());
    else
        ReportStatus(p_, QStringLiteral("MQTT: publishing off"));
    ShowState();
}

std::string Publishing::PortPath() const
{
    const platform::PortEntry* entry = platform::FindPort(p_.link.line.com());
    if (entry == nullptr)
        return "port" + std::to_string(p_.link.line.com());
    if (!entry->facts.systemLocation.empty())
        return entry->facts.systemLocation;
    // The built-in simulated sensor's pty is made when it is first opened, and named anew each run.
    return entry->systemPort && entry->device ? entry->device() : "simulator";
}

void Publishing::PublishViolation(const Violation& v)
{
    if (publisher_ && lastSeq_ > 0)
        publisher_->PublishAlarm(AlarmMessage(RenumberedViolation(v, lastSeq_, lastTime_)));
}

void Publishing::PublishProcessState(const std::optional<RunRule>& open)
{
    processState_ = StateMessage(open);
    if (publisher_)
        publisher_->SetState(processState_);
}

void Publishing::Follow()
{
    if (on_)
        FollowPort();
    if (publisher_) {
        RenewInfo();
        for (const std::string& event : publisher_->TakeEvents())
            ReportStatus(p_, QStringLiteral("MQTT: ") + QString::fromStdString(event));
    }
    ShowState();
}

void Publishing::Finish(std::chrono::milliseconds patience)
{
    follow_.stop();
    if (publisher_) {
        publisher_->Finish(patience);
        publisher_.reset();
    }
    for (std::thread& finishing : finishing_)
        finishing.join();
    finishing_.clear();
}

void Publishing::Start(const std::string& portPath)
{
    portPath_ = portPath;
    std::string error;
    std::optional<PublisherConfig> config = ResolvePublishSettings(settings_, portPath, error);
    if (!config) {
        refusal_ = error;
        ReportStatus(p_, QStringLiteral("MQTT: not publishing: ") + QString::fromStdString(error));
        return;
    }
    refusal_.clear();
    described_ = Describe();
    informed_ = p_.sensorRead;
    const std::string info = informed_ ? InfoMessage(config->sensorId, described_) : std::string();
    publisher_ = std::make_unique<MqttPublisher>(std::move(*config), info);
    lastSeq_ = 0;
    JudgeOnTheControlChart();
    if (!processState_.empty())
        publisher_->SetState(processState_);
}

// Made hidden where the user has not opened it: the plant hears of the
// process's control whether anybody looks at the chart here or not.
void Publishing::JudgeOnTheControlChart()
{
    if (!FindControlChartWindow(*p_.panel))
        new ControlChartWindow(*p_.panel, p_.measurementSinks, ControlChartHooksOf(p_));
}

void Publishing::Stop()
{
    refusal_.clear();
    if (!publisher_)
        return;
    // The broker is given its moment away from the GUI thread.
    finishing_.emplace_back([publisher = std::move(publisher_)] {
        publisher->Finish(kPublishPatienceAtEnd);
    });
}

// Another port: a publisher whose sensor id came from the port goes on as
// another sensor, from seq 1; one with an id of its own only says so in its info.
void Publishing::FollowPort()
{
    const std::string path = PortPath();
    if (portPath_ == path)
        return;
    if (!publisher_) {
        Start(path);
        return;
    }
    std::string error;
    const std::optional<PublisherConfig> config = ResolvePublishSettings(settings_, path, error);
    portPath_ = path;
    if (config && config->sensorId == publisher_->config().sensorId)
        return;
    Stop();
    Start(path);
}

// Only what the sensor said on this port: until then the publisher keeps
// the status at "connecting".
void Publishing::RenewInfo()
{
    if (!p_.sensorRead)
        return;
    ExportDescription now = Describe();
    if (informed_ && SameSensor(now, described_))
        return;
    informed_ = true;
    now.started = described_.started;  // when this publisher began
    described_ = now;
    publisher_->SetInfo(InfoMessage(publisher_->config().sensorId, described_));
}

void Publishing::ShowState()
{
    if (publisher_) {
        const MqttPublisher::Status status = publisher_->CurrentStatus();
        if (status.state == MqttPublisher::Status::State::Finished)  // by itself: it could not begin
            indicator_.ShowRefused(status.detail);
        else
            indicator_.Show(status, publisher_->config());
    } else if (on_ && !refusal_.empty())
        indicator_.ShowRefused(refusal_);
    else
        indicator_.ShowOff();
}

ExportDescription Publishing::Describe() const
{
    return DescribeProgramExport(p_, "TARNOV measurements");
}

void InstallPublishing(Program& p)
{
    p.publishing = std::make_unique<Publishing>(p);
}

void FinishPublishing(Program& p)
{
    if (p.publishing)
        p.publishing->Finish(kPublishPatienceAtEnd);
}

}  // namespace tarnov
