// SPDX-License-Identifier: GPL-3.0-or-later
// tarnovctl's exit status, for scripts.
#pragma once

namespace tarnov::cli {

enum ExitStatus : int {
    kSuccess = 0,
    kSensorFailed = 1,  // the port could not be opened, or the sensor did not answer or answered wrongly
    kWrongUsage = 2,
    kFileFailed = 3,    // a file could not be read or written
    kBrokerFailed = 4,  // the MQTT broker did not take every message published
};

}  // namespace tarnov::cli
