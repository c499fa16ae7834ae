// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/strip_sample.h"

#include "platform/analysis/array_shift.h"

namespace tarnov {

// Builds the five strip chart values and the zoom range from one measurement, then appends the
// values to a fixed-size history.
int AnalogTraceValue(const MeasurementValues& m, std::uint16_t anaMode, std::uint16_t ccdvirtpixel)
{
    switch (anaMode) {
    case 0: case 1: case 4: case 7: return m.Mvalue;
    case 2: case 5: return m.anaMax;
    case 3: case 6: return m.anaMin == ccdvirtpixel - 1 ? 1 : m.anaMin;  // a reset minimum shows as 1
    default: return 0;
    }
}

StripSample MakeStripSample(const MeasurementValues& m, std::uint16_t anaMode, std::uint16_t tTol,
                            std::uint16_t ccdvirtpixel)
{
    StripSample s;
    const int tVal = m.tVal;
    const int tol = m.tol;
    const int value = m.Mvalue;
    s.upper = tVal + tol;
    s.lower = tVal - tol;
    s.target = tVal;
    s.value = value;
    s.fifth = AnalogTraceValue(m, anaMode, ccdvirtpixel);

    // The parameter tTol picks the narrow case, while the wide reach uses the reply's tol. With
    // tVal 500 and tTol 10 the zoom is 460 to 540; a value of 560 lifts the top to 610.
    const bool narrow = tTol < 20;
    const int reach = narrow ? 40 : 2 * tol;
    const int margin = narrow ? 50 : 100;
    s.zoomBottom = tVal - reach;
    s.zoomTop = tVal + reach;
    if (value > s.zoomTop)
        s.zoomTop = value + margin;
    if (value < s.zoomBottom)
        s.zoomBottom = value - margin;

    // Limits come last, since the value's margin can push the zoom past the line's ends.
    const int last = ccdvirtpixel - 1;
    if (s.upper > last)
        s.upper = last;
    if (s.lower < 1)
        s.lower = 1;
    if (s.zoomTop > last)
        s.zoomTop = last;
    if (s.zoomBottom < 1)
        s.zoomBottom = 1;
    return s;
}

void AppendStripSample(StripHistory& history, const StripSample& s)
{
    // Moves everything five places towards the start, dropping the oldest sample and freeing the
    // last five.
    platform::Shift(history.data(), static_cast<int>(history.size()), -kStripTraces, history.data());
    double* newest = history.data() + history.size() - kStripTraces;
    newest[0] = s.upper;
    newest[1] = s.lower;
    newest[2] = s.target;
    newest[3] = s.value;
    newest[4] = s.fifth;
}

}  // namespace tarnov
