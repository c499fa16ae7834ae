// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pty_server.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "sim/line_io.h"
#include "sim/request_assembler.h"

namespace tarnov::sim {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// A request and the moment its last byte was read.
struct Received {
    Frame frame;
    Clock::time_point at;
};

// What goes back for one request.
struct Reply {
    Fate fate = Fate::Answer;
    Bytes bytes;
    std::chrono::milliseconds gap{0};  // between single bytes; 0: not split
};

constexpr std::mt19937::result_type kGarbageSeed = 36;

// Hangup: a TCP client left; serving goes on for the next.
enum class Event { Stop, Input, Output, Hangup, Nothing };

constexpr int kBitsPerByte = 10;  // 8N1: start bit, 8 data bits, stop bit

using line_io::Handle;
using line_io::kNone;

}  // namespace

struct PtyServer::Impl {
    Impl(SensorModel m, LineOptions l) : model(std::move(m)), line(l) {}

    bool Open(std::string* error);
    void CloseAll();
    void Serve();
    void Wake();  // any thread: ends the server thread's current wait

    // Server thread only.
    bool ServeNext();
    bool Overlapping(const Received& request);
    void CloseLine();
    Event Wait(bool wantOutput, std::optional<Clock::time_point> deadline);
    Event Woken();
    void Accept();
    Event LineFailed();
    void DropClient();
    bool ClientLeft() const;
    bool ReadAvailable();
    Reply AnswerTo(const Frame& request);
    bool Send(const Reply& reply, Clock::time_point received);
    bool SleepUntil(Clock::time_point deadline);
    bool WriteAll(std::span<const std::uint8_t> bytes);

    bool Paced() const { return !line.instant && line.baud > 0; }
    bool Tcp() const { return line.transport == Transport::Tcp; }
    Clock::duration ByteTime(std::size_t bytes) const;
    std::size_t ChunkBytes() const;

    std::mutex mutex;  // guards model, hook, faults, garbage, requests and overlaps
    SensorModel model;
    AnswerHook hook;
    FaultState faults;
    std::mt19937 garbage{kGarbageSeed};
    std::vector<Frame> requests;
    int overlaps = 0;

    std::atomic<bool> vanishing = false;  // asked for, by Vanish() or a fault
    std::atomic<bool> vanished = false;   // done: the pty is closed
    std::atomic<bool> stopping = false;
    std::atomic<bool> dropAsked = false;  // CloseConnection

    const LineOptions line;
    std::string devicePath;
    Handle master = kNone;    // the pty's master, or the TCP client's connection (kNone while none)
    Handle slave = kNone;
    Handle listener = kNone;  // TCP
    Handle wakeRead = kNone;
    Handle wakeWrite = kNone;
    std::thread thread;

    RequestAssembler assembler;
    std::deque<Received> pending;
    // When the last answer's last byte was written; max() while it is being
    // written. Requests arriving before it met an answer still due.
    Clock::time_point answerDone{};
};

// Our own slave descriptor of a pty keeps it alive while the program
// closes and reopens the port.
bool PtyServer::Impl::Open(std::string* error)
{
    const bool lineOpen = Tcp() ? line_io::OpenListener(line.tcpPort, listener, devicePath, error)
                                : line_io::OpenPty(master, slave, devicePath, error);
    return lineOpen && line_io::OpenWake(wakeRead, wakeWrite, error);
}

void PtyServer::Impl::Wake() { line_io::Wake(wakeWrite); }

void PtyServer::Impl::CloseAll()
{
    line_io::Close(master);
    line_io::Close(slave);
    line_io::Close(listener);
    line_io::Close(wakeRead);
    line_io::Close(wakeWrite);
}

// Answers one request at a time; requests that arrive meanwhile are read
// (so their arrival time is known) and answered in turn, or on a half-duplex
// line dropped.
void PtyServer::Impl::Serve()
{
    while (ServeNext()) {
    }
    if (vanishing)
        CloseLine();
}

// False when serving ends: Stop, Vanish, a vanishing fault or a failed pty.
bool PtyServer::Impl::ServeNext()
{
    if (pending.empty())
        return Wait(false, std::nullopt) != Event::Stop;
    const Received request = pending.front();
    pending.pop_front();
    // A dropped request never gets past the serial buffer, so neither the
    // model nor the faults' request counts see it.
    if (Overlapping(request) && line.halfDuplex)
        return true;
    const Reply reply = AnswerTo(request.frame);
    if (reply.fate == Fate::Vanish) {
        vanishing = true;
        return false;
    }
    if (reply.bytes.empty())
        return true;
    answerDone = Clock::time_point::max();
    const bool sent = Send(reply, request.at);
    answerDone = Clock::now();
    return sent || ClientLeft();
}

// Requests are taken up one at a time, so when this one is, every earlier
// answer is out and answerDone says whether it still was due on arrival.
bool PtyServer::Impl::Overlapping(const Received& request)
{
    if (request.at >= answerDone)
        return false;
    std::lock_guard lock(mutex);
    ++overlaps;
    return true;
}

// The adapter is pulled: with the master closed the program's side of the
// pty hangs up at once and its device goes, whatever slave descriptors are
// still open. Our own slave descriptor stays until the server stops: while
// it is open the system hands the pty's number to no other pty, so no other
// program's new pty takes the name whose lock a port here may still hold.
void PtyServer::Impl::CloseLine()
{
    line_io::Close(master);
    line_io::Close(listener);
    vanished = true;
}

// What the wake pipe brought: the end, or a connection to close.
Event PtyServer::Impl::Woken()
{
    line_io::DrainWake(wakeRead);
    if (stopping || vanishing)
        return Event::Stop;
    if (dropAsked.exchange(false) && master != kNone) {
        DropClient();
        return Event::Hangup;
    }
    return Event::Nothing;
}

// One client at a time, as a device server's raw TCP port: a second is
// refused while the first is connected.
void PtyServer::Impl::Accept()
{
    Handle client = line_io::Accept(listener);
    if (client != kNone && master != kNone)
        line_io::Close(client);
    else if (client != kNone)
        master = client;
}

// A pty that fails ends serving; a TCP client that fails or leaves is gone,
// and the next may come.
Event PtyServer::Impl::LineFailed()
{
    if (!Tcp())
        return Event::Stop;
    DropClient();
    return Event::Hangup;
}

// What the client sent and was due goes with it.
void PtyServer::Impl::DropClient()
{
    line_io::Close(master);
    assembler = RequestAssembler{};
    pending.clear();
    answerDone = Clock::time_point{};
}

bool PtyServer::Impl::ClientLeft() const
{
    return Tcp() && master == kNone && !stopping && !vanishing;
}

// Blocks until Stop, input (which is read at once), room to write (when
// asked for) or the deadline. A failed pty counts as Stop.
// A TCP line also takes a client in meanwhile, and a failed client counts as Hangup.
Event PtyServer::Impl::Wait(bool wantOutput, std::optional<Clock::time_point> deadline)
{
    if (stopping || vanishing)
        return Event::Stop;
    const line_io::Readiness ready = line_io::Wait(wakeRead, master, wantOutput, listener, deadline);
    if (ready.woken)
        return Woken();
    // The client that left is seen before the next is let in, so that one
    // who comes back at once finds the line free.
    Event event = Event::Nothing;
    if (ready.input)
        event = ReadAvailable() ? Event::Input : LineFailed();
    else if (ready.failed)
        event = LineFailed();
    else if (ready.output)
        event = Event::Output;
    if (event == Event::Stop)
        return event;
    if (ready.incoming)
        Accept();
    return event;
}

bool PtyServer::Impl::ReadAvailable()
{
    std::array<std::uint8_t, 4096> chunk{};
    for (long n; (n = line_io::Read(master, chunk)) != 0;) {
        if (n < 0)
            return false;
        assembler.Append(std::span(chunk).first(static_cast<std::size_t>(n)));
    }
    const Clock::time_point now = Clock::now();
    while (const std::optional<Frame> request = assembler.Next()) {
        {
            std::lock_guard lock(mutex);
            requests.push_back(*request);
        }
        pending.push_back({*request, now});
    }
    return true;
}

Reply PtyServer::Impl::AnswerTo(const Frame& request)
{
    std::lock_guard lock(mutex);
    const std::uint16_t command = FrameCommand(request);
    const Fate fate = faults.Take(command);
    if (fate != Fate::Answer)
        return {fate, {}, {}};
    Bytes answer = model.Answer(request);
    if (hook)
        answer = hook(request, std::move(answer));
    Faults f = faults.faults();
    f.garbage = f.garbage || faults.GarblesLast();
    if (f.quietSend && (command == cmd::SendRam || command == cmd::SendEeprom))
        return {fate, {}, {}};  // stored, and nothing said
    if (!f.Touches(command))
        return {fate, std::move(answer), {}};
    return {fate, Distort(f, std::move(answer), garbage), f.splitGap};
}

// The sensor starts once the request has fully crossed the line and it has
// done its processing. Each chunk leaves at its absolute deadline, so the
// pace does not drift however long the sleeps overrun. A split answer goes
// one byte at a time, each the gap after the one before (on top of the
// line's own pace).
bool PtyServer::Impl::Send(const Reply& reply, Clock::time_point received)
{
    const Bytes& answer = reply.bytes;
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(line.processingDelay));
    const Clock::time_point start = std::max(received + ByteTime(kFrameSize) + delay, Clock::now());
    const bool split = reply.gap > std::chrono::milliseconds::zero();
    const std::size_t chunk = split ? 1 : ChunkBytes();
    for (std::size_t sent = 0; sent < answer.size();) {
        const std::size_t n = std::min(chunk, answer.size() - sent);
        const Clock::duration gaps = reply.gap * static_cast<int>(sent);
        if (!SleepUntil(start + ByteTime(sent + n) + gaps))
            return false;
        // A sleep that overran skips reading; what came meanwhile must still
        // be stamped before the last byte goes out.
        if (sent + n == answer.size() && !ReadAvailable()) {
            LineFailed();
            return false;
        }
        if (!WriteAll(std::span(answer).subspan(sent, n)))
            return false;
        sent += n;
    }
    return true;
}

bool PtyServer::Impl::SleepUntil(Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        const Event event = Wait(false, deadline);
        if (event == Event::Stop || event == Event::Hangup)
            return false;
    }
    return true;
}

bool PtyServer::Impl::WriteAll(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const long n = line_io::Write(master, Tcp(), bytes);
        if (n < 0) {
            LineFailed();
            return false;
        }
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        const Event event = Wait(true, std::nullopt);
        if (event == Event::Stop || event == Event::Hangup)
            return false;
    }
    return true;
}

// Zero on an instant line.
Clock::duration PtyServer::Impl::ByteTime(std::size_t bytes) const
{
    if (!Paced())
        return Clock::duration::zero();
    const double seconds = static_cast<double>(bytes) * kBitsPerByte / line.baud;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// About 2 ms of the line a chunk (3 bytes at 19200 baud): fine enough to
// look like a serial line, coarse enough not to wake for every byte.
std::size_t PtyServer::Impl::ChunkBytes() const
{
    if (!Paced())
        return SIZE_MAX;
    const int bytesPerSecond = line.baud / kBitsPerByte;
    return static_cast<std::size_t>(std::max(1, bytesPerSecond / 500));
}

PtyServer::PtyServer(SensorModel model, LineOptions line)
    : impl_(std::make_unique<Impl>(std::move(model), line))
{
}

PtyServer::~PtyServer() { Stop(); }

bool PtyServer::Start(std::string* error)
{
    if (impl_->thread.joinable()) {
        if (error)
            *error = "the server is already running";
        return false;
    }
    if (!impl_->Open(error)) {
        impl_->CloseAll();
        return false;
    }
    impl_->vanishing = false;
    impl_->vanished = false;
    impl_->stopping = false;
    impl_->thread = std::thread([impl = impl_.get()] { impl->Serve(); });
    return true;
}

void PtyServer::Stop()
{
    if (impl_->thread.joinable()) {
        impl_->stopping = true;
        impl_->Wake();
        impl_->thread.join();
    }
    impl_->CloseAll();
}

std::string PtyServer::DevicePath() const { return impl_->devicePath; }

std::vector<Frame> PtyServer::Requests() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

int PtyServer::Overlaps() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->overlaps;
}

void PtyServer::ClearRequests()
{
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
    impl_->overlaps = 0;
}

void PtyServer::WithModel(const std::function<void(SensorModel&)>& f)
{
    std::lock_guard lock(impl_->mutex);
    f(impl_->model);
}

void PtyServer::SetAnswerHook(AnswerHook hook)
{
    std::lock_guard lock(impl_->mutex);
    impl_->hook = std::move(hook);
}

void PtyServer::SetFaults(Faults faults)
{
    std::lock_guard lock(impl_->mutex);
    impl_->faults.Set(std::move(faults));
}

// The server thread closes the pty itself, so no descriptor is closed under
// a poll that still uses it.
void PtyServer::Vanish()
{
    if (!impl_->thread.joinable())
        return;
    impl_->vanishing = true;
    impl_->Wake();
}

bool PtyServer::Vanished() const { return impl_->vanished; }

void PtyServer::CloseConnection()
{
    if (!impl_->thread.joinable() || !impl_->Tcp())
        return;
    impl_->dropAsked = true;
    impl_->Wake();
}

}  // namespace tarnov::sim
