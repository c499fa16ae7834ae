// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/sensor_session.h"
#include "model/frame.h"
#include "model/sensor_text.h"

namespace tarnov::cli {
namespace {

// The port set-up with the firmware text (command 7): text holds it after
// the set-up, or nothing once standard error says why.
SessionNeeds FirmwareNeeds(SensorSession& s, std::optional<std::string>& text)
{
    SessionNeeds needs;
    // Captures s and text by reference, so both must outlive the needs returned and the Open that
    // uses them.
    needs.firmware = [&s, &text](int waiting) {
        // Only a reply of exactly the expected size counts; in both failing cases below text stays
        // empty, which RunInfo turns into its failure status.
        if (s.link.nBytesR == kFirmwareTextSize) {
            text = s.link.szStatus;
            return;
        }
        constexpr const char* kError = "Error reading firmware-info!";
        // With fewer bytes waiting than a whole text, the failure goes through the session's
        // LinkFailure; with enough waiting but another count read, it is reported directly.
        if (waiting < kFirmwareTextSize)
            s.LinkFailure(kError);  // the time-out said why
        else
            Fail(kSensorFailed, kError);
    };
    return needs;
}

void PrintDescription(const SensorSession& s, const std::string& firmware)
{
    const SensorDescription& d = s.sensor;
    // Without info lines the value is empty but the label is still printed, so a script finds the
    // same lines for each sensor. The text is converted from code page 1252 to UTF-8.
    const auto line = [&s](int i) { return s.profile.infoLines ? Cp1252ToUtf8((*s.profile.infoLines)[i]) : ""; };
    PrintLine("ccdtype: " + std::to_string(d.ccdtype));
    PrintLine("info line 1: " + line(0));
    PrintLine("info line 2: " + line(1));
    PrintLine("ccdmaxpixel: " + std::to_string(d.ccdmaxpixel));
    PrintLine("ccdvirtpixel: " + std::to_string(d.ccdvirtpixel));
    PrintLine("ccdsubpixel: " + std::to_string(d.ccdsubpixel));
    PrintLine("pcbtype: " + std::to_string(d.pcbtype));
    PrintLine("softversion: " + std::to_string(d.softversion));
    PrintLine("firmware: " + firmware);
}

int RunInfo(const Arguments& args)
{
    SensorSession s;
    std::optional<std::string> firmware;
    // Open has to come first, as firmware is filled through the needs handed to it; the second
    // test catches a set-up that succeeded without the text. Nothing of the description is printed
    // unless both are there.
    if (!s.Open(args.value("port"), FirmwareNeeds(s, firmware)) || !firmware)
        return kSensorFailed;
    PrintDescription(s, *firmware);
    return kSuccess;
}

}  // namespace

Command InfoCommand()
{
    // The port is the sole option and no positional argument is accepted, so ParseArguments
    // refuses any other word except those for help and version.
    return {"info", "print the sensor's description and firmware text", "tarnovctl info --port DEVICE",
            "Identifies the sensor as the GUI's port set-up does (line check, hardware\n"
            "description) and reads its firmware text. Prints one 'name: value' line\n"
            "each: the sensor type (ccdtype), the two lines of the hardware info, the\n"
            "pixel counts (ccdmaxpixel, ccdvirtpixel, ccdsubpixel), the board type\n"
            "(pcbtype), the firmware number (softversion) and the firmware text.\n\n" +
                std::string(kPortHelp),
            Accepting({PortOption()}), RunInfo};
}

}  // namespace tarnov::cli
