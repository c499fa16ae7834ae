// SPDX-License-Identifier: GPL-3.0-or-later
// The histogram of Mvalue as bars, with the band's lower and upper limit
// drawn in as red lines and the target as a dashed one.
#pragma once

#include <optional>
#include <vector>

#include "model/band_histogram.h"
#include "platform/graph/graph_picture.h"
#include "platform/graph/queued_plot.h"

class QCPBars;
class QCPItemStraightLine;

namespace tarnov {

class HistogramPlot : public platform::QueuedPlot {
    Q_OBJECT
public:
    explicit HistogramPlot(QWidget* parent = nullptr);

    // Shows h against band; nothing before the first reply.
    void Show(const std::optional<BandHistogram>& h, std::optional<Band> band);

    // What each colour stands for, for a picture of the plot.
    static std::vector<LegendEntry> Legend();

private:
    QCPBars* bars_;
    QCPItemStraightLine* lower_;
    QCPItemStraightLine* upper_;
    QCPItemStraightLine* target_;
};

}  // namespace tarnov
