// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor's side of the protocol, as a pure model: the bytes of one
// request in, the bytes of the answer out. No I/O, no threads, no Qt.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/frame.h"
#include "model/parameter_set.h"
#include "sim/ccd_model.h"
#include "sim/sensor_config.h"

namespace tarnov::sim {

// The parameter set a new simulated sensor holds in RAM and EEPROM.
Packet DefaultParameterPacket(const SensorConfig& config);

// Boards 0 and 100 read their video line in four 64-word blocks; the others
// in one 256-word block, whose request shares command 11 with the reset.
bool ReadsLineInQuarters(std::uint16_t pcbtype);

// The sensor evaluates every measurement with the parameter set in its RAM:
// the words of a measurement request are ignored (video mode sends the
// previous reply's words in them).
//
// Command 11 is the reset of the analog maximum and minimum, except on a
// board that reads its line in one block (not 0, not 100): there a request
// whose sixteen words are all zero is the 256-word block read.
class SensorModel {
public:
    explicit SensorModel(SensorConfig config = {});

    // The answer to one complete 36-byte request; empty when the sensor
    // does not answer that request.
    std::vector<std::uint8_t> Answer(std::span<const std::uint8_t, kFrameSize> request);

    const SensorConfig& config() const { return config_; }
    const Packet& ram() const { return ram_; }
    const Packet& eeprom() const { return eeprom_; }
    void setRam(const Packet& words) { ram_ = words; }
    void setEeprom(const Packet& words) { eeprom_ = words; }

    const CcdModel& ccd() const { return ccd_; }
    bool calibrating() const { return calibrating_; }

private:
    std::vector<std::uint8_t> FirmwareText() const;
    Packet HardwareWords() const;
    std::vector<std::uint8_t> Teach();
    std::vector<std::uint8_t> Data64(const Packet& words) const;
    std::vector<std::uint8_t> Data256OrReset(const Packet& words);
    std::vector<std::uint8_t> Calibration(const Packet& words);

    SensorConfig config_;
    Packet ram_;
    Packet eeprom_;
    CcdModel ccd_;
    bool calibrating_ = false;
};

}  // namespace tarnov::sim
