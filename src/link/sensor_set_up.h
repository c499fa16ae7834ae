// SPDX-License-Identifier: GPL-3.0-or-later
// The port set-up's exchanges, as the GUI makes them when a port is picked
// and tarnovctl before its commands: the line check (5), then, each after a
// pause of 0.1 s, the hardware description (10), the parameter set from RAM
// (2) and the firmware text (7). A caller says which of the last two it
// needs and what each outcome means to it: the texts around them are its own.
#pragma once

#include <functional>
#include <optional>

#include "link/link_state.h"
#include "model/sensor_description.h"
#include "model/sensor_type_table.h"

namespace tarnov {

// The pause before each exchange after the line check, seconds.
inline constexpr double kSetUpPause = 0.1;

struct SetUpSteps {
    // The words the line check and the GET carry, as the sensor stands described.
    std::function<Packet()> request;
    // Whether a reply to the hardware request came, and its sensor type's
    // row when it was the hardware description (echo 10; the sensor
    // description is then filled). True to go on.
    std::function<bool(bool came, const std::optional<SensorTypeProfile>& profile)> hardware;
    // When given, the GET from RAM is made: whether its reply came (its words
    // then in pp). True to go on.
    std::function<bool(bool came)> parameterSet;
    // When given, the firmware text is read: the bytes that came (72 when
    // whole; the text then in szStatus and firmwareText).
    std::function<void(int waiting)> firmware;
};

// Runs the set-up on the open port of link. False when the line check gave
// no good answer (its text in szStatus) or a step said stop.
bool RunSensorSetUp(LinkState& link, SensorDescription& sensor, const SetUpSteps& steps);

// The pause the set-up makes before each exchange after the line check.
void SetUpPause();

}  // namespace tarnov
