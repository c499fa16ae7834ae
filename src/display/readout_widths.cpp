// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/readout_widths.h"

#include <initializer_list>

#include "display/display_context.h"
#include "model/readout_ranges.h"
#include "platform/ui/numeric_readout.h"

namespace tarnov {

// The ranges are worked out from sensor once per call and not followed afterwards, so a changed
// sensor description needs another call.
void SizeMeasurementReadouts(MeasurementReadouts& r, const SensorDescription& sensor)
{
    const ValueRange positions = PositionRange(sensor);
    for (platform::NumericReadout* readout :
         {&r.ledge, &r.redge, &r.mvalue, &r.mvalue2, &r.tol, &r.anaMax, &r.anaMin, &r.object1, &r.object2})
        readout->setValueRange(positions.lowest, positions.highest);
    // umValue is the one readout here in micrometres, so the position range would not fit it.
    const ValueRange micrometres = MicrometreRange(sensor);
    r.umValue.setValueRange(micrometres.lowest, micrometres.highest);
}

}  // namespace tarnov
