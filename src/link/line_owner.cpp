// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/line_owner.h"

#include <algorithm>
#include <utility>

#include "link/exchange.h"
#include "platform/io/com_services.h"
#include "platform/io/events.h"
#include "platform/io/timing.h"

namespace tarnov {
namespace {

constexpr long kBaud = 19200;
constexpr int kQueueSize = 4096;
constexpr double kReadWriteLimit = 2.0;  // seconds, for the port's own reads and writes

// A frame's time on the line: 10 bits a byte (8N1).
constexpr double kFrameTime = kFrameSize * 10.0 / kBaud;

// A sensor that answers SEND begins its answer as soon as the frame is in;
// one that is known not to answer frees the line two frame times after the
// frame's last byte.
constexpr double kSendGuard = 2 * kFrameTime;

// Frames are the replies of 36 bytes; blocks and the firmware text are longer.
bool IsFrame(int bytes)
{
    return bytes == kFrameSize;
}

// Runs to its end and counts the action as running meanwhile.
class Running {
public:
    explicit Running(int& running) : running_(running) { ++running_; }
    ~Running() { --running_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& running_;
};

}  // namespace

bool LineOwner::IsOpen() const
{
    return platform::IsComOpen(com_);
}

int LineOwner::Open(int port)
{
    com_ = port;
    ClearLineState();
    const Ticket before = lastTicket_;
    const int result =
        platform::OpenComConfig(port, "", kBaud, platform::kParityNone, 8, 1, kQueueSize, kQueueSize);
    if (result < 0) {
        if (!calledOff_)  // what waits then was asked for after the Close, for another port
            DropAskedSince(before);
        return result;
    }
    platform::SetComTime(com_, kReadWriteLimit);
    FlushInput();
    FlushOutput();
    platform::SetCTSMode(com_, 0);
    LetLeftReplyPass();
    return 0;
}

void LineOwner::Close()
{
    if (running_ > 0)
        calledOff_ = true;
    waiting_.clear();
    if (ReplyDue())
        left_ = Left{platform::ComDevice(com_), due_->deadline, due_->bytes};
    ClearLineState();
    platform::CloseCom(com_);
}

void LineOwner::LetLeftReplyPass()
{
    // That reply may come yet, and must not meet the next request.
    const std::optional<Left> left = std::exchange(left_, std::nullopt);
    if (!left || left->device != platform::ComDevice(com_))
        return;
    while (Now() < left->deadline && BytesWaiting() < left->bytes && IsOpen())
        SleepUntil(left->deadline);
    FlushInput();
}

// Actions asked for while a network server's connection was awaited were
// meant for that port: one that did not open drops them, as a lost one
// does, so that the status line keeps why. A serial port opens at once, so
// nothing is asked for meanwhile.
void LineOwner::DropAskedSince(Ticket before)
{
    std::erase_if(waiting_, [before](const Waiting& w) { return w.ticket > before; });
}

void LineOwner::PortLost()
{
    waiting_.clear();
    ClearLineState();
}

void LineOwner::Submit(Action action)
{
    Fill(Reserve(), std::move(action));
}

LineOwner::Ticket LineOwner::Reserve()
{
    waiting_.push_back({++lastTicket_, {}});
    return lastTicket_;
}

void LineOwner::Fill(Ticket ticket, Action action)
{
    const auto place = std::find_if(waiting_.begin(), waiting_.end(), [ticket](const Waiting& w) { return w.ticket == ticket; });
    if (place == waiting_.end())
        return;  // dropped with the port it was meant for
    place->action = std::move(action);
    RunFromIdle();
}

void LineOwner::GiveUp(Ticket ticket)
{
    std::erase_if(waiting_, [ticket](const Waiting& w) { return w.ticket == ticket; });
    RunFromIdle();
}

void LineOwner::RunFromIdle()
{
    if (running_ > 0)
        return;  // the action running, or its live loop, runs the next ones
    while (NextReady()) {
        calledOff_ = false;  // what a Close() called off has returned
        RunNext();
    }
    calledOff_ = false;
}

void LineOwner::RunWaiting()
{
    while (NextReady() && !calledOff_)
        RunNext();
}

bool LineOwner::NextReady() const
{
    return !waiting_.empty() && waiting_.front().action;
}

void LineOwner::RunNext()
{
    const Action action = std::move(waiting_.front().action);
    waiting_.pop_front();
    const Running running(running_);
    action();
}

bool LineOwner::Busy()
{
    return running_ > 0 || !waiting_.empty() || ReplyDue();
}

bool LineOwner::ReplyDue()
{
    if (due_ && (!IsOpen() || Now() > due_->deadline))
        ForgetDue();
    return due_.has_value();
}

void LineOwner::TakeLine()
{
    for (;;) {
        Collect();
        if (calledOff_ || !ReplyDue())
            return;
        SleepUntil(due_->deadline);
    }
}

void LineOwner::Collect()
{
    // With no reply due, a frame that comes anyway (a late one) is taken as
    // every frame was: it lands in pp.
    const int needed = due_ ? due_->bytes : kFrameSize;
    const int waiting = BytesWaiting();
    if (waiting < needed)
        return;
    const bool frame = IsFrame(needed);
    Bytes reply(static_cast<std::size_t>(frame ? kFrameSize : std::min(waiting, kBufferSize)));
    reply.resize(static_cast<std::size_t>(ReadWaiting(reply)));
    if (frame)
        FlushInput();  // whatever else waits belongs to no reply
    const std::optional<Due> due = std::exchange(due_, std::nullopt);
    if (frame && onFrameIn)
        onFrameIn();
    if (due && due->learnsSendAnswer)
        sendAnswers_ = SendAnswers::Yes;
    if (!due || due->requester == nullptr) {
        if (frame && onUnclaimedFrame)
            onUnclaimedFrame(reply);
        return;
    }
    // The lamp's "Answering" means a reply that was asked for and came
    // whole, a frame with the reply's sync word: bytes of a line that
    // streams noise tell nothing of the sensor. The exchange takes what
    // came all the same and judges it itself.
    if (static_cast<int>(reply.size()) >= needed && (!frame || FrameSync(reply) == kReplySync) && onAnswered)
        onAnswered();
    due->requester->Receive(std::move(reply));
}

void LineOwner::FlushInput()
{
    platform::FlushInQ(com_);
}

void LineOwner::FlushOutput()
{
    platform::FlushOutQ(com_);
}

int LineOwner::BytesWaiting() const
{
    return std::max(platform::GetInQLen(com_), 0);
}

int LineOwner::ReadWaiting(std::span<std::uint8_t> into)
{
    const int count = std::min(BytesWaiting(), static_cast<int>(into.size()));
    if (count == 0)
        return 0;
    return std::max(platform::ComRd(com_, reinterpret_cast<char*>(into.data()), count), 0);
}

int LineOwner::WaitForBytes(int count, double deadline)
{
    return platform::WaitForInQLen(com_, count, platform::Timer() + (deadline - Now()));
}

void LineOwner::SleepUntil(double deadline) const
{
    platform::WaitForSystemEvents(platform::Timer() + (deadline - Now()));
}

int LineOwner::Write(std::span<const std::uint8_t> request, const Due& due)
{
    if (calledOff_)
        return platform::kErrPortNotOpen;  // the port it was meant for is closed
    const int written =
        platform::ComWrt(com_, reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size()));
    if (written > 0)
        due_ = due;
    return written;
}

LineOwner::Due LineOwner::SendDue(double now) const
{
    switch (sendAnswers_) {
    case SendAnswers::No: return {now + kFrameTime + kSendGuard, kFrameSize, nullptr, false};
    case SendAnswers::Yes: return {now + replyLimit, kFrameSize, nullptr, false};
    case SendAnswers::Unknown: break;
    }
    return {now + replyLimit, kFrameSize, nullptr, true};
}

void LineOwner::Forget(const Exchange* requester)
{
    if (due_ && due_->requester == requester)
        due_->requester = nullptr;
}

void LineOwner::TimedOut(const Exchange* requester)
{
    if (due_ && due_->requester == requester)
        ForgetDue();
}

void LineOwner::ForgetDue()
{
    // The first SEND's limit passed with the port open and nothing came:
    // this sensor does not answer SEND.
    if (due_->learnsSendAnswer && IsOpen())
        sendAnswers_ = SendAnswers::No;
    due_.reset();
}

void LineOwner::ClearLineState()
{
    due_.reset();
    sendAnswers_ = SendAnswers::Unknown;
}

}  // namespace tarnov
