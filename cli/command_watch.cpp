// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "cli/commands.h"
#include "cli/mqtt_options.h"
#include "cli/output.h"
#include "cli/run_limits.h"
#include "cli/stop_signals.h"
#include "cli/text_files.h"
#include "files/measurement_csv.h"
#include "model/terminal_text.h"
#include "platform/io/timing.h"
#include "publish/alarm_message.h"
#include "publish/json_terminal_text.h"
#include "publish/mqtt_messages.h"
#include "publish/mqtt_subscriber.h"
#include "publish/sequence_accounting.h"

namespace tarnov::cli {
namespace {

// An info as the JSON it is; a status, a state, or an info that is no JSON, as
// comment text (a double quote as a single one).
std::string ShownPayload(const MqttSubscriber::Message& message)
{
    // JsonTerminalText gives nothing when the payload is not JSON, and such an info then falls
    // through to the plain-text form below.
    if (message.topic.kind == "info")
        if (std::optional<std::string> json = JsonTerminalText(message.payload))
            return *json;
    return CommentText(TerminalText(message.payload));
}

using namespace std::chrono_literals;

// Prints each message as it comes and keeps the counts for the summary.
class Watch {
public:
    // False once standard output cannot be written.
    bool Take(const MqttSubscriber::Message& message)
    {
        // The result tells RunWatch whether to go on, so it is false only when writing failed. A
        // message that is skipped or not understood still gives true.
        const std::string& id = message.topic.sensorId;
        const std::string retained = message.retained ? " (retained)" : "";
        if (message.topic.kind == "measurement")
            return TakeMeasurement(id, message.payload);
        if (message.topic.kind == "alarm")
            return TakeAlarm(id, message.payload);
        // The start is handed to the sequence accounting before the info is printed, so
        // measurements that follow are judged with it known. An info without a readable start is
        // still printed, and the accounting is left as it was.
        if (message.topic.kind == "info")
            if (const auto started = ParseInfoStarted(message.payload))
                seqs_.Started(id, *started);
        // Made safe for the terminal, then a '#' line as every such line is;
        // an info is JSON still after its "# ID info: ".
        if (message.topic.kind == "info" || message.topic.kind == "status" || message.topic.kind == "state")
            return WriteComment(id, message.topic.kind + retained, ShownPayload(message));
        // A topic kind that matches none of the above is passed over without a line or a count.
        return true;
    }

    bool Write(const std::string& text)
    {
        std::string error;
        if (out_.Write(text, error))
            return true;
        // EPIPE means the program reading the output has closed its end, as `head` does when it
        // has enough; that is an ordinary way to finish, so nothing is said. errno is read before
        // any other call can change it.
        if (errno != EPIPE)
            PrintErrorLine("Cannot write the measurements: " + error);
        return false;
    }

    std::uint64_t lines() const { return lines_; }

    void PrintSummary() const
    {
        // Goes to standard error, which keeps standard output to CSV and '#' lines. Repeated
        // measurements are counted in seqs_ and repeated alarms in alarmRedeliveries_, so the two
        // are added for the one figure shown.
        PrintErrorLine("watch: " + std::to_string(lines_) + " measurements of " + std::to_string(seqs_.sensors()) +
                       " sensors, " + std::to_string(seqs_.redeliveries() + alarmRedeliveries_) +
                       " redeliveries skipped, " +
                       std::to_string(seqs_.missing()) + " missing, " + std::to_string(unreadable_) + " unreadable, " +
                       std::to_string(seqs_.newSequences()) + " new or forged sequences");
    }

private:
    // shown is made safe for the terminal already.
    bool WriteComment(const std::string& id, const std::string& kind, const std::string& shown)
    {
        // The id is taken from the topic, so it is cleaned here like any other text from the
        // broker. Passing shown through the cleaning again is left out, as its callers have done
        // it.
        return Write("# " + CommentText(TerminalText(id)) + " " + kind + ": " + shown + "\n");
    }

    bool TakeAlarm(const std::string& id, const std::string& payload)
    {
        const auto alarm = ParseAlarmMessage(payload);
        // One bad payload is counted and reported, and the watch goes on. The repeat check needs
        // the parsed rule and seq, so it can only come after this.
        if (!alarm) {
            ++unreadable_;
            PrintMqttEvent("skipped a message of " + id + " that is not an alarm");
            return true;
        }
        if (AlarmSeenBefore(id, *alarm)) {
            ++alarmRedeliveries_;
            return true;
        }
        return WriteComment(id, "alarm", CommentText(TerminalText(AlarmText(*alarm))));
    }

    // An alarm is one rule broken at one seq: QoS 1 may bring it again, soon
    // after; the last few of each sensor are enough to know it.
    bool AlarmSeenBefore(const std::string& id, const PublishedAlarm& alarm)
    {
        // The 65th different alarm of a sensor pushes out its first. Should that first one come
        // again afterwards, it would count as new and be printed a second time.
        constexpr std::size_t kAlarmsKept = 64;
        // The first alarm of a sensor creates its empty list here, so no sensor has to be
        // registered beforehand.
        std::deque<std::pair<int, std::uint64_t>>& seen = alarmsSeen_[id];
        // Both parts are needed, because one measurement can break several rules: rule 1 and rule
        // 5 at seq 131 are two alarms, while rule 5 at seq 131 twice is a repeat.
        const std::pair<int, std::uint64_t> key{alarm.rule, alarm.seq};
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            return true;
        // A repeat returns above without being added again, so it neither takes a second place nor
        // moves its alarm to the back; the oldest first sighting is dropped first.
        seen.push_back(key);
        if (seen.size() > kAlarmsKept)
            seen.pop_front();
        return false;
    }

    bool TakeMeasurement(const std::string& id, const std::string& payload)
    {
        const auto message = ParseMeasurementMessage(payload);
        // Returns before seqs_ sees the message, so an unreadable payload can't shift the sensor's
        // sequence.
        if (!message) {
            ++unreadable_;
            PrintMqttEvent("skipped a message of " + id + " that is not a measurement");
            return true;
        }
        using Verdict = SequenceAccounting::Verdict;
        // The time of arrival goes in with the seq, since whether a jump is plausible depends on
        // how long ago the sensor's last measurement came.
        const SequenceAccounting::Outcome seq = seqs_.Take(id, message->seq, platform::Timer());
        // Leaves before the line count, so a repeated measurement uses up none of --count.
        if (seq.verdict == Verdict::Redelivery)
            return true;
        // Only reported, not dropped: the measurement goes on to be counted and printed like the
        // others.
        if (seq.verdict == Verdict::NewSequence)
            PrintMqttEvent(id + ": seq " + std::to_string(message->seq) + " after " + std::to_string(seq.last) +
                           " is beyond what the publisher can have measured since: a new or forged sequence");
        // RunWatch compares this count with --count, so '#' lines for alarms, infos and states
        // don't bring the end nearer.
        ++lines_;
        return Write(WatchCsvLine(id, *message));
    }

    StreamOutput out_{""};
    SequenceAccounting seqs_;
    std::uint64_t lines_ = 0;
    std::uint64_t unreadable_ = 0;
    std::map<std::string, std::deque<std::pair<int, std::uint64_t>>> alarmsSeen_;  // rule and seq, by sensor
    // Kept apart from seqs_, which is given measurements only.
    std::uint64_t alarmRedeliveries_ = 0;
};

int RunWatch(const Arguments& args)
{
    std::string error;
    const auto config = ResolvePublishSettings(PublishSettingsOf(args), "", error);
    if (!config)
        return Fail(kWrongUsage, error);
    for (const std::string& warning : config->warnings)
        PrintMqttEvent(warning);
    Watch watch;
    // The header is written before there is a subscriber, so it comes ahead of any message. If
    // this write fails, the loop below doesn't run at all.
    bool writable = watch.Write(WatchCsvHeader());
    MqttSubscriber::Handlers handlers;
    // Once a write has failed, writable stays false and the remaining messages are dropped without
    // another attempt or another error line. The handler refers to watch and writable, which are
    // declared before the subscriber and so outlive it.
    handlers.message = [&](const MqttSubscriber::Message& m) { writable = writable && watch.Take(m); };
    handlers.event = PrintMqttEvent;
    const auto subscriber =
        MqttSubscriber::Make(config->address, config->credentials, config->caFile, args.value("session"), handlers, error);
    if (!subscriber)
        return Fail(kWrongUsage, error);
    // Set up ahead of the loop so that a stop request ends it in the ordinary way, with the
    // disconnect and the summary still to come.
    StopOnSignals();
    const RunLimits limits = LimitsOf(args, "0");
    // The duration counts from here, not from the moment the subscription is in place, so time
    // spent connecting is part of --duration.
    const double start = platform::Timer();
    bool subscribed = false;
    // The conditions are looked at between turns, not during one.
    while (writable && !StopAsked() && limits.Allow(static_cast<std::int64_t>(watch.lines()), platform::Timer() - start)) {
        subscriber->Turn(200ms);
        // Compares with the state after the previous turn, so the line appears when the
        // subscription comes up and not on each pass. If it is lost and regained, the line is
        // printed again.
        if (subscriber->subscribed() && !subscribed)
            PrintMqttEvent("subscribed to " + EverySensorFilter(config->address));
        subscribed = subscriber->subscribed();
    }
    subscriber->Disconnect();
    watch.PrintSummary();
    return kSuccess;
}

// Asks for the broker options without the publishing ones and makes --mqtt required.
// WatchCommand's help describes the same set through MqttHelp(false) and its own last lines, so a
// change here needs one there.
CommandSpec WatchOptions()
{
    std::vector<OptionSpec> options = MqttOptions(false, true);
    options.push_back(CountOption());
    options.push_back(DurationOption());
    options.push_back(ValueOption("session", "NAME"));
    return Accepting(options);
}

}  // namespace

Command WatchCommand()
{
    return {"watch", "print the measurements and alarms published under a broker's prefix",
            "tarnovctl watch --mqtt URL [--count N] [--duration S] [--session NAME]\n"
            "                [--mqtt-credentials FILE] [--mqtt-ca FILE]",
            "Subscribes, QoS 1, to every sensor under the URL's prefix and prints one CSV\n"
            "line a measurement message: sensor_id, seq, the time, then the values with\n"
            "their units as 'measure' writes them. Info, status and state messages\n"
            "become '#' lines ('# ID status: offline', '# ID state: in control'), marked\n"
            "'(retained)' when the broker kept them; an info stays JSON after its\n"
            "'# ID info: '. The control chart's alarms become '#' lines too ('# ID\n"
            "alarm: Rule 5 (6 in a row rising or falling) at seq 131, TIME: Mvalue 845;\n"
            "centre …, UCL …, LCL …, sigma …; points 126 … 131'); an alarm that is none\n"
            "is unreadable and not printed. A measurement that comes again (a QoS 1\n"
            "redelivery) is known by its seq and printed once. A seq far beyond\n"
            "what its publisher can have measured since its last (anybody may publish\n"
            "under the prefix) is a new or forged sequence, said on standard error,\n"
            "printed, and kept apart from the sensor's real one. A measurement whose time\n"
            "is not ISO 8601 or whose values are not numbers is unreadable and not\n"
            "printed; nothing a message holds reaches the terminal raw. Ends after N\n"
            "lines, S seconds, Ctrl+C or SIGTERM; then the counts (lines, redeliveries\n"
            "skipped, seq numbers missing after each publisher's first message,\n"
            "unreadable messages, new or forged sequences) go to standard error.\n\n" +
                MqttHelp(false) +
                "  --count N           stop after N measurement lines (default: no limit)\n"
                "  --duration S        stop after S seconds\n"
                "  --session NAME      a session the broker keeps while this watch or the broker\n"
                "                      is away, so that no message is missed; NAME is the\n"
                "                      client id, the same at every start\n",
            WatchOptions(), RunWatch};
}

}  // namespace tarnov::cli
