// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/staleness.h"

#include <QAbstractButton>
#include <QObject>

#include <algorithm>

#include "display/display_context.h"
#include "display/graph_descriptions.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/strip_chart.h"
#include "platform/ui/numeric_readout.h"

namespace tarnov {
namespace {

QString StaleText()
{
    return QObject::tr("Stale: no reply from the sensor");
}

// A graph that shows nothing of the sensor yet has nothing that could go stale.
void MarkGraph(platform::QueuedPlot& graph, bool showsData)
{
    if (showsData)
        graph.setStaleText(StaleText());
}

bool HasVideoLine(const VideoLine& video)
{
    return std::any_of(video.adcbuf.begin(), video.adcbuf.end(), [](std::uint16_t v) { return v != 0; });
}

bool HasStripSample(const StripHistory& history)
{
    return std::any_of(history.begin(), history.end(), [](double v) { return v != 0.0; });
}

}  // namespace

void MarkStale(DisplayContext& d)
{
    MeasurementReadouts& r = d.readouts;
    for (platform::NumericReadout* readout : {&r.umValue, &r.ledge, &r.redge, &r.mvalue, &r.mvalue2, &r.tol,
                                              &r.anaMax, &r.anaMin})
        readout->setStale(true);
    // An object's readout follows the live value only while its step is chosen.
    if (r.step1.isChecked())
        r.object1.setStale(true);
    if (r.step2.isChecked())
        r.object2.setStale(true);
    MarkGraph(d.bar, r.mvalue.hasValue());
    MarkGraph(d.strip, HasStripSample(d.arrayNORM));
    MarkGraph(d.videoGraph, HasVideoLine(d.video));
    DescribeGraphs(d);
}

void MarkCurrent(DisplayContext& d)
{
    for (platform::NumericReadout* object : {&d.readouts.object1, &d.readouts.object2})
        if (object->isStale() && object->hasValue())
            object->setStale(false);  // an accepted value stays; only the live one was in question
    const bool graphsWereStale = d.bar.isStale() || d.strip.isStale() || d.videoGraph.isStale();
    if (!graphsWereStale)
        return;
    d.bar.setStaleText({});
    d.strip.setStaleText({});
    d.videoGraph.setStaleText({});
    DescribeGraphs(d);
}

}  // namespace tarnov
