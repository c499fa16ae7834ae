// SPDX-License-Identifier: GPL-3.0-or-later
// The one owner of the line to the sensor. The sensor answers one request
// after the other and has no room for a request that comes while it still
// owes a reply, so everything that uses the line goes through this object.
// It holds:
//   - the port: it opens, closes and writes it, and hears of its loss;
//   - the reply due, with its deadline: a request is written only once the
//     reply before it is in whole or its limit has passed;
//   - the actions waiting for the line (GET, SEND, teach, a port set-up...),
//     run one after the other in the order they were asked for. An action
//     asked for while another runs waits its turn instead of running inside
//     that one's wait; a live mode runs the waiting ones between two of its
//     own requests;
//   - whether the sensor on this port answers SEND, learnt at its first SEND.
// It clears what it holds when a port opens, is closed or is lost, and
// forgets a reply due once its limit has passed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/frame.h"
#include "platform/io/timing.h"

namespace tarnov {

inline constexpr double TIMEOUT = 1.5;  // reply time limit, seconds
inline constexpr int kBufferSize = 1024;  // the link's buffers: the most the line takes as one reply

using Bytes = std::vector<std::uint8_t>;

class Exchange;

class LineOwner {
public:
    using Action = std::function<void()>;
    using Ticket = std::uint64_t;

    LineOwner() = default;
    LineOwner(const LineOwner&) = delete;
    LineOwner& operator=(const LineOwner&) = delete;

    // How long a request waits for its reply, seconds, and the clock the
    // line's times are read on: 1.5 s on the steady clock, unless a test
    // shortens the limit. A clock of another origin must run at the steady
    // clock's pace: the waits sleep what is left on it.
    double replyLimit = TIMEOUT;
    std::function<double()> clock = platform::Timer;

    double Now() const { return clock(); }

    // Sleeps in the event loop until an event comes or the line's clock
    // reaches deadline.
    void SleepUntil(double deadline) const;

    // Told of every frame that comes, the moment it is in: rx_flag.
    std::function<void()> onFrameIn;
    // Told when a reply that was asked for came whole (a frame with the
    // reply's sync word): the link lamp's "Answering".
    std::function<void()> onAnswered;
    // Given a frame that nobody waits for (a late one, or the answer to a
    // SEND): it lands in pp.
    std::function<void(const Bytes& frame)> onUnclaimedFrame;

    // The port in use.
    int com() const { return com_; }
    bool IsOpen() const;

    // Makes port the port in use and opens it at 19200 baud 8N1 without
    // handshake: 0, or the negative code of the serial services. Opening a
    // network server processes events; actions asked for meanwhile wait,
    // and are dropped when it does not open.
    int Open(int port);

    // Leaves the port in use: closes it, drops the actions waiting, and
    // calls off the one running (another port was picked, the program
    // ends): its exchanges return at once, and it is heard of no more.
    void Close();

    // The device of the port in use has vanished: nothing is due any more
    // and the actions waiting are dropped; the one running finds the port
    // closed and says so.
    void PortLost();

    // Runs action now when the line is the caller's alone, else once the
    // actions asked for before it have run.
    void Submit(Action action);

    // A place in the order for an action whose button is down but not yet
    // clicked: actions asked for later wait behind it until Fill() gives it
    // its action or GiveUp() takes it back (the press was let go elsewhere).
    Ticket Reserve();
    void Fill(Ticket ticket, Action action);
    void GiveUp(Ticket ticket);

    // Runs the actions waiting, in order: a live mode calls it between its
    // requests. Returns once none waits, or the next one's button is still
    // down, or at once after a Close().
    void RunWaiting();

    // Whether an action waits for its turn (or holds its place).
    bool ActionsWaiting() const { return !waiting_.empty(); }

    // Whether an action runs or waits, or a reply is due: whoever must not
    // nest in the line's waits (the port watch) waits too.
    bool Busy();

    // Whether the action running was called off by Close(): nothing it
    // does reaches the port, the status line or the lamp.
    bool CalledOff() const { return calledOff_; }

    // Whether a reply is due: asked for, not yet in, its limit not passed
    // and the port open.
    bool ReplyDue();

    // Sleeps in the event loop while a reply is due, taking it when all its
    // bytes wait. Returns at once when none is due.
    void TakeLine();

    // Takes the reply due once all its bytes wait; the receive callback and
    // the waits call it. With none due, a frame that waits is unclaimed.
    void Collect();

    // The input and output queues of the port in use.
    void FlushInput();
    void FlushOutput();
    int BytesWaiting() const;
    // Reads what waits, at most into.size() bytes; the count read (0 or more).
    int ReadWaiting(std::span<std::uint8_t> into);
    // Blocks, processing no events, until count bytes wait or the line's
    // clock reaches deadline.
    int WaitForBytes(int count, double deadline);

private:
    friend class Exchange;

    // Whether the sensor on this port answers a SEND.
    enum class SendAnswers { Unknown, Yes, No };

    struct Due {
        double deadline = 0.0;          // Timer() after which the line is free again
        int bytes = kFrameSize;         // a frame, or a data block or text of this many bytes
        Exchange* requester = nullptr;  // null: nobody waits; a frame then lands in pp
        bool learnsSendAnswer = false;  // the first SEND on the port: whether anything comes tells
    };

    // The reply due when the port was closed, on which device.
    struct Left {
        std::string device;
        double deadline = 0.0;
        int bytes = kFrameSize;
    };

    struct Waiting {
        Ticket ticket = 0;
        Action action;  // empty while its button is still down
    };

    // Writes a request; from then due is owed. The count written, or a
    // negative code.
    int Write(std::span<const std::uint8_t> request, const Due& due);
    // The deadline of a SEND's answer: the whole limit while it is not known
    // whether this sensor answers SEND, a guard after the frame's last byte
    // when it does not.
    Due SendDue(double now) const;
    // The requester is gone: a reply still due for it is nobody's.
    void Forget(const Exchange* requester);
    // The requester's limit has passed: the line is free.
    void TimedOut(const Exchange* requester);
    void ForgetDue();
    void ClearLineState();
    void DropAskedSince(Ticket before);
    // The same device opened again after it was left with a reply due: lets
    // that reply pass before the first request.
    void LetLeftReplyPass();

    // Whether the first action waiting may run.
    bool NextReady() const;
    // Runs what is ready when no action runs: the bottom of the line's work.
    void RunFromIdle();
    void RunNext();

    int com_ = 1;
    std::optional<Due> due_;
    std::optional<Left> left_;
    std::deque<Waiting> waiting_;
    Ticket lastTicket_ = 0;
    int running_ = 0;  // actions running: an action, and one run by its live loop
    bool calledOff_ = false;
    SendAnswers sendAnswers_ = SendAnswers::Unknown;
};

}  // namespace tarnov
