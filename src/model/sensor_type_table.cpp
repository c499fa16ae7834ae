// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sensor_type_table.h"

namespace tarnov {
namespace {

// Texts are Windows-1252: \xB5 is the micro sign.
const SwitchLabels kGainLabels{"HI-GAIN", "LO-GAIN"};
const SwitchLabels kConverterLabels{"ADC-CNV", "DIG-CMP"};
// The hex escape ends at the m, which is no hex digit. A digit or a letter from a to f placed
// right after \xB5 would be read as part of the escape.
const std::string kPitch25 = "CCD-SENSOR:1024 pixel; 25\xB5m pixel-pitch;";

void Lines(SensorTypeProfile& p, std::string line0, std::string line1)
{
    p.infoLines = std::array<std::string, 2>{std::move(line0), std::move(line1)};
}

void Range(SensorTypeProfile& p, std::uint16_t pixB, std::uint16_t pixE)
{
    p.pixB = pixB;
    p.pixE = pixE;
}

// Starts from an empty profile and fills in what the resolution, hardware type and firmware words
// call for. Labels, ADC maximum and pixel range are set for every sensor of this type.
SensorTypeProfile Type1(const SensorDescription& s)
{
    SensorTypeProfile p;
    if (s.ccdresolution == 30)
        Lines(p, "CCD-SENSOR:1024 pixel; 3.0\xB5m res.;", "optical-lense, 3.0mm working range");
    // Tested after the resolution of 30 and not as its alternative: a sensor with hwtype 80 and
    // ccdresolution 30 ends up with these lines, which replace the earlier ones.
    if (s.hwtype == 80 || s.ccdresolution == 80) {
        Lines(p, "CCD-SENSOR:1024 pixel; 2048 subpixel", "8.0mm working range; 4\xB5m resolution");
        // Set to true or false here, so the profile states a choice either way; outside this
        // branch it stays empty and asks for no change.
        p.trigModeShown = s.softversion >= 240;
        p.dimRs232Mode = true;
    }
    p.switchLabels = kGainLabels;
    p.ymaxadc = s.adcmax == 256 ? 256 : 1024;
    // The range ends at the virtual pixel count the sensor reported, so 2048 virtual pixels give 1
    // to 2048.
    Range(p, 1, s.ccdvirtpixel);
    return p;
}

SensorTypeProfile Type2(const SensorDescription& s)
{
    SensorTypeProfile p;
    // Resolution 750 sets texts and labels but no pixel range, so the description keeps the range
    // it had. An unlisted resolution returns an empty profile, which changes nothing.
    switch (s.ccdresolution) {
    case 750:
        Lines(p, kPitch25, "opt.-lense, 75mm working range");
        p.switchLabels = kGainLabels;
        break;
    case 350:
        Lines(p, kPitch25, "opt.-lense, 35mm working range");
        p.switchLabels = kGainLabels;
        Range(p, 1, 1024);
        break;
    case 250:
        Lines(p, kPitch25, "Working-Range: 25,6mm,  Resolution: 12.5\xB5m (subpixel x2)");
        p.switchLabels = kGainLabels;
        Range(p, 1, 1024);
        break;
    default:
        break;
    }
    return p;
}

SensorTypeProfile Type3()
{
    SensorTypeProfile p;
    Lines(p, "CCD-SENSOR:512 pixel; 25\xB5m pixel-pitch;", "12,8mm working range");
    p.stripAxisToMaxPixel = true;
    p.switchLabels = kGainLabels;
    Range(p, 1, 512);
    return p;
}

SensorTypeProfile Type4()
{
    // No switch labels are set for this type, so the profile leaves them alone.
    SensorTypeProfile p;
    Lines(p, "CCD-SENSOR:512 pixel; 12,5\xB5m pixel-pitch;", "6,4mm working range");
    p.stripAxisToMaxPixel = true;
    Range(p, 1, 512);
    return p;
}

SensorTypeProfile Type101()
{
    SensorTypeProfile p;
    Lines(p, "CCD-SENSOR:256 pixel; 63.5\xB5m pixel-pitch;",
          "Working-Range: 16.25mm, Resolution: 31.75\xB5m (subpixel x2)");
    p.switchLabels = kConverterLabels;
    Range(p, 1, 256);
    return p;
}

SensorTypeProfile Type102(const SensorDescription& s)
{
    SensorTypeProfile p;
    Lines(p, "CCD-SENSOR:768 pixel; 63.5\xB5m pixel-pitch;",
          "Working-Range: 48,8mm, Resolution: 31.75\xB5m (subpixel x2)");
    // Both version tests are exact matches: any firmware other than 220 and 230 gets just the info
    // lines and the pixel range.
    if (s.softversion == 220)
        p.switchLabels = kConverterLabels;
    if (s.softversion == 230) {
        p.dimOpMode = true;
        p.deltaTolRelabel = DeltaTolRelabel{"OFFSET-VALUE", 950, 1000};
    }
    Range(p, 1, 768);
    return p;
}

SensorTypeProfile Type103(const SensorDescription& s)
{
    SensorTypeProfile p;
    Lines(p, "CCD-SENSOR:1180 pixel; 63.5\xB5m pixel-pitch;",
          "Working-Range: 74,9mm,   Resolution: 31.75\xB5m (subpixel x2)");
    p.switchLabels = kConverterLabels;
    // Unlike the fixed ranges of the neighbouring types, the end comes from the reply, so the
    // hardware words must be stored before the profile is built.
    Range(p, 1, s.ccdpixE);
    return p;
}

SensorTypeProfile Type104()
{
    SensorTypeProfile p;
    Lines(p, "CCD-SENSOR:1536 pixel; 63.5\xB5m pixel-pitch;",
          "Working-Range: 97,5mm,   Resolution: 63.5\xB5m");
    p.switchLabels = kConverterLabels;
    Range(p, 1, 1536);
    return p;
}

SensorTypeProfile UnknownType()
{
    SensorTypeProfile p;
    const std::string line0 = "CCD-SENSOR: no information avialable!";
    // The second line is filled with as many spaces as the first has characters, so it is blank
    // but not empty.
    Lines(p, line0, std::string(line0.size(), ' '));
    p.switchLabels = kConverterLabels;
    Range(p, 1, 1024);
    p.ymaxadc = 1024;
    return p;
}

}  // namespace

SensorTypeProfile ProfileForSensor(const SensorDescription& s)
{
    switch (s.ccdtype) {
    case 1: return Type1(s);
    case 2: return Type2(s);
    case 3: return Type3();
    case 4: return Type4();
    case 101: return Type101();
    case 102: return Type102(s);
    case 103: return Type103(s);
    case 104: return Type104();
    default: return UnknownType();
    }
}

// Copies only the limits the profile sets. An empty one keeps the description's present value,
// including one left by an earlier profile, so switching types does not reset it.
void ApplyProfileLimits(const SensorTypeProfile& p, SensorDescription& s)
{
    if (p.pixB)
        s.pixB = *p.pixB;
    if (p.pixE)
        s.pixE = *p.pixE;
    if (p.ymaxadc)
        s.YMAXADC = *p.ymaxadc;
}

}  // namespace tarnov
