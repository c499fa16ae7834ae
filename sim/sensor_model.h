// The sensor's side of the protocol, as a pure model: the bytes of one
// request in, the bytes of the answer out. No I/O, no threads, no Qt.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/parameter_set.h"
#include "link/frame.h"

namespace tarnov::sim {

// What the simulated sensor reports about itself (the hardware description
// and the firmware text).
struct SensorConfig {
    std::uint16_t ccdtype = 1;
    std::uint16_t ccdmaxpixel = 1024;
    std::uint16_t ccdresolution = 80;
    std::uint16_t pcbtype = 100;
    std::uint16_t ccdvirtpixel = 2048;
    std::uint16_t ccdsubpixel = 2048;
    std::uint16_t ccdpixB = 1;
    std::uint16_t ccdpixE = 1024;
    std::uint16_t softversion = 240;
    std::uint16_t hwtype = 80;
    std::uint16_t adcmax = 1024;
    std::string firmwareText = "TARNOV-SIM firmware 2.40 - simulated line sensor";
};

// The parameter set a new simulated sensor holds in RAM and EEPROM.
Packet DefaultParameterPacket(const SensorConfig& config);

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

private:
    std::vector<std::uint8_t> FirmwareText() const;
    Packet HardwareWords() const;

    SensorConfig config_;
    Packet ram_;
    Packet eeprom_;
};

}  // namespace tarnov::sim
