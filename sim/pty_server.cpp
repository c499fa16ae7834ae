// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pty_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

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

bool Fail(std::string* error, const char* what)
{
    if (error)
        *error = std::string(what) + ": " + std::strerror(errno);
    return false;
}

bool MakeNonBlockingCloseOnExec(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0
           && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

void Close(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

timespec ToTimespec(Clock::duration d)
{
    using std::chrono::nanoseconds;
    const auto ns = std::chrono::duration_cast<nanoseconds>(std::max(d, Clock::duration::zero()));
    return timespec{static_cast<time_t>(ns.count() / 1'000'000'000),
                    static_cast<long>(ns.count() % 1'000'000'000)};
}

}  // namespace

struct PtyServer::Impl {
    Impl(SensorModel m, LineOptions l) : model(std::move(m)), line(l) {}

    bool Open(std::string* error);
    bool OpenPty(std::string* error);
    bool OpenTcp(std::string* error);
    bool OpenWakePipe(std::string* error);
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
    ssize_t WriteSome(std::span<const std::uint8_t> bytes);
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
    int master = -1;    // the pty's master, or the TCP client's connection (-1 while none)
    int slave = -1;
    int listener = -1;  // TCP
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread thread;

    RequestAssembler assembler;
    std::deque<Received> pending;
    // When the last answer's last byte was written; max() while it is being
    // written. Requests arriving before it met an answer still due.
    Clock::time_point answerDone{};
};

bool PtyServer::Impl::Open(std::string* error)
{
    if (!(Tcp() ? OpenTcp(error) : OpenPty(error)))
        return false;
    return OpenWakePipe(error);
}

bool PtyServer::Impl::OpenPty(std::string* error)
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return Fail(error, "posix_openpt");
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return Fail(error, "grantpt/unlockpt");
    std::array<char, 128> name{};
    if (::ptsname_r(master, name.data(), name.size()) != 0)
        return Fail(error, "ptsname_r");
    devicePath = name.data();

    // Our own slave descriptor keeps the pty alive while the program closes
    // and reopens the port; raw, so the line discipline neither echoes nor
    // translates the binary frames.
    slave = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        return Fail(error, "open pty slave");
    termios raw{};
    if (::tcgetattr(slave, &raw) != 0)
        return Fail(error, "tcgetattr");
    ::cfmakeraw(&raw);
    if (::tcsetattr(slave, TCSANOW, &raw) != 0)
        return Fail(error, "tcsetattr");
    if (!MakeNonBlockingCloseOnExec(master))
        return Fail(error, "fcntl");
    return true;
}

// Loopback only: the simulator is for this machine's programs.
bool PtyServer::Impl::OpenTcp(std::string* error)
{
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return Fail(error, "socket");
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);  // a restart takes its port again at once
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(line.tcpPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Fail(error, ("bind 127.0.0.1:" + std::to_string(line.tcpPort)).c_str());
    if (::listen(listener, 4) != 0)
        return Fail(error, "listen");
    socklen_t length = sizeof address;
    if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return Fail(error, "getsockname");
    devicePath = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return true;
}

bool PtyServer::Impl::OpenWakePipe(std::string* error)
{
    std::array<int, 2> wake{};
    if (::pipe(wake.data()) != 0)
        return Fail(error, "pipe");
    wakeRead = wake[0];
    wakeWrite = wake[1];
    if (!MakeNonBlockingCloseOnExec(wakeRead) || !MakeNonBlockingCloseOnExec(wakeWrite))
        return Fail(error, "fcntl");
    return true;
}

void PtyServer::Impl::Wake()
{
    const std::uint8_t wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &wake, 1);
}

void PtyServer::Impl::CloseAll()
{
    Close(master);
    Close(slave);
    Close(listener);
    Close(wakeRead);
    Close(wakeWrite);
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
    Close(master);
    Close(listener);
    vanished = true;
}

// What the wake pipe brought: the end, or a connection to close.
Event PtyServer::Impl::Woken()
{
    std::array<std::uint8_t, 64> drain{};
    while (::read(wakeRead, drain.data(), drain.size()) > 0) {
    }
    if (stopping || vanishing)
        return Event::Stop;
    if (dropAsked.exchange(false) && master >= 0) {
        DropClient();
        return Event::Hangup;
    }
    return Event::Nothing;
}

// One client at a time, as a device server's raw TCP port: a second is
// refused while the first is connected.
void PtyServer::Impl::Accept()
{
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0)
        return;
    if (master >= 0) {
        ::close(client);
        return;
    }
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // each chunk leaves at its time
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
    Close(master);
    assembler = RequestAssembler{};
    pending.clear();
    answerDone = Clock::time_point{};
}

bool PtyServer::Impl::ClientLeft() const
{
    return Tcp() && master < 0 && !stopping && !vanishing;
}

// Blocks until Stop, input (which is read at once), room to write (when
// asked for) or the deadline. A failed pty counts as Stop.
// A TCP line also takes a client in meanwhile, and a failed client counts as Hangup.
Event PtyServer::Impl::Wait(bool wantOutput, std::optional<Clock::time_point> deadline)
{
    if (stopping || vanishing)
        return Event::Stop;
    std::array<pollfd, 3> fds{{
        {wakeRead, POLLIN, 0},
        {master, static_cast<short>(POLLIN | (wantOutput ? POLLOUT : 0)), 0},
        {listener, POLLIN, 0},  // a negative descriptor is left out
    }};
    timespec timeout{};
    if (deadline)
        timeout = ToTimespec(*deadline - Clock::now());
    if (::ppoll(fds.data(), fds.size(), deadline ? &timeout : nullptr, nullptr) <= 0)
        return Event::Nothing;  // time is up, or a signal came
    if (fds[0].revents != 0)
        return Woken();
    // The client that left is seen before the next is let in, so that one
    // who comes back at once finds the line free.
    const short events = fds[1].revents;
    Event event = Event::Nothing;
    if ((events & POLLIN) != 0)
        event = ReadAvailable() ? Event::Input : LineFailed();
    else if ((events & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        event = LineFailed();
    else if ((events & POLLOUT) != 0)
        event = Event::Output;
    if (event == Event::Stop)
        return event;
    if (fds[2].revents != 0)
        Accept();
    return event;
}

bool PtyServer::Impl::ReadAvailable()
{
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const ssize_t n = ::read(master, chunk.data(), chunk.size());
        if (n > 0) {
            assembler.Append(std::span(chunk).first(static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && WouldBlock())
            break;
        return false;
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
        const ssize_t n = WriteSome(bytes);
        if (n > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        else if (n < 0 && WouldBlock()) {
            const Event event = Wait(true, std::nullopt);
            if (event == Event::Stop || event == Event::Hangup)
                return false;
        } else if (!(n < 0 && errno == EINTR)) {
            LineFailed();
            return false;
        }
    }
    return true;
}

// A client that has gone raises no SIGPIPE: the write fails, and it is dropped.
ssize_t PtyServer::Impl::WriteSome(std::span<const std::uint8_t> bytes)
{
    if (Tcp())
        return ::send(master, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return ::write(master, bytes.data(), bytes.size());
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
