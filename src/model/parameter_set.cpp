// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameter_set.h"

namespace tarnov {

// Maps the parameter struct to its packet and back by fixed position, so the lists in the two
// functions must keep the same order.
Packet CopyVarsToPP(const ParameterSet& v, std::uint16_t softversion)
{
    return Packet{
        v.power, v.rs232Mode, v.vThd,  v.anaMode,      v.polarity, v.eMode,
        v.eBeg,  v.eEnd,      v.tVal,  v.tTol,         v.opMode,   v.eHardware[0],
        v.slope, v.intersect, v.average,
        softversion < kTrigModeFirmware ? v.deltaTol : v.trigMode,
    };
}

void CopyPPtoVars(const Packet& pp, ParameterSet& v)
{
    v.power = pp[0];
    v.rs232Mode = pp[1];
    v.vThd = pp[2];
    v.anaMode = pp[3];
    v.polarity = pp[4];
    v.eMode = pp[5];
    v.eBeg = pp[6];
    v.eEnd = pp[7];
    v.tVal = pp[8];
    v.tTol = pp[9];
    v.opMode = pp[10];
    v.eHardware[0] = pp[11];
    v.slope = pp[12];
    v.intersect = pp[13];
    v.average = pp[14];
    // Without a firmware number here, both fields take the word; CopyVarsToPP then writes the same
    // word 15 back whichever of them it picks.
    v.deltaTol = pp[15];
    v.trigMode = pp[15];
}

}  // namespace tarnov
