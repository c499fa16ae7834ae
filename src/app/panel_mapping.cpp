// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_mapping.h"

#include "app/contexts.h"
#include "app/program.h"
#include "display/bar_graph.h"
#include "display/graph_descriptions.h"
#include "display/video_curve.h"
#include "model/parameter_ranges.h"
#include "platform/ui/ring.h"

namespace tarnov {

using platform::GetRingValue;
using platform::SetRingValue;

namespace {

// Carries the parameters between the controls of both panels and p.params. PanelParameterSet
// builds a new set from what is shown, and GetPanelValues stores it; SetPanelValues goes the other
// way, correcting the stored set first, then writing the controls and redrawing. Slope and offset
// are shown as floats but kept as words, so both directions convert them, the slope with a
// multiplier that depends on the sensor type. A parameter added to one direction needs its
// counterpart in the other.
std::uint16_t RingWord(const QComboBox* ring)
{
    return static_cast<std::uint16_t>(GetRingValue(ring));
}

}  // namespace

ParameterSet PanelParameterSet(const Program& p)
{
    const auto& m = p.panel->ui;
    ParameterSet v;
    v.power = m.NUMPower->word();
    v.rs232Mode = RingWord(m.RINGRs232Mode);
    v.vThd = m.NUMVideoThreshold->word();
    v.anaMode = RingWord(m.RINGAnaMode);
    v.polarity = RingWord(m.RINGPolarity);
    v.eMode = RingWord(m.RINGEvalMode);
    v.eBeg = m.NEDITEdgeLeft->word();
    v.eEnd = m.NEDITEdgeRight->word();
    v.tVal = m.NUMTargetValue->word();
    v.tTol = m.NEDITTolerance->word();
    // Only element 0 has a control; the rest of eHardware stays as a new ParameterSet has it.
    v.eHardware[0] = RingWord(m.DROPHardwareMode);
    v.average = m.NUMAverage->word();
    v.opMode = static_cast<std::uint16_t>(m.SWITCHOpMode->value());
    v.deltaTol = m.NUMDeltaTol->word();
    v.trigMode = RingWord(m.RINGTrigMode);

    const auto& pop = p.popup->ui;
    const float shownSlope = pop.NUMCalSlope->floatValue();
    const float shownOffset = pop.NUMCalOffset->floatValue();
    // The multiplier must be the one SetPanelValues shows the slope with, or a slope shown and
    // read back would come out as another word.
    v.slope = SlopeWord(shownSlope, SlopeMultiplier(p.sensor.ccdtype));
    v.intersect = IntersectWord(shownOffset);
    return v;
}

void GetPanelValues(Program& p)
{
    // Replaces the whole set, so a field that PanelParameterSet does not fill loses its earlier
    // value here.
    p.params = PanelParameterSet(p);
}

void SetPanelValues(Program& p)
{
    // A reference: the correction changes p.params itself, so the stored set and the shown one
    // agree afterwards.
    auto& v = p.params;
    CorrectParameterSet(v, p.sensor.ccdvirtpixel);

    auto& m = p.main();
    m.NUMPower->setWord(v.power);
    SetRingValue(m.RINGRs232Mode, v.rs232Mode);
    m.NUMVideoThreshold->setWord(v.vThd);
    SetRingValue(m.RINGAnaMode, v.anaMode);
    SetRingValue(m.RINGPolarity, v.polarity);
    SetRingValue(m.RINGEvalMode, v.eMode);
    m.NEDITEdgeLeft->setWord(v.eBeg);
    m.NEDITEdgeRight->setWord(v.eEnd);
    m.NUMTargetValue->setWord(v.tVal);
    m.NEDITTolerance->setWord(v.tTol);
    // The tolerance is shown twice; this readout has to be set along with the field above.
    m.NUMTolReadout->setValue(v.tTol);
    SetRingValue(m.DROPHardwareMode, v.eHardware[0]);
    m.NUMAverage->setWord(v.average);
    m.SWITCHOpMode->setValue(v.opMode);
    m.NUMDeltaTol->setWord(v.deltaTol);
    SetRingValue(m.RINGTrigMode, v.trigMode);
    const int multiplier = SlopeMultiplier(p.sensor.ccdtype);
    // The maximum comes before the value because a spin box cuts a new value to the maximum it has
    // at that moment, which may still belong to another sensor type.
    p.pop().NUMCalSlope->setMaximum(LargestShownSlope(multiplier));  // a larger slope would wrap its word
    p.pop().NUMCalSlope->setFloatValue(ShownSlope(v.slope, multiplier));
    p.pop().NUMCalOffset->setFloatValue(ShownOffset(v.intersect));

    // Filled ahead of the plotting below, so that nothing is drawn with the threshold of the
    // previous set.
    p.video.thdArray.fill(v.vThd);
    DrawParameterMarks(*m.GRAPHBar, v, p.sensor.ccdvirtpixel);
    DisplayContext display = DisplayOf(p);
    PlotVIDEOCurve(display, p.video.adcbuf, p.sensor.xArray8);
    DescribeGraphs(display);
}

void ApplyHardwareModeRule(Program& p)
{
    const auto mode = RingWord(p.main().DROPHardwareMode);
    // Judged by what the ring shows and not by p.params, so the ring must be set before the rule
    // is applied. Modes 1 and 3 dim the field; 0 or 2, for example, enable it again.
    p.main().NEDITTolerance->setEnabled(mode != 1 && mode != 3);
}

}  // namespace tarnov
