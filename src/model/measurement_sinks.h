// SPDX-License-Identifier: GPL-3.0-or-later
// Whoever takes each measurement reply the live modes decode (the quality
// statistics, the publisher), each under its owner, called in the order
// they were added. Pure: no Qt.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "model/measurement_values.h"

namespace tarnov {

class MeasurementSinks {
public:
    using Sink = std::function<void(const MeasurementValues&)>;

    // Sets owner's sink, in the place of the one it had.
    void Add(const void* owner, Sink sink);
    // Not from inside a sink: the replies are handed on while the list is walked.
    void Remove(const void* owner);

    // Hands m to every sink.
    void Give(const MeasurementValues& m) const;

private:
    std::vector<std::pair<const void*, Sink>> sinks_;
};

}  // namespace tarnov
