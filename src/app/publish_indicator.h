// SPDX-License-Identifier: GPL-3.0-or-later
// The publishing lamp LEDPublish beside the link lamp: green while the broker
// takes the measurements, yellow while connecting, red while waiting to
// reconnect, while the broker refuses the measurements (a user who may only
// read) or when the settings were refused, off while publishing is off.
// Its text counts what was sent, or what waits and was dropped; its tooltip
// names the broker, the topic, every count and the last event.
#pragma once

#include <QPointer>

#include <string>

#include "publish/mqtt_publisher.h"

namespace tarnov {

namespace platform {
class StatusLamp;
}

struct Program;

class PublishIndicator {
public:
    // Puts the lamp into PANEL's port row, right after LEDLink.
    explicit PublishIndicator(Program& p);

    void ShowOff();
    // Publishing is on, and no publisher could be made: why.
    void ShowRefused(const std::string& reason);
    void Show(const MqttPublisher::Status& status, const PublisherConfig& config);

    platform::StatusLamp* lamp() const { return lamp_; }

private:
    void Light(const QColor& colour, const QString& word, const QString& text, const QString& explanation);

    QPointer<platform::StatusLamp> lamp_;  // PANEL's, which may go first
};

}  // namespace tarnov
