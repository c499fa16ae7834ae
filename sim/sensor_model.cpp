// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sensor_model.h"

#include <algorithm>
#include <utility>

#include "sim/ccd_line.h"

namespace tarnov::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Words of the parameter set that the sensor itself changes.
constexpr std::size_t kTValWord = 8;
constexpr std::size_t kSlopeWord = 12;
constexpr std::size_t kIntersectWord = 13;

// A data block: the samples as big-endian words, without a frame.
Bytes Block(std::span<const std::uint16_t> samples)
{
    Bytes block(2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        WriteWord(block, 2 * i, samples[i]);
    return block;
}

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
    // A window 100 positions in from both ends, as long as the line is long
    // enough for that; the target is the simulated object's average width,
    // and the threshold lies halfway between object and background.
    const std::uint16_t eEnd = virt > 200 ? static_cast<std::uint16_t>(virt - 100) : virt;
    const std::uint16_t tVal = NominalObjectWidth(virt);
    const std::uint16_t vThd = NominalThreshold(config.adcmax);
    const std::uint16_t slope = config.ccdtype == 104 ? SLOPEMULTI_512 : SLOPEMULTI;
    return Packet{
        500,      // power
        0,        // rs232Mode
        vThd,     // vThd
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
      eeprom_(ram_),
      ccd_(config_, ram_)
{
}

bool ReadsLineInQuarters(std::uint16_t pcbtype)
{
    return pcbtype == 0 || pcbtype == 100;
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
    case cmd::Teach: return Teach();
    case cmd::FirmwareText: return FirmwareText();
    case cmd::Measurement: return ReplyFrame(command, ccd_.Measure(ram_));
    case cmd::Data64: return Data64(RequestWords(request));
    case cmd::Hardware: return ReplyFrame(command, HardwareWords());
    case cmd::Data256OrReset: return Data256OrReset(RequestWords(request));
    case cmd::Calibration: return Calibration(RequestWords(request));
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

// The new target value is what the sensor measures at this moment.
std::vector<std::uint8_t> SensorModel::Teach()
{
    ram_[kTValWord] = ccd_.CurrentMvalue(ram_);
    return ReplyFrame(cmd::Teach, ram_);
}

// Word 0 is the first sample, 0 to 192; word 1, the last-quarter flag,
// changes nothing here: the line stays captured until the next measurement.
std::vector<std::uint8_t> SensorModel::Data64(const Packet& words) const
{
    constexpr std::size_t kQuarter = kData64Bytes / 2;
    const std::size_t start = words[0];
    if (start + kQuarter > static_cast<std::size_t>(kVideoSamples))
        return {};
    return Block(std::span(ccd_.capturedLine()).subspan(start, kQuarter));
}

// Which of the two a command 11 is: see the rule in sensor_model.h.
std::vector<std::uint8_t> SensorModel::Data256OrReset(const Packet& words)
{
    const bool allZero = std::all_of(words.begin(), words.end(), [](std::uint16_t w) { return w == 0; });
    if (!ReadsLineInQuarters(config_.pcbtype) && allZero)
        return Block(ccd_.capturedLine());
    ccd_.ResetAnalogLimits();
    return ReplyFrame(cmd::Data256OrReset, ram_);
}

// Word 0 is the sub-function: 1 start, 2 store slope and intercept (words
// 1 and 2) in RAM, 0 end. Each answer reports RAM's slope and intercept.
std::vector<std::uint8_t> SensorModel::Calibration(const Packet& words)
{
    switch (words[0]) {
    case 0:
        calibrating_ = false;
        ccd_.ShowCalibrationObjects(false);
        break;
    case 1:
        calibrating_ = true;
        ccd_.ShowCalibrationObjects(config_.calibrationObjects);
        break;
    case 2:
        ram_[kSlopeWord] = words[1];
        ram_[kIntersectWord] = words[2];
        break;
    default: return {};
    }
    return ReplyFrame(cmd::Calibration, Packet{ram_[kSlopeWord], ram_[kIntersectWord]});
}

}  // namespace tarnov::sim
