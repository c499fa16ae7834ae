// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/link_indicator.h"

#include <QColor>

#include "app/program.h"
#include "app/status_line.h"
#include "platform/ui/accessible_text.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/status_lamp.h"

namespace tarnov {
namespace {

// Turns the link's events into a lamp with a colour, a word and an explanation.
// InstallLinkIndicator makes Take the link's activity sink; Take updates the counters, the last
// error and the idle timer, then calls Show, which stores the state and renders it through LookOf
// and Explanation. The timer is the other way into Show: it sets Idle when no further answer has
// restarted it in time.
struct Look {
    QColor colour;  // invalid: off
    const char* word;
};

Look LookOf(LinkIndicator::State state)
{
    using State = LinkIndicator::State;
    const QColor red(0xd9, 0x30, 0x25);
    switch (state) {
    case State::Off: return {QColor(), "No port"};
    case State::Answering: return {QColor(0x2e, 0xb8, 0x4c), "Answering"};
    case State::Idle: return {QColor(0xf2, 0xc0, 0x1e), "Idle"};
    case State::NoAnswer: return {red, "No answer"};
    case State::Garbled: return {red, "Garbled"};
    case State::PortError: return {red, "Port error"};
    }
    return {};
}

}  // namespace

LinkIndicator::LinkIndicator(platform::StatusLamp* lamp) : lamp_(lamp)
{
    idle_.setSingleShot(true);
    idle_.setInterval(kLinkIdleTime);
    // The lamp is the connection's context object, so once it is deleted the timer no longer calls
    // Show, which would use it.
    QObject::connect(&idle_, &QTimer::timeout, lamp_, [this] { Show(State::Idle); });
    Show(State::Off);
}

void LinkIndicator::Take(LinkEvent event, const std::string& text)
{
    switch (event) {
    // Counters and last error belong to the port now open, so they start afresh. The timer stays
    // stopped, as the state is Idle already.
    case LinkEvent::PortOpened:
        timeouts_ = 0;
        garbled_ = 0;
        lastError_.clear();
        idle_.stop();
        Show(State::Idle);
        break;
    case LinkEvent::Answered:
        idle_.start();  // run mode answers some 26 times a second: a restart is all it costs
        // Skipping Show loses nothing: the counters and the last error change only in events that
        // also leave Answering, so the texts shown are still right.
        if (state_ != State::Answering)
            Show(State::Answering);
        break;
    case LinkEvent::TimedOut:
        ++timeouts_;
        lastError_ = text;
        // A timer left running would replace "No answer" with "Idle"; stopped, it lets the failure
        // stand until the next event.
        idle_.stop();
        Show(State::NoAnswer);
        break;
    case LinkEvent::Garbled:
        ++garbled_;
        lastError_ = text;
        Show(State::Garbled);  // the idle timer runs on: the line is not quiet
        break;
    case LinkEvent::PortFailed:
        lastError_ = text;
        idle_.stop();
        Show(State::PortError);
        break;
    }
}

void LinkIndicator::SetIdleTime(std::chrono::milliseconds idle)
{
    idle_.setInterval(idle);
}

void LinkIndicator::Show(State state)
{
    // Stored first, because Explanation reads state_ and not the argument.
    state_ = state;
    const Look look = LookOf(state);
    const QString word = QString::fromLatin1(look.word);
    lamp_->setState(look.colour, word);
    platform::UpdateAccessibleName(*lamp_, QObject::tr("Link: %1").arg(word));  // read out and announced on a change
    const QString explanation = Explanation();
    lamp_->setToolTip(platform::PlainToolTip(explanation));  // it quotes the link's last error
    platform::UpdateAccessibleDescription(*lamp_, explanation);  // never rendered: the text itself
}

QString LinkIndicator::Explanation() const
{
    // The interval is in milliseconds: 2500 is shown as 2.5 s. Reading it from the timer keeps the
    // text in step with SetIdleTime from the next Show on.
    const double idleSeconds = static_cast<double>(idle_.interval()) / 1000.0;
    QString state;
    switch (state_) {
    case State::Off: state = QObject::tr("No port opened yet."); break;
    case State::Answering: state = QObject::tr("Answering: the sensor replies."); break;
    case State::Idle: state = QObject::tr("Idle: no reply in the last %1 s.").arg(idleSeconds); break;
    case State::NoAnswer: state = QObject::tr("No answer: the sensor did not reply in time."); break;
    case State::Garbled:
        state = QObject::tr("Garbled: the last reply was not the answer asked for, and was not taken.");
        break;
    case State::PortError: state = QObject::tr("Port error: the port cannot be used."); break;
    }
    const QString error = lastError_.empty() ? QObject::tr("none") : StatusText(lastError_);
    return QObject::tr("%1\nLast error: %2\nTime-outs since the port was opened: %3\n"
                       "Garbled replies since the port was opened: %4")
        .arg(state, error)
        .arg(static_cast<qlonglong>(timeouts_))
        .arg(static_cast<qlonglong>(garbled_));
}

void InstallLinkIndicator(Program& p)
{
    p.linkIndicator = std::make_unique<LinkIndicator>(p.main().LEDLink);
    // The sink holds a bare pointer to the indicator that p owns, so the indicator must exist for
    // as long as the link can report events.
    p.link.activitySink = [indicator = p.linkIndicator.get()](LinkEvent event, const std::string& text) {
        indicator->Take(event, text);
    };
}

}  // namespace tarnov
