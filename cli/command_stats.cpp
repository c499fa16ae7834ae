// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/rule_options.h"
#include "files/recording_reader.h"
#include "model/shift_replay.h"

namespace tarnov::cli {
namespace {

// Replays a recorded CSV through a ShiftReplay and prints what the run rules find. RunStats
// settles the baseline first, then opens the file and lets the reader pass each row to a callback,
// which feeds the replay and prints that row's violations at once. The summary is printed last,
// when the whole file has been read, because it is taken from the state the replay has gathered by
// then.
void PrintLines(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        PrintLine(line);
}

int RunStats(const Arguments& args)
{
    ControlChartSettings settings;
    std::string refusal;
    // Checked before the file is opened, so a bad --baseline gives the usage status even when the
    // file can't be read either.
    if (!TakeBaseline(args, settings, refusal))
        return Fail(kWrongUsage, refusal);
    const std::string path = args.positionals.at(0);
    const std::string failed = "Cannot read the recording \"" + path + "\": ";

    RecordingReader reader;
    QString error;
    if (!reader.Open(QString::fromStdString(path), error))
        return Fail(kFileFailed, failed + error.toStdString());
    ShiftReplay replay(settings);
    // One RuleLines serves the whole file, since it remembers whether the limits were already
    // printed.
    RuleLines lines(PrintLine);
    const auto take = [&replay, &lines](const RecordedRow& row) {
        lines.Tell(replay.chart(), replay.Take(row.seq, row.time, row.values));
    };
    // A failure in a later piece ends the run without a summary, though violations from earlier
    // pieces are already on standard output.
    while (!reader.done())
        if (!reader.ReadPiece(take, error))
            return Fail(kFileFailed, failed + error.toStdString());
    // The note goes to standard error and leaves the exit status alone.
    if (!reader.parser().note().empty())
        PrintErrorLine("\"" + path + "\" " + reader.parser().note());
    PrintLines(ReplaySummary(replay));
    return kSuccess;
}

}  // namespace

Command StatsCommand()
{
    return {"stats", "replay a recorded CSV through the quality statistics and run rules",
            "tarnovctl stats FILE.csv [--baseline N]",
            "Reads a CSV this program wrote (the GUI's Export > Record measurements… or\n"
            "measure's CSV) and runs its measurements, at the times the file gives,\n"
            "through the same quality statistics and control chart as the live run.\n"
            "Prints on standard output every violation of the run rules as it comes\n"
            "(as measure --rules does: rule, seq = the measurement's place in the file,\n"
            "time, Mvalue and the limits), the limits once the baseline is in, then\n"
            "the summary: how many measurements from when to when, the band and the\n"
            "quality statistics (count, mean, s, min, max, out of band, Cp, Cpk), the\n"
            "limits and how often each rule broke. The file is read piece by piece, so\n"
            "a day of measurements needs little memory. A file that is not such a CSV\n"
            "is refused with the line that shows it (status 3); a last line cut off\n"
            "as it was written (a recording stopped by a power failure) is left out,\n"
            "said on standard error, and the rows before it count.\n\n" +
                std::string(kBaselineHelp),
            Accepting({BaselineOption()}, {"FILE.csv"}), RunStats};
}

}  // namespace tarnov::cli
