#include "cli/commands.h"
#include "cli/output.h"
#include "cli/panel_equivalent.h"
#include "cli/sensor_session.h"
#include "cli/text_files.h"
#include "files/parameter_file.h"
#include "link/exchanges.h"

namespace tarnov::cli {
namespace {

int RunGet(const Arguments& args)
{
    SensorSession s;
    if (!s.Open(args.value("port")))
        return kSensorFailed;
    SensorSession::Pause();
    if (!RequestParameterSet(s.link, StorageTarget(args.value("from")), s.StartValues()))
        return s.LinkFailure();

    ParameterSet vars;
    CopyPPtoVars(s.link.pp, vars);
    vars = AsThePanelsHoldIt(vars, s.sensor);
    const std::string path = args.value("out");
    std::string error;
    if (!SaveWholeFile(path, WriteParameterFile(CopyVarsToPP(vars, s.sensor.softversion)), error))
        return Fail(kFileFailed, "Cannot save parameter file \"" + path + "\": " + error);
    return kSuccess;
}

}  // namespace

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
                "  --out FILE          the parameter file to write (replaced as a whole)\n",
            Accepting({PortOption(), TargetOption("from"), ValueOption("out", "FILE", true)}), RunGet};
}

}  // namespace tarnov::cli
