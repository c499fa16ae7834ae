#include "sim/sensor_model.h"

#include <algorithm>
#include <utility>

namespace tarnov::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReplyFrame(std::uint16_t command, const Packet& words)
{
    const Frame frame = EncodeFrame(kReplySync, command, words);
    return Bytes(frame.begin(), frame.end());
}

Packet RequestWords(std::span<const std::uint8_t, kFrameSize> request)
{
    Packet words{};
    DecodeWords(request, PNUM, words);
    return words;
}

// A real sensor acknowledges a SEND with the set it now holds.
Bytes Store(Packet& store, std::uint16_t command, std::span<const std::uint8_t, kFrameSize> request)
{
    store = RequestWords(request);
    return ReplyFrame(command, store);
}

}  // namespace

Packet DefaultParameterPacket(const SensorConfig& config)
{
    const std::uint16_t virt = config.ccdvirtpixel;
    // A window 100 positions in from both ends, and a target inside it,
    // as long as the line is long enough for that.
    const std::uint16_t eEnd = virt > 200 ? static_cast<std::uint16_t>(virt - 100) : virt;
    const std::uint16_t tVal = std::min<std::uint16_t>(800, static_cast<std::uint16_t>(virt / 2));
    const std::uint16_t slope = config.ccdtype == 104 ? SLOPEMULTI_512 : SLOPEMULTI;
    return Packet{
        500,      // power
        0,        // rs232Mode
        400,      // vThd
        0,        // anaMode
        1,        // polarity
        2,        // eMode
        100,      // eBeg
        eEnd,     // eEnd
        tVal,     // tVal
        40,       // tTol
        1,        // opMode
        0,        // eHardware[0]
        slope,    // slope: neutral for this sensor type
        YOFFSET,  // intersect: neutral
        4,        // average
        10,       // deltaTol or trigMode
    };
}

SensorModel::SensorModel(SensorConfig config)
    : config_(std::move(config)),
      ram_(DefaultParameterPacket(config_)),
      eeprom_(ram_)
{
}

std::vector<std::uint8_t> SensorModel::Answer(std::span<const std::uint8_t, kFrameSize> request)
{
    if (FrameSync(request) != kRequestSync)
        return {};
    // One case a command the sensor answers; the others go unanswered.
    const std::uint16_t command = FrameCommand(request);
    switch (command) {
    case cmd::SendRam: return Store(ram_, command, request);
    case cmd::GetRam: return ReplyFrame(command, ram_);
    case cmd::SendEeprom: return Store(eeprom_, command, request);
    case cmd::GetEeprom: return ReplyFrame(command, eeprom_);
    case cmd::LineCheck: return ReplyFrame(command, RequestWords(request));
    case cmd::FirmwareText: return FirmwareText();
    case cmd::Hardware: return ReplyFrame(command, HardwareWords());
    default: return {};
    }
}

// Boards other than 0 send the text one Windows-1252 byte a character.
// Board 0 sends it one character a big-endian word, as the program decodes
// it, so at most 36 characters fit. Both are padded with zeros to 72 bytes.
std::vector<std::uint8_t> SensorModel::FirmwareText() const
{
    Bytes answer(kFirmwareTextSize, 0);
    const std::string& text = config_.firmwareText;
    if (config_.pcbtype != 0) {
        const std::size_t n = std::min<std::size_t>(text.size(), kFirmwareTextSize);
        std::copy_n(text.begin(), n, answer.begin());
        return answer;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), kFirmwareTextSize / 2);
    for (std::size_t i = 0; i < n; ++i)
        WriteWord(answer, 2 * i, static_cast<std::uint8_t>(text[i]));
    return answer;
}

Packet SensorModel::HardwareWords() const
{
    const SensorConfig& c = config_;
    return Packet{
        c.ccdtype,   c.ccdmaxpixel, c.ccdresolution, c.pcbtype, c.ccdvirtpixel, c.ccdsubpixel,
        c.ccdpixB,   c.ccdpixE,     c.softversion,   c.hwtype,  c.adcmax,
    };
}

}  // namespace tarnov::sim
