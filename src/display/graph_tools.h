// SPDX-License-Identifier: GPL-3.0-or-later
// The reading aids of the two graphs: a crosshair readout on the bar graph
// and the video graph, the two-point distance and the x-axis zoom of the
// video graph, and the button that shows its whole line again. They show
// and zoom only; what the live modes draw is theirs.
#pragma once

class QAbstractButton;
class QLabel;

namespace tarnov {

namespace platform {
class CursorGraph;
}

// On the bar graph and the video graph; fullRange shows the whole video line
// again, and the hint says so while freeze holds the graphs.
void InstallGraphTools(platform::CursorGraph& bar, platform::CursorGraph& video, QAbstractButton& fullRange,
                       QAbstractButton& freeze, QLabel& hint);

}  // namespace tarnov
