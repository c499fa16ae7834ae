// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/bar_graph_layout.h"

namespace tarnov {
namespace {

// Turns one measurement into positions and spans without drawing anything. The evaluation mode
// selects the display position, which is limited to the sensor's range before the width mode
// centres its bands on it. Red bars and the tolerance verdict use the unlimited values.
int Limited(int p, const SensorDescription& s)
{
    if (p < s.pixB)
        p = s.pixB;
    if (p > s.pixE)
        p = s.pixE;
    if (p < 1)
        p = 1;
    if (p > s.ccdsubpixel)
        p = s.ccdsubpixel;
    return p;
}

std::vector<Span> RedBars(const MeasurementValues& m, const SensorDescription& s)
{
    // With one edge, Ledge holds it, and mvstart against mvend tells which side turns red.
    if (m.edcnt == 1)
        return {m.mvstart < m.mvend ? Span{m.Ledge, s.pixE} : Span{1, m.Ledge}};
    return {Span{1, m.Ledge}, Span{m.Redge, s.pixE}};
}

std::vector<Span> Bands(const MeasurementValues& m, std::uint16_t eMode, int position)
{
    const int tVal = m.tVal;
    const int tol = m.tol;
    if (eMode != 2)
        return {Span{tVal - tol, tVal + tol}};
    if (m.edcnt == 0)
        return {};
    // The width mode: one band around each edge of an object of the target width.
    const int h = tVal / 2;
    // Position 500, tVal 200 and tol 20 give h 100 and t 10: bands 390 to 410 and 590 to 610.
    const int t = tol / 2;
    return {Span{position - h - t, position - h + t}, Span{position + h - t, position + h + t}};
}

}  // namespace

int DisplayPosition(const MeasurementValues& m, std::uint16_t eMode)
{
    switch (eMode) {
    case 0: return m.Ledge;
    case 1: return m.Redge;
    default: return m.Ledge == 0 || m.Redge == 0 ? 1 : (m.Ledge + m.Redge) / 2;
    }
}

BarGraphLayout LayOutBarGraph(const MeasurementValues& m, std::uint16_t eMode, const SensorDescription& s)
{
    BarGraphLayout layout;
    layout.position = Limited(DisplayPosition(m, eMode), s);
    const int value = m.Mvalue;
    layout.inTolerance = value <= m.tVal + m.tol && value >= m.tVal - m.tol;
    layout.redBars = RedBars(m, s);
    layout.bands = Bands(m, eMode, layout.position);
    return layout;
}

}  // namespace tarnov
