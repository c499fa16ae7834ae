// SPDX-License-Identifier: GPL-3.0-or-later
// Reply frames as the program takes them in, each 36 bytes of anything: a
// hardware description, a parameter set (GET) and then measurements, which
// drive the bar graph and the strip chart.
#include <string>

#include "display/bar_graph_layout.h"
#include "display/strip_sample.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/utf8.h"
#include "model/frame.h"
#include "model/measurement_values.h"
#include "model/parameter_ranges.h"
#include "model/parameter_set.h"
#include "model/sensor_description.h"
#include "model/sensor_text.h"
#include "model/sensor_type_table.h"

namespace tarnov::fuzz {
namespace {

// Plays one input as a session with a sensor and aborts at the first broken invariant. The
// hardware reply comes first, because its pixel counts bound the correction of the parameter set
// and the axes of both displays. The corrected set then supplies the modes and tolerance for the
// measurements, and it and the strip history carry over from each measurement to the next.
bool IsKnownPixelCount(std::uint16_t count)
{
    switch (count) {
    case 512: case 768: case 1024: case 1280: case 1536: case 2048: return true;
    default: return false;
    }
}

void RequireShowable(const std::string& cp1252)
{
    Require(DecodeUtf8(Cp1252ToUtf8(cp1252)).has_value(), "a sensor type text converts to valid UTF-8");
}

// The words are stored whatever the echo says; only echo 10 goes on to the
// derived values and the type table.
void TakeHardwareReply(const Frame& frame, SensorDescription& s)
{
    StoreHardwareWords(frame, s);
    if (FrameCommand(frame) != cmd::Hardware)
        return;
    s.xArray = SensorDescription::EvenlySpaced(PhysicalPixelSpacing(s.ccdmaxpixel));
    s.xArray8 = SensorDescription::EvenlySpaced(VirtualPixelSpacing(s.ccdvirtpixel));
    // Whatever word the frame carried, the count must by now be one of the six listed above.
    Require(IsKnownPixelCount(s.ccdmaxpixel), "an unknown pixel count is replaced");
    Require(s.xArray8[1] >= 1.0, "virtual pixel spacing is at least 1");

    const SensorTypeProfile profile = ProfileForSensor(s);
    ApplyProfileLimits(profile, s);
    if (profile.infoLines) {
        RequireShowable((*profile.infoLines)[0]);
        RequireShowable((*profile.infoLines)[1]);
    }
    if (profile.switchLabels) {
        RequireShowable(profile.switchLabels->on);
        RequireShowable(profile.switchLabels->off);
    }
}

ParameterSet TakeParameterReply(const Frame& frame, const SensorDescription& s)
{
    Packet pp{};
    DecodeWords(frame, PNUM, pp);
    ParameterSet vars;
    CopyPPtoVars(pp, vars);
    CorrectParameterSet(vars, s.ccdvirtpixel);
    ParameterSet again = vars;
    // Correcting a copy again shows whether one correction pushes another value out of its range:
    // the second pass must find nothing left to change.
    CorrectParameterSet(again, s.ccdvirtpixel);
    Require(again == vars, "a corrected parameter set needs no second correction");

    // The corrected set goes back through the frame code, so a word that encoding and decoding
    // treat differently shows up here.
    const Packet sent = CopyVarsToPP(vars, s.softversion);
    Packet decoded{};
    DecodeWords(EncodeFrame(kRequestSync, cmd::SendRam, sent), PNUM, decoded);
    Require(decoded == sent, "a SEND frame decodes to the words it carries");
    return vars;
}

// vars is passed by reference, so whatever CopyMeasurement writes to it also holds for both
// displays and for the next frame.
void TakeMeasurement(const Frame& frame, ParameterSet& vars, const SensorDescription& s, StripHistory& history)
{
    Packet pp{};
    DecodeWords(frame, PNUM, pp);
    MeasurementValues m;
    CopyMeasurement(pp, m, vars);

    const BarGraphLayout layout = LayOutBarGraph(m, vars.eMode, s);
    Require(layout.position <= s.ccdsubpixel, "the bar graph cursor stays on the axis");
    // The lower bound follows the axis: with ccdsubpixel 0 it drops to 0, since demanding 1 would
    // contradict the check above.
    Require(layout.position >= std::min<int>(1, s.ccdsubpixel), "the bar graph cursor is at least 1");
    Require(!layout.redBars.empty(), "the line outside the edges is drawn");

    const StripSample sample = MakeStripSample(m, vars.anaMode, vars.tTol, s.ccdvirtpixel);
    // The highest value the strip chart may show: 255 for a ccdvirtpixel of 256.
    const int last = s.ccdvirtpixel - 1;
    Require(sample.lower >= 1 && sample.zoomBottom >= 1, "strip chart lower values are at least 1");
    Require(sample.upper <= last && sample.zoomTop <= last, "strip chart upper values stay below ccdvirtpixel");
    AppendStripSample(history, sample);
    // The newest value is looked for one place before the end of the history, not in its last
    // element.
    Require(history[history.size() - 2] == sample.value, "the newest strip sample holds the measured value");
}

}  // namespace
}  // namespace tarnov::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarnov;
    fuzz::FuzzInput input(data, size);
    SensorDescription sensor;
    fuzz::TakeHardwareReply(input.NextFrame(), sensor);
    ParameterSet vars = fuzz::TakeParameterReply(input.NextFrame(), sensor);
    StripHistory history{};
    // Each pass takes at least one byte, so the loop ends. A short last frame is padded with
    // zeros: 112 bytes leave 40 after the first two frames and make two measurements, the second
    // from 4 bytes. Up to 72 bytes make none.
    while (!input.empty())
        fuzz::TakeMeasurement(input.NextFrame(), vars, sensor, history);
    return 0;
}
