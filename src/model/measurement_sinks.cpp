// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/measurement_sinks.h"

#include <algorithm>

namespace tarnov {

// Keeps at most one sink per owner, whose address is only a key to compare and is not
// dereferenced.
void MeasurementSinks::Add(const void* owner, Sink sink)
{
    for (auto& [who, given] : sinks_)
        if (who == owner) {
            // Replaced in place, so the owner keeps its turn; after a Remove, a new Add would put
            // it last.
            given = std::move(sink);
            return;
        }
    sinks_.emplace_back(owner, std::move(sink));
}

void MeasurementSinks::Remove(const void* owner)
{
    std::erase_if(sinks_, [owner](const auto& entry) { return entry.first == owner; });
}

void MeasurementSinks::Give(const MeasurementValues& m) const
{
    for (const auto& [owner, sink] : sinks_)
        sink(m);
}

}  // namespace tarnov
