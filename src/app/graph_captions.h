// SPDX-License-Identifier: GPL-3.0-or-later
// What the pictures of the graphs say: a title, the time, and what each
// colour stands for.
#pragma once

#include "platform/graph/graph_picture.h"

namespace tarnov {

struct Program;

enum class ExportedGraph { BarGraph, VideoGraph, StripChart };

// The caption for a picture of graph taken now.
GraphCaption CaptionOf(Program& p, ExportedGraph graph);

// A caption with title and legend, taken now by this program.
GraphCaption CaptionNow(const QString& title, std::vector<LegendEntry> legend);

}  // namespace tarnov
