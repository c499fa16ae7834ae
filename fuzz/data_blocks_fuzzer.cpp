// SPDX-License-Identifier: GPL-3.0-or-later
// The data block reads through the program's own code, with answers of
// anything. An answer that holds the whole block comes from the simulator
// on a real pty (its hook answers the block request with the fuzzer's
// bytes); a shorter one stands for what the receive buffer held when the
// port was lost, so the read takes its words from there at once instead of
// waiting out the time-out. Either way the block's words must land, in
// order, at one place inside the line, and nothing else may change.
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/data_blocks.h"
#include "model/frame.h"
#include "platform/io/com_services.h"
#include "platform/io/timing.h"
#include "sim/pty_server.h"

namespace tarnov::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kLivePort = 1;  // on the simulator's pty
constexpr int kLostPort = 2;  // never opened
constexpr std::size_t kLongestAnswer = kBufferSize + 64;  // more than the receive buffer takes
constexpr std::uint16_t kUntouched = 0x7777;
constexpr std::uint8_t kStaleByte = 0xA5;
constexpr double kPatience = 5.0;  // seconds; only bounds a broken line

sim::PtyServer* sensor = nullptr;

struct BlockRead {
    bool whole = false;  // ReadData256, else ReadData64
    int start = 0;       // may lie outside the line: the read keeps the block inside it
    int flag = 0;
    Bytes answer;

    int words() const { return whole ? kVideoSamples : kData64Bytes / 2; }
    std::size_t bytes() const { return 2 * static_cast<std::size_t>(words()); }
};

BlockRead TakeBlockRead(FuzzInput& input)
{
    BlockRead read;
    const std::uint8_t kind = input.Byte();
    read.whole = (kind & 1) != 0;
    read.flag = kind >> 1 & 1;
    read.start = static_cast<std::int8_t>(input.Byte()) * 2;
    const std::span<const std::uint8_t> answer = input.Take(kLongestAnswer);
    read.answer.assign(answer.begin(), answer.end());
    return read;
}

void Run(LinkState& link, const BlockRead& read, VideoSamples& adcbuf)
{
    if (read.whole)
        ReadData256(link, adcbuf);
    else
        ReadData64(link, read.start, read.flag, adcbuf);
}

// The sensor answers the block request with the fuzzer's bytes. Whatever of
// them the read left waiting is drained, so the next input starts clean.
void ReadOnTheLiveLine(LinkState& link, const BlockRead& read, VideoSamples& adcbuf)
{
    sensor->SetAnswerHook([answer = read.answer](const Frame&, Bytes) { return answer; });
    Run(link, read, adcbuf);  // a new link's port is port 1, kLivePort, open from the start
    const int left = static_cast<int>(read.answer.size()) - std::max(link.nBytesR, 0);
    Require(platform::WaitForInQLen(kLivePort, left, platform::Timer() + kPatience) >= left,
            "the rest of the answer arrives");
    platform::FlushInQ(kLivePort);
}

// The port is gone; an event already waiting wakes the read's first wait.
void ReadOnALostPort(LinkState& link, const BlockRead& read, VideoSamples& adcbuf)
{
    std::copy(read.answer.begin(), read.answer.end(), link.szReadBuf.begin());
    link.line.Open(kLostPort);  // fails: the port has no device
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
    Run(link, read, adcbuf);
}

// adcbuf holds the words from place on, and every other sample is untouched.
bool HoldsBlockAt(const VideoSamples& adcbuf, const std::vector<std::uint16_t>& words, int place)
{
    const auto begin = adcbuf.begin() + place;
    const auto end = begin + static_cast<std::ptrdiff_t>(words.size());
    const auto untouched = [](std::uint16_t w) { return w == kUntouched; };
    return std::equal(begin, end, words.begin()) && std::all_of(adcbuf.begin(), begin, untouched)
           && std::all_of(end, adcbuf.end(), untouched);
}

// The words of the block: the answer's bytes, then what the buffer held.
std::vector<std::uint16_t> BlockWords(const BlockRead& read)
{
    Bytes bytes = read.answer;
    bytes.resize(std::max(bytes.size(), read.bytes()), kStaleByte);
    std::vector<std::uint16_t> words;
    for (int i = 0; i < read.words(); ++i)
        words.push_back(ReadWord(bytes, 2 * static_cast<std::size_t>(i)));
    return words;
}

// On the live line the block must land where the request asked for it.
void CheckLiveRead(const BlockRead& read, const VideoSamples& adcbuf)
{
    const std::vector<Frame> requests = sensor->Requests();
    sensor->ClearRequests();
    Require(requests.size() == 1, "one block request goes out");
    Require(FrameCommand(requests[0]) == (read.whole ? cmd::Data256OrReset : cmd::Data64),
            "the request names the block read");
    const int place = ReadWord(requests[0], 4);
    Require(place + read.words() <= kVideoSamples, "the block asked for lies inside the line");
    Require(HoldsBlockAt(adcbuf, BlockWords(read), place), "the block's words land in order where asked for");
}

// From a lost port the words must land, in order, somewhere inside the line.
void CheckLostRead(const BlockRead& read, const VideoSamples& adcbuf)
{
    const std::vector<std::uint16_t> words = BlockWords(read);
    bool found = false;
    for (int place = 0; place + read.words() <= kVideoSamples && !found; ++place)
        found = HoldsBlockAt(adcbuf, words, place);
    Require(found, "the block's words land in order inside the line, nothing else changes");
}

void CheckRead(const BlockRead& read)
{
    LinkState link;
    link.szReadBuf.fill(kStaleByte);
    VideoSamples adcbuf;
    adcbuf.fill(kUntouched);
    if (read.answer.size() >= read.bytes()) {
        ReadOnTheLiveLine(link, read, adcbuf);
        CheckLiveRead(read, adcbuf);
    } else {
        ReadOnALostPort(link, read, adcbuf);
        CheckLostRead(read, adcbuf);
    }
}

}  // namespace
}  // namespace tarnov::fuzz

// Qt gets arguments of its own, so that it cannot take any of the fuzzer's.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv)
{
    using namespace tarnov;
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication app(qtArgc, qtArgv);
    static sim::PtyServer server(sim::SensorModel{}, sim::LineOptions{19200, true, 0.0});
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        std::abort();
    }
    if (platform::OpenComConfig(fuzz::kLivePort, server.DevicePath(), 19200, platform::kParityNone, 8, 1, 4096,
                                4096)
        != 0) {
        std::fprintf(stderr, "cannot open %s\n", server.DevicePath().c_str());
        std::abort();
    }
    fuzz::sensor = &server;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarnov::fuzz::FuzzInput input(data, size);
    tarnov::fuzz::CheckRead(tarnov::fuzz::TakeBlockRead(input));
    return 0;
}
