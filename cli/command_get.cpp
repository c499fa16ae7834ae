// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/panel_equivalent.h"
#include "cli/sensor_session.h"
#include "cli/text_files.h"
#include "files/parameter_file.h"
#include "link/exchanges.h"

namespace tarnov::cli {
namespace {

// Works in the order refuse, open, request, convert, save, and leaves at the first failure, so the
// file is touched only after a complete parameter set has arrived.
int RunGet(const Arguments& args)
{
    const std::string path = args.value("out");
    const std::string failed = "Cannot save parameter file \"" + path + "\": ";
    // A target that can never be written (/dev/null, a directory) is refused
    // before the sensor is asked.
    if (const std::string refusal = SaveRefusal(path); !refusal.empty())
        return Fail(kFileFailed, failed + refusal);

    SensorSession s;
    if (!s.Open(args.value("port")))
        return kSensorFailed;
    SensorSession::Pause();
    // The reply is left in s.link.pp, which is read only after this call has succeeded.
    if (!RequestParameterSet(s.link, StorageTarget(args.value("from")), s.StartValues()))
        return s.LinkFailure();

    ParameterSet vars;
    // The set passes through ParameterSet and back: the reply is unpacked, adjusted to what the
    // panels would hold, and packed again for the sensor's softversion. Writing link.pp directly
    // would skip that adjustment.
    CopyPPtoVars(s.link.pp, vars);
    vars = AsThePanelsHoldIt(vars, s.sensor);
    std::string error;
    if (!SaveWholeFile(path, WriteParameterFile(CopyVarsToPP(vars, s.sensor.softversion)), error))
        return Fail(kFileFailed, failed + error);
    return kSuccess;
}

}  // namespace

// The option names accepted here have to match those RunGet looks up. Arguments::value returns an
// empty string for an absent name, so a mismatch would not be reported by the lookup.
Command GetCommand()
{
    return {"get", "save the sensor's parameter set in a parameter file",
            "tarnovctl get --port DEVICE --from ram|eeprom --out FILE",
            "Reads the parameter set from the sensor's RAM or EEPROM and writes it to\n"
            "FILE in the parameter file format, byte for byte as the GUI saves it after\n"
            "a GET: out-of-range values corrected as the GUI corrects them, line 16\n"
            "chosen by the sensor's firmware number. The request carries the\n"
            "parameter set's start values.\n\n" +
                std::string(kPortHelp) +
                "  --from ram|eeprom   where the sensor keeps the set to read\n"
                "  --out FILE          the parameter file to write, replaced as a whole once it\n"
                "                      is completely written (a failure leaves the old file);\n"
                "                      - for standard output. Anything but a regular file\n"
                "                      (a device, a directory) is refused\n",
            Accepting({PortOption(), TargetOption("from"), ValueOption("out", "FILE", true)}), RunGet};
}

}  // namespace tarnov::cli
