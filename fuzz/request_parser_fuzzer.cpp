// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's side of the line: a sensor configured with any words (its
// command-line options) cuts a byte stream of anything into requests, in
// pieces of any size, and answers each. Every request it takes begins with
// the sync word and lies in the stream in order; every answer is silence or
// has the shape its command gives it.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "model/frame.h"
#include "sim/request_assembler.h"
#include "sim/sensor_model.h"

namespace tarnov::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

sim::SensorConfig TakeConfig(FuzzInput& input)
{
    sim::SensorConfig c;
    for (std::uint16_t* word : {&c.ccdtype, &c.ccdmaxpixel, &c.ccdresolution, &c.pcbtype, &c.ccdvirtpixel,
                                &c.ccdsubpixel, &c.ccdpixB, &c.ccdpixE, &c.softversion, &c.hwtype, &c.adcmax})
        *word = input.Word();
    return c;
}

void RequireWellFormed(const Bytes& answer, std::uint16_t command)
{
    switch (answer.size()) {
    case 0: return;
    case kFrameSize:
        Require(FrameSync(answer) == kReplySync, "a reply frame carries the reply sync word");
        Require(FrameCommand(answer) == command, "a reply frame echoes its command");
        return;
    case kFirmwareTextSize: Require(command == cmd::FirmwareText, "72 bytes answer only the firmware request"); return;
    case kData64Bytes: Require(command == cmd::Data64, "128 bytes answer only the 64-word block request"); return;
    case kData256Bytes:
        Require(command == cmd::Data256OrReset, "512 bytes answer only the 256-word block request");
        return;
    default: Require(false, "an answer is silence, a frame, the firmware text or a data block");
    }
}

// Finds each request in the stream after the one before it.
class StreamCheck {
public:
    explicit StreamCheck(std::span<const std::uint8_t> stream) : stream_(stream) {}

    void Taken(const Frame& request)
    {
        Require(FrameSync(request) == kRequestSync, "a request begins with 00 55");
        const auto from = stream_.begin() + static_cast<std::ptrdiff_t>(next_);
        const auto found = std::search(from, stream_.end(), request.begin(), request.end());
        Require(found != stream_.end(), "a request is made of the stream's bytes, in order");
        next_ = static_cast<std::size_t>(found - stream_.begin()) + kFrameSize;
    }

private:
    std::span<const std::uint8_t> stream_;
    std::size_t next_ = 0;
};

}  // namespace
}  // namespace tarnov::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarnov;
    fuzz::FuzzInput input(data, size);
    sim::SensorModel model(fuzz::TakeConfig(input));
    const std::span<const std::uint8_t> stream = input.Rest();

    if (stream.size() >= static_cast<std::size_t>(kFrameSize)) {
        const auto raw = stream.first<kFrameSize>();
        const fuzz::Bytes answer = sim::SensorModel(model.config()).Answer(raw);
        fuzz::Require(FrameSync(raw) == kRequestSync || answer.empty(), "without the sync word nothing is answered");
    }

    sim::RequestAssembler assembler;
    fuzz::StreamCheck check(stream);
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t piece = std::min<std::size_t>(stream[at] % 48 + 1, stream.size() - at);
        assembler.Append(stream.subspan(at, piece));
        at += piece;
        while (const std::optional<Frame> request = assembler.Next()) {
            check.Taken(*request);
            fuzz::RequireWellFormed(model.Answer(*request), FrameCommand(*request));
        }
    }
    return 0;
}
