// SPDX-License-Identifier: GPL-3.0-or-later
// The serial services through QSerialPort on a real pseudo-terminal: the test
// holds the master side, where a sensor would be.
#include "platform/io/com_services.h"
#include "platform/io/events.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/line_flood.h"
#include "support/pty_master.h"
#include "support/qt_messages.h"
#include "support/simulated_sensor.h"

namespace tarnov::platform {
namespace {

using tarnov::testing::LineFlood;
using tarnov::testing::ProcessCpuSeconds;
using tarnov::testing::PtyMaster;
using tarnov::testing::QtMessages;

// Bytes of every value, zero and high bytes included.
std::string Bytes(std::size_t count, int seed = 0)
{
    std::string bytes(count, '\0');
    // The step of 37 is odd, so 256 bytes in a row take each value once. With seed 0 they begin 0,
    // 37, 74, 111, 148, and the eighth wraps from 259 to 3. Another seed shifts the sequence,
    // which tells one test's bytes from another's.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((seed + 37 * static_cast<int>(i)) & 0xFF);
    return bytes;
}

// Asks done before each wait and once more after the loop, so a condition met just at the deadline
// still counts. The result is that last answer, and done has to bear being called many times.
bool ProcessEventsUntil(const std::function<bool()>& done, double seconds)
{
    const double deadline = Timer() + seconds;
    while (!done() && Timer() < deadline)
        WaitForSystemEvents(deadline);
    return done();
}

void ProcessEventsFor(double seconds)
{
    ProcessEventsUntil([] { return false; }, seconds);
}

// Records the receive callback's calls; onReceive is what the callback does.
struct Receiver {
    int calls = 0;
    int port = 0;
    int events = 0;
    int depth = 0;
    int maxDepth = 0;
    std::function<void(int port)> onReceive;
};

// The data pointer is the Receiver given at installation, which must outlive the callback's use.
// Calls and depth are raised before onReceive runs, so onReceive can tell the first call from
// later ones, and a call nested in it would show as a maxDepth of 2.
void Receive(int port, int events, void* data)
{
    auto& receiver = *static_cast<Receiver*>(data);
    ++receiver.calls;
    receiver.port = port;
    receiver.events = events;
    receiver.maxDepth = std::max(receiver.maxDepth, ++receiver.depth);
    if (receiver.onReceive)
        receiver.onReceive(port);
    --receiver.depth;
}

constexpr int kEventMask = kEventReceiveCount | kEventCharacter | kEventOutputEmpty;
// Serves as the notify count of the callback as well as the size of the reads, so one full frame
// in the queue is what sets off a call.
constexpr int kFrameSize = 36;

class ComServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(master.device().empty());
        ASSERT_FALSE(other.device().empty());
        SetPortDirectory({});
    }

    // Closes the port numbers the tests use while both master ends still exist, as the fixture's
    // members go only after this. Closing a port that is not open is harmless and returns 0. The
    // handler is cleared because the tests' handlers refer to their local variables.
    void TearDown() override
    {
        for (int port = 1; port <= 3; ++port)
            CloseCom(port);
        SetPortDirectory({});
        SetPortLostHandler({});
    }

    // A device given by name needs no directory entry, which is why most tests run with the empty
    // directory from SetUp. An empty name is looked up in the directory under the port number.
    static int Open(int port, const std::string& device, int dataBits = 8)
    {
        return OpenComConfig(port, device, 19200, kParityNone, dataBits, 1, 4096, 4096);
    }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    static void Install(int port, Receiver& receiver)
    {
        ASSERT_EQ(InstallComCallback(port, kEventMask, kFrameSize, 0x55, Receive, &receiver), 0);
    }

    PtyMaster master;
    PtyMaster other;
};

TEST_F(ComServicesTest, OpenFailsWithTheCodeOfItsCause)
{
    const std::string pty = master.device();
    const PortEntry systemPort{1, "ttyS0", [pty] { return pty; }, true, false, {}};
    const PortEntry simulator{1, "simulator", [pty] { return pty; }, false, false, {}};
    const PortEntry notStarted{1, "simulator", [] { return std::string(); }, false, false, {}};
    struct Case {
        const char* what;
        std::vector<PortEntry> directory;
        int port;
        std::string device;
        int dataBits;
        int expected;
    };
    // Port 2 is missing from the directory in two cases, with different codes: beside a system
    // port the number is invalid, while a directory with only the simulator counts as having no
    // serial ports. The two /dev cases name their device, so the directory plays no part in their
    // result.
    const Case cases[] = {
        {"number without an entry", {systemPort}, 2, "", 8, kErrInvalidPort},
        {"number below 1", {systemPort}, 0, "", 8, kErrInvalidPort},
        {"empty directory", {}, 1, "", 8, kErrNoSerialPorts},
        {"no system port, only the program's own", {simulator}, 2, "", 8, kErrNoSerialPorts},
        {"entry without a device yet", {notStarted}, 1, "", 8, kErrCannotOpen},
        {"device that does not exist", {systemPort}, 1, "/dev/pts/no-such-device", 8, kErrCannotOpen},
        {"device that is no terminal", {}, 1, "/dev/null", 8, kErrCannotOpen},
        {"data bits no line carries", {systemPort}, 1, "", 9, kErrInvalidParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPortDirectory(c.directory);
        EXPECT_EQ(Open(c.port, c.device, c.dataBits), c.expected);
        EXPECT_FALSE(IsComOpen(c.port));
        // Port 0 is no port number, so no reason is looked up for it.
        if (c.port >= 1) {
            EXPECT_NE(LastOpenError(c.port), "");
        }
    }
}

// By its own name, a link to it or another path to it: the device itself
// is held, not the name it was opened by.
TEST_F(ComServicesTest, BusyDeviceCannotBeOpenedASecondTimeUnderAnyName)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    const std::string link = ::testing::TempDir() + "/held-" + std::to_string(::getpid());
    // Cleared first, since creating a link fails where one exists already; the process id in its
    // name keeps test programs running side by side apart.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(master.device(), link);
    const std::string dotted = "/dev/./pts/" + std::filesystem::path(master.device()).filename().string();
    for (const std::string& name : {master.device(), link, dotted}) {
        SCOPED_TRACE(name);
        // Tried on port 2, because opening port 1 again would first close it and so free the
        // device.
        EXPECT_EQ(Open(2, name), kErrCannotOpen);
        EXPECT_NE(LastOpenError(2), "");
        EXPECT_FALSE(IsComOpen(2));
    }
    EXPECT_TRUE(IsComOpen(1));
    std::filesystem::remove(link);
}

TEST_F(ComServicesTest, EmptyNameOpensTheDirectoryDeviceAskedAtOpenTime)
{
    std::string current = "/dev/pts/not-yet";
    SetPortDirectory({{1, "simulator", [&current] { return current; }, false, false, {}}});
    // Changed after the directory was set: had the name been fetched back then, the open would try
    // /dev/pts/not-yet and fail.
    current = master.device();
    ASSERT_EQ(Open(1, ""), 0);
    EXPECT_TRUE(IsComOpen(1));
    EXPECT_EQ(ComDevice(1), master.device());
    EXPECT_EQ(LastOpenError(1), "");
}

TEST_F(ComServicesTest, OpeningAnOpenPortClosesItFirstAndDropsItsCallback)
{
    Receiver receiver;
    ASSERT_EQ(Open(1, master.device()), 0);
    Install(1, receiver);
    ASSERT_EQ(Open(1, other.device()), 0);
    EXPECT_EQ(ComDevice(1), other.device());
    EXPECT_EQ(Open(2, master.device()), 0) << "the first device is free again";

    other.write(Bytes(kFrameSize));
    // Proves that the frame did arrive, so the zero calls below come from the dropped callback and
    // not from missing bytes. Events are then processed, because a callback would run only there.
    EXPECT_EQ(WaitForInQLen(1, kFrameSize, Timer() + 2), kFrameSize);
    ProcessEventsFor(0.2);
    EXPECT_EQ(receiver.calls, 0);
}

TEST_F(ComServicesTest, CallsOnAPortThatIsNotOpenFail)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    EXPECT_EQ(CloseCom(1), 0);
    Receiver receiver;
    char buffer[kFrameSize] = {};
    const std::pair<const char*, std::function<int(int)>> calls[] = {
        {"ComWrt", [&](int port) { return ComWrt(port, buffer, kFrameSize); }},
        {"ComRd", [&](int port) { return ComRd(port, buffer, kFrameSize); }},
        {"GetInQLen", [](int port) { return GetInQLen(port); }},
        {"FlushInQ", [](int port) { return FlushInQ(port); }},
        {"FlushOutQ", [](int port) { return FlushOutQ(port); }},
        {"SetComTime", [](int port) { return SetComTime(port, 2.0); }},
        {"SetCTSMode", [](int port) { return SetCTSMode(port, 0); }},
        {"InstallComCallback",
         [&](int port) { return InstallComCallback(port, kEventMask, kFrameSize, 0x55, Receive, &receiver); }},
        {"WaitForInQLen", [](int port) { return WaitForInQLen(port, kFrameSize, Timer() + 1); }},
    };
    for (int port : {1, 3}) {  // closed, never opened
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(std::string(name) + " on port " + std::to_string(port));
            EXPECT_EQ(call(port), kErrPortNotOpen);
        }
    }
    // Closing differs from the other calls: it succeeds on a port already closed and on one never
    // opened.
    EXPECT_EQ(CloseCom(3), 0);
    EXPECT_EQ(CloseCom(1), 0);
    EXPECT_FALSE(IsComOpen(3));
    EXPECT_EQ(ComDevice(3), "");
    // A closed port still tells the device it last had, while one never opened has an empty name.
    EXPECT_EQ(ComDevice(1), master.device());
}

TEST_F(ComServicesTest, WrittenBytesLeaveWithoutEventProcessing)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    const std::string frame = Bytes(kFrameSize);
    // No events are processed between this call and the master's read, so ComWrt itself has to get
    // the bytes out to the device.
    EXPECT_EQ(ComWrt(1, frame.data(), kFrameSize), kFrameSize);
    EXPECT_EQ(master.read(kFrameSize, 2.0), frame);
}

TEST_F(ComServicesTest, ReadTakesAtMostCountAndWaitsAtMostTheTimeLimit)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    ASSERT_EQ(SetComTime(1, 0.3), 0);
    const std::string sent = Bytes(10, 5);
    master.write(sent);

    char buffer[kFrameSize] = {};
    EXPECT_EQ(ComRd(1, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), sent.substr(0, 4));

    const double start = Timer();
    // Six of the ten bytes are left after the first read. Asking for 36 waits the full 0.3 s and
    // then returns the 6, not an error.
    EXPECT_EQ(ComRd(1, buffer, kFrameSize), 6);
    EXPECT_GE(Timer() - start, 0.3) << "a short read waits out the time limit for the rest";
    EXPECT_EQ(std::string(buffer, 6), sent.substr(4));
}

TEST_F(ComServicesTest, QueueLengthCountsWaitingBytesUntilFlushed)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    master.write(Bytes(20));
    // Nothing processes events here: GetInQLen itself takes in what the device holds.
    const double deadline = Timer() + 2;
    while (GetInQLen(1) < 20 && Timer() < deadline) {
    }
    EXPECT_EQ(GetInQLen(1), 20);
    EXPECT_EQ(FlushInQ(1), 0);
    EXPECT_EQ(GetInQLen(1), 0);

    master.write(Bytes(20));
    Delay(0.1);  // the bytes reach the device's queue; nothing takes them from there
    EXPECT_EQ(FlushInQ(1), 0);
    EXPECT_EQ(GetInQLen(1), 0) << "the device's queue is flushed too";

    master.write(Bytes(3));
    // Exactly 3 shows both that the port still receives after the flushes and that none of the 20
    // flushed bytes turned up late.
    EXPECT_EQ(WaitForInQLen(1, 3, Timer() + 2), 3);
}

TEST_F(ComServicesTest, WaitForInQLenReturnsAtTheCountOrAtTheDeadline)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    {
        // The frame comes in two parts, 20 and then 16 bytes, so the wait must go on past the
        // first part to reach 36. The block ends by joining the thread, which keeps its writes out
        // of the flush and the second half below.
        std::jthread sensor([this] {
            Delay(0.05);
            master.write(Bytes(20));
            Delay(0.05);
            master.write(Bytes(16));
        });
        const double deadline = Timer() + 5;
        EXPECT_EQ(WaitForInQLen(1, kFrameSize, deadline), kFrameSize);
        EXPECT_LT(Timer(), deadline);
    }
    ASSERT_EQ(FlushInQ(1), 0);
    master.write(Bytes(10));
    const double deadline = Timer() + 0.3;
    // Running into the deadline is no error: the result is the number of bytes there, 10 of the 36
    // asked for.
    EXPECT_EQ(WaitForInQLen(1, kFrameSize, deadline), 10);
    EXPECT_GE(Timer(), deadline);
}

TEST_F(ComServicesTest, ReceiveCallbackRunsAtTheNotifyCountOnlyWhileEventsAreProcessed)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    Receiver receiver;
    Install(1, receiver);

    master.write(Bytes(35));
    ASSERT_EQ(WaitForInQLen(1, 35, Timer() + 2), 35);
    ProcessEventsFor(0.2);
    EXPECT_EQ(receiver.calls, 0) << "35 bytes are below the notify count";

    master.write(Bytes(1));
    // The queue now holds 36 bytes and the notify count is reached, yet the call has to wait until
    // events are processed below.
    ASSERT_EQ(WaitForInQLen(1, kFrameSize, Timer() + 2), kFrameSize);
    EXPECT_EQ(receiver.calls, 0) << "a blocking wait runs no callback";

    EXPECT_TRUE(ProcessEventsUntil([&] { return receiver.calls > 0; }, 2.0));
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.port, 1);
    // The mask asks for three kinds of event; only the one that occurred is reported.
    EXPECT_EQ(receiver.events, kEventReceiveCount);
}

TEST_F(ComServicesTest, RemovedReceiveCallbackIsNotCalled)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    Receiver receiver;
    Install(1, receiver);
    // A null callback with an empty mask takes the installed one away. The port goes on receiving,
    // and the frame stays in the queue unread.
    ASSERT_EQ(InstallComCallback(1, 0, kFrameSize, 0x55, nullptr, nullptr), 0);
    master.write(Bytes(kFrameSize));
    ProcessEventsFor(0.3);
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_EQ(GetInQLen(1), kFrameSize);
}

TEST_F(ComServicesTest, FortyBytesAtOnceCallOnceAndTheFlushDropsTheRest)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    std::string frame;
    Receiver receiver;
    receiver.onReceive = [&frame](int port) {
        char buffer[kFrameSize];
        // A negative result would turn into a huge length in the cast, so it is raised to 0 first.
        frame.assign(buffer, static_cast<std::size_t>(std::max(ComRd(port, buffer, kFrameSize), 0)));
        // Drops the 4 bytes left of the 40 after a frame of 36 was read.
        FlushInQ(port);
    };
    Install(1, receiver);
    const std::string sent = Bytes(40, 9);
    master.write(sent);
    ASSERT_TRUE(ProcessEventsUntil([&] { return receiver.calls > 0; }, 2.0));
    ProcessEventsFor(0.2);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(frame, sent.substr(0, kFrameSize));
    EXPECT_EQ(GetInQLen(1), 0);
}

// The first frame is announced either straight from QSerialPort's readyRead
// or, having come in during a blocking wait, from the event queue.
TEST_F(ComServicesTest, ReceiveCallbackDoesNotNestAndLaterBytesGetTheirOwnCall)
{
    for (bool firstFrameInBlockingWait : {false, true}) {
        SCOPED_TRACE(firstFrameInBlockingWait ? "after a blocking wait" : "from readyRead");
        ASSERT_EQ(Open(1, master.device()), 0);
        Receiver receiver;
        receiver.onReceive = [&](int port) {
            char buffer[kFrameSize];
            ComRd(port, buffer, kFrameSize);
            // Only the first call sends another frame; otherwise each call would set off the next
            // without end.
            if (receiver.calls == 1) {
                master.write(Bytes(kFrameSize));
                ProcessEventsFor(0.2);  // the next frame arrives while this call runs
            }
        };
        Install(1, receiver);
        master.write(Bytes(kFrameSize));
        if (firstFrameInBlockingWait) {
            ASSERT_EQ(WaitForInQLen(1, kFrameSize, Timer() + 2), kFrameSize);
        }
        // No more bytes are sent from here on, so the second call must come from the frame that
        // arrived during the first one, held back until that had returned.
        ProcessEventsUntil([&] { return receiver.calls >= 2; }, 2.0);
        ProcessEventsFor(0.1);
        EXPECT_EQ(receiver.calls, 2);
        EXPECT_EQ(receiver.maxDepth, 1);
        EXPECT_EQ(GetInQLen(1), 0);
        // The callback points at this round's receiver, which goes at the end of the round, so the
        // port has to be closed before that.
        CloseCom(1);
    }
}

TEST_F(ComServicesTest, FlushOfAFullInputQueueLeavesThePortListening)
{
    // Queues of 64 bytes instead of the usual 4096, so that 100 bytes overfill the input queue by
    // 36.
    ASSERT_EQ(OpenComConfig(1, master.device(), 19200, kParityNone, 8, 1, 64, 64), 0);
    master.write(Bytes(100));
    ProcessEventsUntil([] { return GetInQLen(1) >= 64; }, 2.0);
    ProcessEventsFor(0.1);
    EXPECT_EQ(GetInQLen(1), 64) << "the queue holds no more than its size";
    ASSERT_EQ(FlushInQ(1), 0);

    Receiver receiver;
    Install(1, receiver);
    // Sent after the flush: a port that had stopped reading when its queue was full would not
    // announce this frame.
    master.write(Bytes(kFrameSize));
    EXPECT_TRUE(ProcessEventsUntil([&] { return receiver.calls > 0; }, 2.0));
}

TEST_F(ComServicesTest, ReceiveCallbackMayCloseItsPort)
{
    ASSERT_EQ(Open(1, master.device()), 0);
    Receiver receiver;
    // The port is closed while its own callback is still running, so the code that made the call
    // must not touch the port as if it were open once this returns.
    receiver.onReceive = [](int port) { CloseCom(port); };
    Install(1, receiver);
    master.write(Bytes(40));
    ProcessEventsUntil([&] { return receiver.calls > 0; }, 2.0);
    ProcessEventsFor(0.1);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_FALSE(IsComOpen(1));
    EXPECT_EQ(GetInQLen(1), kErrPortNotOpen);
}

TEST_F(ComServicesTest, LostDeviceClosesThePortAndIsReportedOnce)
{
    const std::pair<const char*, std::function<void(PtyMaster&)>> losses[] = {
        {"noticed while events are processed", [](PtyMaster& sensor) { sensor.close(); }},
        {"noticed inside a blocking wait",
         [](PtyMaster& sensor) {
             std::jthread pull([&sensor] {
                 Delay(0.05);
                 sensor.close();
             });
             // The thread closes the master after 0.05 s, and the wait gives the error code
             // although its deadline is 5 s away. No events are processed here, so the wait finds
             // the loss itself.
             EXPECT_EQ(WaitForInQLen(1, kFrameSize, Timer() + 5), kErrPortNotOpen);
         }},
    };
    for (const auto& [how, lose] : losses) {
        SCOPED_TRACE(how);
        PtyMaster sensor;
        ASSERT_EQ(Open(1, sensor.device()), 0);
        Receiver receiver;
        Install(1, receiver);
        std::vector<std::pair<int, std::string>> reports;
        // Starts as true, so the check below passes only if the handler ran and found the port
        // closed already.
        bool openWhenReported = true;
        SetPortLostHandler([&](int port, const std::string& reason) {
            reports.emplace_back(port, reason);
            openWhenReported = IsComOpen(port);
        });

        lose(sensor);
        ProcessEventsUntil([&] { return !reports.empty(); }, 2.0);
        const double cpuBefore = ProcessCpuSeconds();
        const double wallBefore = Timer();
        // Half a second of idle waiting may cost less than a quarter of that in processor time,
        // about 0.125 s. A loop still woken by the hung-up device would use far more. The same
        // half second gives a second report time to show up before the reports are counted.
        ProcessEventsFor(0.5);
        EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.25 * (Timer() - wallBefore)) << "the lost device keeps the loop busy";

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, 1);
        EXPECT_NE(reports[0].second, "");
        EXPECT_FALSE(openWhenReported);
        EXPECT_FALSE(IsComOpen(1));
        EXPECT_EQ(GetInQLen(1), kErrPortNotOpen);
        EXPECT_EQ(receiver.calls, 0);
        EXPECT_EQ(Open(1, other.device()), 0) << "the port number serves again";
        // The handler refers to variables of this round, so it is taken away before they go.
        SetPortLostHandler({});
        CloseCom(1);
    }
}

// A line that streams at full speed makes reads that would block (EAGAIN,
// which QSerialPort counts as a ResourceError): the device is still there,
// so the port stays open and keeps being read.
TEST_F(ComServicesTest, BusyLineIsNotALostDevice)
{
    PtyMaster sensor;
    ASSERT_EQ(Open(1, sensor.device()), 0);
    Receiver receiver;
    // As the link does: the callback looks at the queue, takes a frame and drops the rest.
    receiver.onReceive = [](int port) {
        char frame[kFrameSize];
        if (GetInQLen(port) >= kFrameSize)
            ComRd(port, frame, kFrameSize);
        FlushInQ(port);
    };
    Install(1, receiver);
    int reports = 0;
    SetPortLostHandler([&](int, const std::string&) { ++reports; });
    QtMessages qt;

    // Flushes between event processing, as each exchange begins with one: the
    // device is empty when a read notice for it comes next.
    QTimer flushes;
    QObject::connect(&flushes, &QTimer::timeout, [] { FlushInQ(1); });
    // An interval of 0 fires on each pass of the event loop, which puts a flush between nearly any
    // two read notices.
    flushes.start(0);

    int callsInSecondHalf = 0;
    {
        LineFlood flood(sensor.fd(), 2.0);
        // The flood is set to last 2 s: this takes up to the first of them, and the loop below,
        // with 200 rounds of 5 ms, about the second. Both stop early if the port closes.
        ProcessEventsUntil([&] { return !flood.running() || !IsComOpen(1); }, 1.0);
        const int callsBefore = receiver.calls;
        for (int i = 0; i < 200 && flood.running() && IsComOpen(1); ++i) {
            GetInQLen(1);  // blocking reads of the device between event processing
            ProcessEventsFor(0.005);
        }
        callsInSecondHalf = receiver.calls - callsBefore;
        // A real line at 19200 baud with 10 bits a byte would carry about 3840 bytes in 2 s. The
        // pseudo-terminal is not held to that rate, so the limit makes sure the port was truly
        // under load.
        EXPECT_GT(flood.bytesWritten(), 100'000u) << "a flood, not a trickle";
    }
    flushes.stop();
    ProcessEventsFor(0.1);
    EXPECT_TRUE(IsComOpen(1)) << LostReason(1);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(LostReason(1), "");
    EXPECT_GT(callsInSecondHalf, 0) << "reading went on through the flood";
    // The message is put together only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(qt.lines().empty()) << qt.lines().front();

    // Clears what the flood left behind, so that the call awaited below is owed to the new frame.
    FlushInQ(1);
    const int calls = receiver.calls;
    sensor.write(Bytes(kFrameSize));
    EXPECT_TRUE(ProcessEventsUntil([&] { return receiver.calls > calls; }, 2.0)) << "the line is read after the flood";
}

// The device going away between two calls is found by whichever call touches
// it first; none of them reads or clears a port that call has just closed.
TEST_F(ComServicesTest, DeviceGoneBeforeACallClosesThePortWithoutAQtWarning)
{
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"flush of the input queue", [] { FlushInQ(1); }},
        {"flush of the output queue", [] { FlushOutQ(1); }},
        {"queue length", [] { GetInQLen(1); }},
        {"read", [] {
             char buffer[kFrameSize];
             ComRd(1, buffer, kFrameSize);
         }},
        {"write", [] { ComWrt(1, Bytes(kFrameSize).data(), kFrameSize); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        PtyMaster sensor;
        ASSERT_EQ(Open(1, sensor.device()), 0);
        // The read asks for 36 bytes with only 10 there, so this limits how long it can wait for
        // the rest.
        SetComTime(1, 0.2);
        sensor.write(Bytes(10));
        ASSERT_TRUE(ProcessEventsUntil([] { return GetInQLen(1) == 10; }, 2.0));  // taken in: the device is not read again
        int reports = 0;
        SetPortLostHandler([&](int, const std::string&) { ++reports; });
        QtMessages qt;

        sensor.close();
        // The first call is the one to find the loss and close the port; the second meets a port
        // already closed. Together they may produce one report and no Qt warning. Events are
        // processed after them so that a report still queued is counted too.
        call();
        call();
        ProcessEventsFor(0.05);
        EXPECT_TRUE(qt.lines().empty()) << qt.lines().front();
        EXPECT_FALSE(IsComOpen(1));
        // The reason outlives the port: it can still be asked for after the loss has closed it.
        EXPECT_NE(LostReason(1), "");
        EXPECT_EQ(reports, 1);
        SetPortLostHandler({});
    }
}

TEST(PortDirectoryTest, SystemPortsAreNumberedOnFromTheFirstNumberSkippingExcludedDevices)
{
    const std::vector<PortEntry> all = SystemSerialPorts(3);
    // Without a port there is no numbering to check, and all[0] below would not exist.
    if (all.empty())
        GTEST_SKIP() << "this machine has no serial port";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string device = all[i].device();
        // Turns /dev/ttyS0 into ttyS0. A name without a slash stays whole, because npos + 1 wraps
        // to 0.
        const std::string portName = device.substr(device.rfind('/') + 1);
        EXPECT_EQ(all[i].number, 3 + static_cast<int>(i));
        EXPECT_TRUE(all[i].systemPort);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // label begins with the port's name.
        EXPECT_EQ(all[i].label.rfind(portName, 0), 0u) << all[i].label << " for " << device;
    }
    // Leaving out the first device closes the gap instead of keeping its number free: the second
    // of all becomes number 1, the third number 2, in the same order, hence the i + 1 below.
    const std::vector<PortEntry> rest = SystemSerialPorts(1, {all[0].device()});
    ASSERT_EQ(rest.size(), all.size() - 1);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(rest[i].number, 1 + static_cast<int>(i));
        EXPECT_EQ(rest[i].device(), all[i + 1].device());
    }
}

}  // namespace
}  // namespace tarnov::platform
