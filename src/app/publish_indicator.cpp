// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/publish_indicator.h"

#include <QColor>
#include <QHBoxLayout>

#include "app/program.h"
#include "platform/ui/accessible_text.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/status_lamp.h"

namespace tarnov {
namespace {

// Turns a publisher's status into the lamp's colour, its short text and its longer explanation.
// ShowOff, ShowRefused and Show choose the words, and Light puts them on the lamp. Nothing is kept
// from one call to the next, so each call sets the whole picture and they may come in any order.
const QColor kGreen(0x2e, 0xb8, 0x4c);
const QColor kYellow(0xf2, 0xc0, 0x1e);
const QColor kRed(0xd9, 0x30, 0x25);

// The refused part appears only once there is something to tell. The broker's words are filled in
// last, so a "%1" within them is not taken for a place to fill.
QString Counts(const MqttPublisher::Status& status)
{
    QString counts = QObject::tr("Measured: %1; taken by the broker: %2; waiting: %3; dropped: %4")
                         .arg(status.measured)
                         .arg(status.delivered)
                         .arg(status.waiting)
                         .arg(status.dropped);
    if (status.refused > 0)
        counts += QObject::tr("; refused by the broker: %1 (%2)")
                      .arg(status.refused)
                      .arg(QString::fromStdString(status.refusal));
    return counts;
}

}  // namespace

PublishIndicator::PublishIndicator(Program& p) : lamp_(new platform::StatusLamp(p.panel.get()))
{
    lamp_->setObjectName(QStringLiteral("LEDPublish"));
    QHBoxLayout* row = p.main().layoutPort;
    // The place is counted from LEDLink, so the lamp stays beside it when other widgets join the
    // row.
    row->insertWidget(row->indexOf(p.main().LEDLink) + 1, lamp_);
    ShowOff();
}

void PublishIndicator::ShowOff()
{
    Light(QColor(), QObject::tr("off"), QObject::tr("MQTT: off"),
          QObject::tr("Publishing to an MQTT broker is off; Tools > Publish measurements turns it on."));
}

void PublishIndicator::ShowRefused(const std::string& reason)
{
    Light(kRed, QObject::tr("not started"), QObject::tr("MQTT: not started"),
          QObject::tr("Publishing is on, but it could not start: %1").arg(QString::fromStdString(reason)));
}

void PublishIndicator::Show(const MqttPublisher::Status& status, const PublisherConfig& config)
{
    using State = MqttPublisher::Status::State;
    QColor colour;
    QString word;
    QString text;
    // Finished returns early; the other three states set colour, word and text, which the code
    // after the switch relies on.
    switch (status.state) {
    case State::Connecting:
        colour = kYellow;
        word = QObject::tr("connecting");
        text = QObject::tr("MQTT: connecting (%1 waiting)").arg(status.waiting);
        break;
    case State::Connected:
        // The connection can stand while the broker refuses the messages, so Connected alone does
        // not mean green.
        colour = status.refusing ? kRed : kGreen;
        word = status.refusing ? QObject::tr("refused by the broker") : QObject::tr("connected");
        text = status.refusing ? QObject::tr("MQTT: refused by the broker · %1 refused").arg(status.refused)
                               : QObject::tr("MQTT: connected · %1 sent").arg(status.delivered);
        break;
    case State::Waiting:
        colour = kRed;
        word = QObject::tr("reconnecting");
        text = QObject::tr("MQTT: reconnecting (%1 waiting, %2 dropped)").arg(status.waiting).arg(status.dropped);
        break;
    case State::Finished:
        ShowOff();
        return;
    }
    const QString lastEvent = status.detail.empty() ? QObject::tr("none") : QString::fromStdString(status.detail);
    // All five texts go into one arg call, which fills the places in a single pass: a percent sign
    // in the URL or topic is left as it is. Chained calls could replace it.
    Light(colour, word, text,
          QObject::tr("Publishing to %1 (%2)\nTopic: %3\n%4\nLast event: %5")
              .arg(QString::fromStdString(MqttUrl(config.address)), QString::fromStdString(StateText(status.state)),
                   QString::fromStdString(MeasurementTopic(config.address, config.sensorId)), Counts(status),
                   lastEvent));
}

void PublishIndicator::Light(const QColor& colour, const QString& word, const QString& text,
                             const QString& explanation)
{
    // The pointer becomes null when the panel deletes the lamp, and a late status then has nowhere
    // to go.
    if (!lamp_)
        return;
    lamp_->setState(colour, text);
    // Shown anew four times a second, changed or not: a screen reader is told only a change.
    platform::UpdateAccessibleName(*lamp_, QObject::tr("Publishing: %1").arg(word));
    lamp_->setToolTip(platform::PlainToolTip(explanation));  // it quotes the broker's and the system's words
    platform::UpdateAccessibleDescription(*lamp_, explanation);
}

}  // namespace tarnov
