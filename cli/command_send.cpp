// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/panel_equivalent.h"
#include "cli/sensor_session.h"
#include "cli/text_files.h"
#include "files/parameter_file.h"
#include "link/exchanges.h"
#include "model/frame.h"
#include "model/sensor_text.h"

namespace tarnov::cli {
namespace {

// Packet word names, for a read-back that differs.
constexpr const char* kWordNames[PNUM] = {
    "power", "rs232Mode", "vThd",         "anaMode",   "polarity",  "eMode",   "eBeg",    "eEnd",
    "tVal",  "tTol",      "opMode",       "eHardware", "slope",     "intersect", "average", "deltaTol/trigMode",
};

// The packet of a parameter file; nullopt once standard error says why.
std::optional<Packet> ReadPacket(const std::string& path)
{
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        Fail(kFileFailed, "Cannot open parameter file \"" + path + "\": " + error);
        return std::nullopt;
    }
    const ParameterFileRead read = ReadParameterFile(text);
    // The refusal quotes the file, in the code page such files were written
    // in, and may hold anything: an escape sequence must not act on the
    // terminal (every line printed is made safe).
    if (!read.packet)
        Fail(kFileFailed, "Parameter file \"" + path + "\" refused: " + Cp1252ToUtf8(read.refusal));
    return read.packet;
}

// Every word that came back other than sent, one line each.
int VerifyFailure(const Packet& sent, const Packet& read, const std::string& target)
{
    PrintErrorLine("The parameter set read back from " + target + " differs from the one sent:");
    for (int i = 0; i < PNUM; ++i)
        if (sent[i] != read[i])
            PrintErrorLine("  word " + std::to_string(i) + " (" + kWordNames[i] + "): sent " +
                           std::to_string(sent[i]) + ", read back " + std::to_string(read[i]));
    return kSensorFailed;
}

// Only a GET reply tells what the sensor holds: an acknowledgement of the
// SEND, late or repeated, carries the words sent whether they were stored or not.
bool IsGetReply(const LinkState& link)
{
    const std::uint16_t echo = FrameCommand(link.szReadBuf);
    return echo == cmd::GetRam || echo == cmd::GetEeprom;
}

int Verify(SensorSession& s, int target, const Packet& sent, const std::string& targetName)
{
    // The read-back goes out once the sensor's acknowledgement of the SEND is in.
    SensorSession::Pause();
    if (!RequestParameterSet(s.link, target, sent))
        return s.LinkFailure();
    if (!IsGetReply(s.link))
        return Fail(kSensorFailed, "The read-back from " + targetName + " is no parameter set: the sensor answered command " +
                                       std::to_string(FrameCommand(s.link.szReadBuf)) + " instead of " +
                                       std::to_string(s.link.order));
    return s.link.pp == sent ? kSuccess : VerifyFailure(sent, s.link.pp, targetName);
}

int RunSend(const Arguments& args)
{
    const auto file = ReadPacket(args.positionals.at(0));
    if (!file)
        return kFileFailed;

    SensorSession s;
    if (!s.Open(args.value("port")))
        return kSensorFailed;
    ParameterSet vars;
    CopyPPtoVars(*file, vars);
    const Packet words = CopyVarsToPP(AsThePanelsHoldIt(vars, s.sensor), s.sensor.softversion);

    const int target = StorageTarget(args.value("to"));
    SensorSession::Pause();
    SendParameterSet(s.link, target, words);
    if (s.link.nBytesW != kFrameSize)
        return Fail(kSensorFailed, "Transmit... failed: " + std::to_string(s.link.nBytesW) + " of " +
                                       std::to_string(kFrameSize) + " bytes written");
    return args.has("verify") ? Verify(s, target, words, args.value("to")) : kSuccess;
}

}  // namespace

Command SendCommand()
{
    return {"send", "load a parameter file into the sensor",
            "tarnovctl send --port DEVICE --to ram|eeprom [--verify] FILE",
            "Reads the parameter file FILE (refusing a file the GUI refuses, and\n"
            "anything but a regular file of at most 64 KiB), brings it into range as\n"
            "the GUI does before it shows a loaded set, and sends it to the sensor's\n"
            "RAM or EEPROM. The sensor does not confirm a SEND: with\n"
            "--verify the set is read back from the same place and compared word by\n"
            "word, and any difference is an error, as is a read-back that is no GET\n"
            "reply.\n\n" +
                std::string(kPortHelp) +
                "  --to ram|eeprom     where the sensor is to keep the set\n"
                "  --verify            read the set back and compare\n",
            Accepting({PortOption(), TargetOption("to"), FlagOption("verify")}, {"FILE"}), RunSend};
}

}  // namespace tarnov::cli
