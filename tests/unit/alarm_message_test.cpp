// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "publish/alarm_message.h"
#include "publish/mqtt_address.h"

namespace tarnov {
namespace {

// Rule 5 completed at seq 123 on a baseline of mean 500 and MR̄ 7.5.
Violation Trend()
{
    // The common starting violation: the tests that need a variant copy it and change a field or
    // two, so its numbers are written out again in the expected texts. From centre 500 and mean
    // moving range 7.5 come UCL 500 + 2.66 · 7.5 = 519.95, LCL 480.05 and sigma 7.5 / 1.128 ≈
    // 6.649.
    Violation v;
    v.rule = RunRule::SixTrending;
    v.completedBy = {123, WallTime{1798964142123, 0}, 512.0};
    v.limits = {500.0, 7.5};
    // Six consecutive seqs, the last being the completing measurement's own.
    v.points = {118, 119, 120, 121, 122, 123};
    return v;
}

TEST(AlarmMessages, CarryTheRuleTheMeasurementAndTheLimitsInOrderAndReadBackTheSame)
{
    const std::string json = AlarmMessage(Trend());
    // The whole text is compared, so a change of key order, spacing or number format fails here. A
    // whole value drops its decimal point (512), while sigma carries all the digits its double
    // needs.
    EXPECT_EQ(json, "{\"rule\":5,\"name\":\"6 in a row rising or falling\",\"seq\":123,"
                    "\"time\":\"2027-01-03T08:15:42.123+00:00\",\"value\":512,"
                    "\"limits\":{\"centre\":500,\"ucl\":519.95,\"lcl\":480.05,\"sigma\":6.6489361702127665},"
                    "\"points\":[118,119,120,121,122,123]}");
    const auto back = ParseAlarmMessage(json);
    // Stops the test here, as the lines below dereference the result.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rule, 5);
    EXPECT_EQ(back->name, "6 in a row rising or falling");
    EXPECT_EQ(back->seq, 123u);
    EXPECT_EQ(back->time, "2027-01-03T08:15:42.123+00:00");
    EXPECT_EQ(back->value, 512.0);
    // The limits come back as the same doubles, not rounded on the way.
    EXPECT_EQ(back->centre, 500.0);
    // Exact comparison on purpose: it holds only if the JSON carries enough digits to rebuild the
    // very same double.
    EXPECT_EQ(back->ucl, Trend().limits.ucl());
    EXPECT_EQ(back->lcl, Trend().limits.lcl());
    EXPECT_EQ(back->sigma, Trend().limits.sigma());
    EXPECT_EQ(back->points, Trend().points);
}

TEST(AlarmMessages, ReadAsOneLineForTheWatch)
{
    // Starts from the JSON rather than the violation, so the line can use only what the message
    // carries. Limits are rounded to three decimals here (sigma 6.6489… becomes 6.649), which the
    // JSON itself must not do.
    EXPECT_EQ(AlarmText(*ParseAlarmMessage(AlarmMessage(Trend()))),
              "Rule 5 (6 in a row rising or falling) at seq 123, 2027-01-03T08:15:42.123+00:00: Mvalue 512; "
              "centre 500.000, UCL 519.950, LCL 480.050, sigma 6.649; points 118 119 120 121 122 123");
}

TEST(AlarmMessages, TheRuleNamesTheirTextAndAFractionalValueKeepsItsPoint)
{
    Violation v = Trend();
    v.rule = RunRule::BeyondLimits;
    v.completedBy.value = 0.125;
    // Rule 1 needs a single point, so the list shrinks to the completing seq and must still be
    // written as an array.
    v.points = {123};
    const std::string json = AlarmMessage(v);
    EXPECT_NE(json.find("\"rule\":1,\"name\":\"1 point beyond 3σ\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"value\":0.125,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"points\":[123]}"), std::string::npos) << json;
    ASSERT_TRUE(ParseAlarmMessage(json));
    EXPECT_EQ(ParseAlarmMessage(json)->name, "1 point beyond 3σ");
}

TEST(AlarmMessages, StayValidJsonWhenALimitIsNotANumber)
{
    // Limits overflowing to inf, or a centre read back as nan, have no JSON number.
    const double huge = std::numeric_limits<double>::max();
    // The first case has a finite centre and range, but 2.66 times the largest double overflows
    // when the limits are derived; the other two start from a value that is already nan or inf.
    for (const ControlLimits limits : {ControlLimits{huge, huge}, ControlLimits{std::nan(""), 7.5},
                                       ControlLimits{500.0, std::numeric_limits<double>::infinity()}}) {
        Violation v = Trend();
        v.limits = limits;
        const std::string json = AlarmMessage(v);
        QJsonParseError error;
        QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
        // Searching the whole text works because neither the keys nor this rule's name contain
        // "inf" or "nan".
        EXPECT_EQ(json.find("inf"), std::string::npos) << json;
        EXPECT_EQ(json.find("nan"), std::string::npos) << json;
    }
}

TEST(AlarmMessages, AnythingElseIsNotTakenForOne)
{
    const std::string good = AlarmMessage(Trend());
    // Swaps the first occurrence of one piece of a good message, so a payload differs from a valid
    // one in that place alone. The piece must occur exactly as written: if find returns npos,
    // replace throws std::out_of_range.
    const auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The first three are no alarm object at all. The rest spoil one field each: a rule outside 1
    // to 6 or not whole, a wrong type, a seq that is not a positive whole number, a time that does
    // not parse, or a missing part.
    for (const std::string& payload :
         {std::string(), std::string("[1]"), std::string("in control"),
          with("\"rule\":5", "\"rule\":0"), with("\"rule\":5", "\"rule\":7"), with("\"rule\":5", "\"rule\":2.5"),
          with("\"rule\":5", "\"rule\":\"5\""), with("\"name\":\"6 in a row rising or falling\"", "\"name\":6"),
          with("\"seq\":123", "\"seq\":0"), with("\"seq\":123", "\"seq\":-3"), with("\"seq\":123", "\"seq\":1.5"),
          with("\"time\":\"2027-01-03T08:15:42.123+00:00\"", "\"time\":\"yesterday\""),
          with("\"value\":512", "\"value\":\"512\""), with("\"ucl\":519.95,", ""),
          with("\"limits\":{", "\"limits\":[{"), with("[118,", "[118.5,"), with("[118,", "[\"118\","),
          with(",\"points\":[118,119,120,121,122,123]", "")})
        EXPECT_FALSE(ParseAlarmMessage(payload)) << payload;
}

TEST(AlarmMessages, TakeThePublishersNumbersAndTimeAndLeaveOutPointsFromBeforeItsStart)
{
    // All points move by the same distance as the completing one. With 123 published as 23 the
    // shift is -100, so 118 becomes 18; with 123 published as 2 it is -121, so only 122 and 123
    // stay at 1 or above and 118 to 121 drop out.
    struct Case {
        const char* name;
        std::uint64_t completedSeq;  // the publisher's for the chart's 123
        std::vector<std::uint64_t> points;
    };
    for (const Case& c : std::vector<Case>{
             {"the chart began earlier", 23, {18, 19, 20, 21, 22, 23}},
             {"the publisher began earlier", 1123, {1118, 1119, 1120, 1121, 1122, 1123}},
             {"the publisher began inside the run", 2, {1, 2}},
             {"the completing one is its first", 1, {1}},
         }) {
        // One millisecond later than the chart's own time, so a result that kept the old time
        // would not compare equal.
        const WallTime published{Trend().completedBy.time.msSinceEpoch + 1, 0};
        const Violation v = RenumberedViolation(Trend(), c.completedSeq, published);
        EXPECT_EQ(v.completedBy.seq, c.completedSeq) << c.name;
        EXPECT_EQ(v.completedBy.time, published) << c.name;
        EXPECT_EQ(v.points, c.points) << c.name;
        EXPECT_EQ(v.completedBy.value, 512.0) << c.name;
    }
}

TEST(StateMessages, SayInControlOrTheOpenRuleAndReadBack)
{
    EXPECT_EQ(StateMessage(std::nullopt), "in control");
    EXPECT_EQ(StateMessage(RunRule::SixTrending), "Rule 5: 6 in a row rising or falling");
    EXPECT_EQ(StateMessage(RunRule::Stuck), "Rule 6: the same reading N times");
    // Goes through every rule number, so a rule whose text cannot be read back shows up here.
    for (int n = 1; n <= kRunRuleCount; ++n) {
        const auto back = ParseStateMessage(StateMessage(RuleOfNumber(n)));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(back->openRule, n);
    }
    // Two levels of absence: "in control" is a recognised message whose openRule is empty, while
    // an unrecognised payload gives no result at all.
    const auto inControl = ParseStateMessage("in control");
    ASSERT_TRUE(inControl);
    EXPECT_FALSE(inControl->openRule);
    // The match is strict: case, a trailing newline, the rule's range, the colon with its space
    // and a single digit all count.
    for (const char* payload : {"", "In control", "in control\n", "Rule 0: none", "Rule 7: x", "Rule 5", "Rule 5:x",
                                "Rule 55: x", "online", "{\"rule\":5}"})
        EXPECT_FALSE(ParseStateMessage(payload)) << payload;
}

TEST(StateMessages, TheTopicsLieBesideTheSensorsOthersAndSplitBack)
{
    MqttAddress address;
    // The prefix has a slash of its own, so splitting has to remove the whole prefix; taking the
    // second topic level would give "line3" as the sensor.
    address.prefix = "plant/line3";
    EXPECT_EQ(AlarmTopic(address, "s1"), "plant/line3/s1/alarm");
    EXPECT_EQ(StateTopic(address, "s1"), "plant/line3/s1/state");
    const auto parts = SplitTopic(address, StateTopic(address, "s1"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->sensorId, "s1");
    EXPECT_EQ(parts->kind, "state");
}

}  // namespace
}  // namespace tarnov
