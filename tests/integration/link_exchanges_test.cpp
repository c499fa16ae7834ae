// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTimer>

#include "link/exchanges.h"
#include "link/firmware_info.h"
#include "link/port_open.h"
#include "link/receive_path.h"
#include "model/frame.h"
#include "platform/io/timing.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {
namespace {

// Every exchange the same over a serial line and a network serial server.
class LinkExchanges : public ::testing::TestWithParam<sim::Transport> {
protected:
    // The directory has to name the simulated device before port 1 is opened, since the port
    // number alone says nothing about where the sensor is. The sink goes in first, so a text
    // written while opening would be recorded too.
    void SetUp() override
    {
        UsePorts({sensor.device()});
        link.statusSink = [this](const std::string& text) { shown.push_back(text); };
        ASSERT_EQ(OpenLinkPort(link, 1), 0);
    }

    // Runs before the fixture's members are destroyed, so the port is closed while the simulated
    // sensor still exists.
    void TearDown() override
    {
        platform::CloseCom(1);
        platform::SetPortDirectory({});
    }

    // Every answer passes through f first.
    void AlterAnswers(std::function<void(const Frame&, std::vector<std::uint8_t>&)> f)
    {
        // The hook outlives this call, so it keeps its own copy of f. It owns the answer it is
        // given: f edits that copy in place, and the edited bytes are what the hook returns.
        sensor.server().SetAnswerHook([f](const Frame& request, std::vector<std::uint8_t> answer) {
            f(request, answer);
            return answer;
        });
    }

    SimulatedSensor sensor{{}, InstantLine(GetParam())};
    LinkState link;
    std::vector<std::string> shown;
};

// The first two reply bytes are read high byte first: 0x00 0xAA gives 170, and swapped they give
// 0xAA00. The word is stored in pp[0] even when the check then fails.
TEST_P(LinkExchanges, LineCheckAcceptsOnlyTheReplySync00AA)
{
    EXPECT_EQ(CheckComLine(link, Packet{}), 1);
    EXPECT_EQ(link.pp[0], 170);
    EXPECT_EQ(shown.back(), "Echo Check - Line Ok!");

    AlterAnswers([](const Frame&, std::vector<std::uint8_t>& a) { std::swap(a[0], a[1]); });  // 0xAA 0x00
    EXPECT_EQ(CheckComLine(link, Packet{}), 0);
    EXPECT_EQ(link.pp[0], 0xAA00);
    EXPECT_EQ(shown.back(), "read error - not sync byte 0xAA!");
}

// A frame is 36 bytes, so 30 never complete one. Left in the queue, they would be joined by the
// first 6 bytes of the next reply and decoded as a shifted frame.
TEST_P(LinkExchanges, ShortReplyTimesOutAndLeavesNothingBehindForTheNextExchange)
{
    AlterAnswers([](const Frame&, std::vector<std::uint8_t>& a) { a.resize(30); });
    EXPECT_EQ(CheckComLine(link, Packet{}), 0);
    EXPECT_EQ(shown.back(), "Timeout-RS-232...");
    EXPECT_GT(link.tdiff, TIMEOUT);

    sensor.server().SetAnswerHook(nullptr);
    EXPECT_TRUE(RequestParameterSet(link, RAM, Packet{}));
    EXPECT_EQ(link.pp, sensor.ram()) << "the partial bytes were flushed before the request";
}

// The reply limit is the line's setting, and so is the clock it runs on: a
// time-out path runs in a few milliseconds, still on the pty, with the same
// texts, and tdiff reads the line's clock.
TEST_P(LinkExchanges, TheLinesLimitAndClockSetWhenAWaitGivesUp)
{
    // An empty answer puts nothing on the line, so only the limit can end the wait.
    sensor.server().SetAnswerHook([](const Frame&, std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; });
    link.line.replyLimit = 0.04;
    // The origin is captured once, when the lambda is made, so this clock starts near zero. A
    // small tstart therefore shows that the request was stamped with this clock.
    link.line.clock = [origin = platform::Timer()] { return platform::Timer() - origin; };
    EXPECT_FALSE(RequestParameterSet(link, RAM, Packet{}));
    EXPECT_EQ(link.szStatus, "Timeout-RS-232...");
    EXPECT_GT(link.tdiff, 0.04);
    EXPECT_LT(link.tstart, 1.0) << "the request's time on the line's clock";
    EXPECT_FALSE(link.line.ReplyDue());
}

TEST_P(LinkExchanges, FortyBytesAtOnceDecodeTheFirst36AndDiscardTheRest)
{
    // The answer grows from 36 to 40 bytes in one write. The four extra bytes must neither disturb
    // the decoded set nor stay in the input queue.
    AlterAnswers([](const Frame&, std::vector<std::uint8_t>& a) { a.insert(a.end(), {1, 2, 3, 4}); });
    EXPECT_TRUE(RequestParameterSet(link, EEPROM, Packet{}));
    EXPECT_EQ(link.pp, sensor.eeprom());
    EXPECT_EQ(platform::GetInQLen(link.line.com()), 0);
    EXPECT_EQ(link.order, 4);
    EXPECT_EQ(link.szStatus, "Parameter-frame received! - Line Ok!");
}

TEST_P(LinkExchanges, GetRequestCarriesTheGivenSetAndTakesAnyReplyFrame)
{
    Packet request{};
    request[3] = 0xBEEF;
    // Overwrites the four bytes ahead of the parameter words. The set is still accepted, so a
    // reply's header is not compared with the request.
    AlterAnswers([](const Frame&, std::vector<std::uint8_t>& a) { a[0] = a[1] = a[2] = a[3] = 0x77; });
    EXPECT_TRUE(RequestParameterSet(link, RAM, request));
    const Frame sent = sensor.requests().back();
    EXPECT_EQ(FrameCommand(sent), 2);
    // The words follow a four-byte header, two bytes each, so word 3 starts at byte 10.
    EXPECT_EQ(ReadWord(sent, 4 + 2 * 3), 0xBEEF);
    EXPECT_EQ(link.pp, sensor.ram());
    // The sink last saw the waiting text, although the request succeeded: the success text is set
    // in szStatus without passing through the sink.
    EXPECT_EQ(shown.back(), "Waiting for parameter-frame ...");
}

TEST_P(LinkExchanges, SendDoesNotWaitButItsAnswerStillLandsInThePacket)
{
    Packet words{};
    words[0] = 999;
    // Cleared before sending, so that a 1 seen later can only come from an answer that arrived
    // afterwards.
    link.rx_flag = 0;
    SendParameterSet(link, EEPROM, words);
    EXPECT_EQ(shown.back(), "Line Ok!");
    EXPECT_EQ(link.order, 3);
    // Sending returns at once, and the receive callback needs events to be processed before it can
    // decode the answer into pp.
    ASSERT_TRUE(ProcessEventsUntil([&] { return link.rx_flag == 1; }));
    EXPECT_EQ(link.pp[0], 999);
    EXPECT_EQ(sensor.eeprom()[0], 999);
}

TEST_P(LinkExchanges, FirmwareTextIsReadWithoutProcessingEventsAndTheCallbackComesBack)
{
    bool eventRan = false;
    // Due at once, so the first pass of event processing would run it and set the flag.
    QTimer::singleShot(0, [&] { eventRan = true; });
    EXPECT_EQ(GetVERSIONInfo(link, 100), 72);
    EXPECT_FALSE(eventRan) << "the firmware wait must not run other callbacks";
    EXPECT_EQ(link.szStatus, sim::SensorConfig{}.firmwareText);
    EXPECT_EQ(link.rx_flag, 0);
    EXPECT_EQ(CheckComLine(link, Packet{}), 1) << "the receive callback is installed again";
}

TEST_P(LinkExchanges, FirmwareAnswersOfTheWrongLengthDecodeNothing)
{
    struct Case {
        std::size_t bytes;
        int result;
        std::string status;
    };
    // The full text is 72 bytes. With 60 the read gives up and reports a timeout; with 80 the
    // status keeps its earlier text. Both return the number of bytes received and leave the queue
    // empty.
    for (const Case& c : {Case{60, 60, "Timeout - reading firmware info!"}, Case{80, 80, "before"}}) {
        AlterAnswers([&](const Frame&, std::vector<std::uint8_t>& a) { a.resize(c.bytes, 'x'); });
        link.szStatus = "before";
        EXPECT_EQ(GetVERSIONInfo(link, 100), c.result) << c.bytes;
        EXPECT_EQ(link.szStatus, c.status) << c.bytes;
        EXPECT_EQ(platform::GetInQLen(link.line.com()), 0) << c.bytes;
    }
}

TEST_P(LinkExchanges, HardwareRequestCarriesThePacketAsItStands)
{
    // The request takes no packet argument; it sends whatever pp holds, so this word must turn up
    // right after the header.
    link.pp[0] = 170;
    EXPECT_TRUE(RequestHardwareDescription(link));
    EXPECT_EQ(ReadWord(sensor.requests().back(), 4), 170);
    EXPECT_EQ(FrameCommand(link.szReadBuf), cmd::Hardware);

    AlterAnswers([](const Frame&, std::vector<std::uint8_t>& a) { a.clear(); });
    EXPECT_FALSE(RequestHardwareDescription(link));
    EXPECT_EQ(link.szStatus, "Timeout-RS-232...");
}

// The line fails while a reply is due: a sensor (or a server that took the
// connection) that never answers waits out the limit and keeps the port; a
// line that goes away (a pulled adapter, a server that closes the
// connection) ends the wait at once and says so.
TEST_P(LinkExchanges, ALineThatFailsWhileAReplyIsDueEndsTheWaitWithWhatHappened)
{
    const bool tcp = GetParam() == sim::Transport::Tcp;
    const std::string gone = tcp ? "the server closed the connection" : "the device hung up";
    struct Case {
        const char* name;
        sim::Faults faults;
        double limit;  // the line's reply limit
        bool lost;
    };
    sim::Faults silent;
    silent.silentAfter = 0;
    sim::Faults vanishing;
    vanishing.vanishAfter = 0;
    const Case cases[] = {
        {"never answers", silent, 0.2, false},
        {"goes away", vanishing, 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens port 1 again on its own sensor, so the command list checked below starts
        // empty.
        SimulatedSensor failing({}, InstantLine(GetParam()));
        UsePorts({failing.device()});
        LinkState line;
        ASSERT_EQ(OpenLinkPort(line, 1), 0);
        line.line.replyLimit = c.limit;
        int reports = 0;
        platform::SetPortLostHandler([&reports](int, const std::string&) { ++reports; });
        // Set only after the port is open, because with a count of 0 the fault applies from the
        // first request.
        failing.server().SetFaults(c.faults);

        EXPECT_FALSE(RequestParameterSet(line, RAM, Packet{}));
        EXPECT_EQ(failing.commands(), (std::vector<std::uint16_t>{2})) << "the request reached the line";
        EXPECT_EQ(platform::IsComOpen(1), !c.lost);
        if (c.lost) {
            EXPECT_EQ(line.szStatus, "Port 1 (" + failing.device() + ") lost: " + gone + " - pick a port to go on");
            EXPECT_LT(line.tdiff, c.limit) << "ended on the loss, not on the limit";
        } else {
            EXPECT_EQ(line.szStatus, "Timeout-RS-232...");
            EXPECT_GT(line.tdiff, c.limit);
        }
        EXPECT_FALSE(line.line.ReplyDue());
        // The loss handler may run only once events are processed, so a lost line is given up to 3
        // seconds; the silent one gets no extra time.
        ProcessEventsUntil([&reports] { return reports > 0; }, c.lost ? 3.0 : 0.0);
        EXPECT_EQ(reports, c.lost ? 1 : 0) << "a loss is reported once";
        // The handler refers to this pass's counter and must be gone before the counter is.
        platform::SetPortLostHandler(nullptr);
        platform::CloseCom(1);
    }
}

// Runs each parameterized test above twice, once per transport; the error code test below needs no
// line and runs once.
INSTANTIATE_TEST_SUITE_P(BothLines, LinkExchanges,
                         ::testing::Values(sim::Transport::Pty, sim::Transport::Tcp), TransportName);

TEST(PortOpen, ErrorCodesHaveTheirMessages)
{
    const std::vector<std::pair<int, std::string>> table{
        {-1, "Unknown system error"}, {-2, "Invalid port number"}, {-3, "Port is not open"},
        {-4, "Unknown I/0 error"},    {-5, "RS-232 error!"},       {-6, "No serial port found"},
        {-7, "Cannot open port"},     {-13, "Invalid parameter"},  {-99, "Timeout"},
        {-100, "RS-232 error!"}};
    for (const auto& [code, message] : table)
        EXPECT_EQ(OpenErrorMessage(code), message) << code;
}

}  // namespace
}  // namespace tarnov::testing
