// SPDX-License-Identifier: GPL-3.0-or-later
// What each graph shows, in words, for screen readers: the graphs' accessible
// descriptions, a stale graph's beginning with why it is stale. Renewed
// when the panels are set, when the graphs go stale or current, and while a
// live mode runs at most once a second (live_descriptions), never with every
// reply, which would flood a screen reader with changes.
#pragma once

#include <QString>

#include "model/measurement_values.h"

namespace tarnov {

struct DisplayContext;

QString DescribeBarGraph(const MeasurementValues& m, std::uint16_t eBeg, std::uint16_t eEnd,
                         std::uint16_t ccdvirtpixel);
QString DescribeVideoGraph(const VideoSamples& line, std::uint16_t vThd);
QString DescribeStripChart(const StripHistory& history);

// Gives the three graphs their descriptions as the program stands; a
// description that stays the same is not given again.
void DescribeGraphs(DisplayContext& d);

}  // namespace tarnov
