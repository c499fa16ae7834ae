// A pty that nobody answers on: a sensor that is not there.
#pragma once

#include <string>

namespace tarnov::bench {

class SilentLine {
public:
    SilentLine();  // throws std::runtime_error when no pty can be had
    ~SilentLine();
    SilentLine(const SilentLine&) = delete;
    SilentLine& operator=(const SilentLine&) = delete;

    const std::string& device() const { return device_; }

private:
    int master_ = -1;
    std::string device_;
};

}  // namespace tarnov::bench
