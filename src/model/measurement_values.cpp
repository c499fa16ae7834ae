// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/measurement_values.h"

namespace tarnov {

// Spreads the words of a decoded measurement reply over named fields, by position alone, so the
// caller must know that pp holds such a reply.
void CopyMeasurement(const Packet& pp, MeasurementValues& m, ParameterSet& vars)
{
    m.Ledge = pp[0];
    m.Redge = pp[1];
    m.Mvalue = pp[2];
    // Word 3 is the low half and word 4 the high half: 0xFFFE and 0xFFFF give -2. Widening to
    // unsigned first keeps the shift out of signed arithmetic.
    m.umValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(pp[3]) | static_cast<std::uint32_t>(pp[4]) << 16);
    m.tVal = pp[5];
    m.tol = pp[6];
    m.edcnt = pp[7];
    m.mvstart = pp[8];
    m.mvend = pp[9];
    m.freevar = pp[10];
    m.anaMax = pp[11];
    m.anaMin = pp[12];
    m.in0 = pp[13];
    vars.tVal = m.tVal;  // the sensor's target replaces the parameter
}

}  // namespace tarnov
