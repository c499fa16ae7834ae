// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/alarm_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <charconv>
#include <cmath>

namespace tarnov {
namespace {

// seq stays below 2^53, where a JSON number is exact.
constexpr double kLargestSeq = 9007199254740992.0;
// The space at the end belongs to the prefix. RuleText and AlarmText write with it and
// ParseStateMessage matches against it, so a change here alters both messages and what is
// accepted.
constexpr const char* kRulePrefix = "Rule ";

// The shortest text that reads back as the same double, '.' whatever the locale;
// null for nan and inf, which JSON has no number for.
std::string Number(double value)
{
    if (!std::isfinite(value))
        return "null";
    // The shortest form of a double takes at most 24 characters, as -2.2250738585072014e-308 does,
    // so 32 suffice and the result's error code needs no check.
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(text, end);
}

// Three decimals, as the control chart's own lines give limits.
std::string Fixed(double value)
{
    char text[64];
    const auto end = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 3).ptr;
    return std::string(text, end);
}

std::optional<std::uint64_t> Seq(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, since converting a double that does not fit the integer
    // type is undefined. 2.5 fails on floor, 0 and -3 on the lower bound.
    if (std::floor(number) != number || number < 1.0 || number > kLargestSeq)
        return std::nullopt;
    return static_cast<std::uint64_t>(number);
}

// One bad item refuses the whole list rather than being skipped. An empty array is accepted and
// gives an empty list, not nullopt.
std::optional<std::vector<std::uint64_t>> Seqs(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<std::uint64_t> seqs;
    for (const QJsonValue& item : value.toArray()) {
        const auto seq = Seq(item);
        if (!seq)
            return std::nullopt;
        seqs.push_back(*seq);
    }
    return seqs;
}

// A missing key yields an undefined value, which is no double either, so one test covers both
// absent and mistyped fields. The null that Number writes for nan or inf fails here too.
bool AllNumbers(const QJsonObject& object, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (!object.value(QString::fromLatin1(name)).isDouble())
            return false;
    return true;
}

std::string RuleText(RunRule rule)
{
    return kRulePrefix + std::to_string(RuleNumber(rule)) + ": " + std::string(RuleName(rule));
}

}  // namespace

std::string AlarmMessage(const Violation& v)
{
    // Written by hand, as the measurement is: QJsonObject orders its keys by name.
    const ControlLimits& l = v.limits;
    // RuleName's text goes between the quotes unescaped, so a rule's name must hold no quote,
    // backslash or control character.
    std::string json = "{\"rule\":" + std::to_string(RuleNumber(v.rule)) + ",\"name\":\"" +
                       std::string(RuleName(v.rule)) + "\",\"seq\":" + std::to_string(v.completedBy.seq) +
                       ",\"time\":\"" + Iso8601(v.completedBy.time) + "\",\"value\":" + Number(v.completedBy.value) +
                       ",\"limits\":{\"centre\":" + Number(l.centre) + ",\"ucl\":" + Number(l.ucl()) +
                       ",\"lcl\":" + Number(l.lcl()) + ",\"sigma\":" + Number(l.sigma()) + "},\"points\":[";
    // The comma goes before every point but the first, so no points give "points":[].
    for (std::size_t i = 0; i < v.points.size(); ++i)
        json += (i == 0 ? "" : ",") + std::to_string(v.points[i]);
    return json + "]}";
}

Violation RenumberedViolation(Violation v, std::uint64_t completedSeq, const WallTime& completedAt)
{
    const std::uint64_t judgedSeq = v.completedBy.seq;
    std::vector<std::uint64_t> points;
    // Each point keeps its distance from the completing one. With judgedSeq 40 and completedSeq 5,
    // point 36 is 4 back and becomes 1, while point 35 is 5 back and is dropped. Comparing the
    // distance first matters because the numbers are unsigned: a point further back would wrap
    // round to a huge seq.
    for (const std::uint64_t point : v.points)
        if (judgedSeq - point < completedSeq)  // points are at most the completing one
            points.push_back(completedSeq - (judgedSeq - point));
    v.points = std::move(points);
    v.completedBy.seq = completedSeq;
    v.completedBy.time = completedAt;
    return v;
}

std::optional<PublishedAlarm> ParseAlarmMessage(const std::string& payload)
{
    // Text that does not parse gives a null document, which is no object, so malformed JSON and a
    // top-level array both leave at the next test.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(payload));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Limits that are absent or no object become an empty object here, and AllNumbers refuses that
    // below.
    const QJsonObject limits = object.value("limits").toObject();
    const QJsonValue rule = object.value("rule");
    const auto seq = Seq(object.value("seq"));
    const auto points = Seqs(object.value("points"));
    const std::string time = object.value("time").toString().toStdString();
    // The rule is judged as a double, so 5.5 is refused before toInt could turn it into its
    // default of 0.
    if (!rule.isDouble() || rule.toDouble() != std::floor(rule.toDouble()) || rule.toDouble() < 1.0 ||
        rule.toDouble() > kRunRuleCount || !object.value("name").isString() || !seq || !IsIso8601(time) ||
        !AllNumbers(object, {"value"}) || !AllNumbers(limits, {"centre", "ucl", "lcl", "sigma"}) || !points)
        return std::nullopt;
    PublishedAlarm alarm;
    alarm.rule = rule.toInt();
    // The name is taken as it came and not compared with RuleName for the same number.
    alarm.name = object.value("name").toString().toStdString();
    alarm.seq = *seq;
    alarm.time = time;
    alarm.value = object.value("value").toDouble();
    alarm.centre = limits.value("centre").toDouble();
    alarm.ucl = limits.value("ucl").toDouble();
    alarm.lcl = limits.value("lcl").toDouble();
    alarm.sigma = limits.value("sigma").toDouble();
    alarm.points = *points;
    return alarm;
}

std::string AlarmText(const PublishedAlarm& alarm)
{
    // The value is written in its shortest form and the limits with three decimals: 512 stays
    // "512", a centre of 500 becomes "500.000".
    std::string text = kRulePrefix + std::to_string(alarm.rule) + " (" + alarm.name + ") at seq " +
                       std::to_string(alarm.seq) + ", " + alarm.time + ": Mvalue " + Number(alarm.value) +
                       "; centre " + Fixed(alarm.centre) + ", UCL " + Fixed(alarm.ucl) + ", LCL " + Fixed(alarm.lcl) +
                       ", sigma " + Fixed(alarm.sigma) + "; points";
    for (const std::uint64_t point : alarm.points)
        text += " " + std::to_string(point);
    return text;
}

std::string StateMessage(const std::optional<RunRule>& open)
{
    return open ? RuleText(*open) : std::string(kInControl);
}

std::optional<PublishedState> ParseStateMessage(const std::string& payload)
{
    if (payload == kInControl)
        return PublishedState{std::nullopt, payload};
    const std::string prefix = kRulePrefix;
    // Eight characters are the least: five of prefix, the digit and ": ". The length is tested
    // first, so the indexing below stays inside the payload.
    if (payload.size() < prefix.size() + 3 || payload.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const char digit = payload[prefix.size()];
    // One digit is read, which holds while kRunRuleCount is at most 9. "Rule 12: x" fails because
    // ": " must follow the first digit. The words after it are not checked, only kept in text.
    if (digit < '1' || digit > '0' + kRunRuleCount || payload.compare(prefix.size() + 1, 2, ": ") != 0)
        return std::nullopt;
    return PublishedState{digit - '0', payload};
}

}  // namespace tarnov
