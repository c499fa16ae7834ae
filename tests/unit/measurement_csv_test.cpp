// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/measurement_csv.h"

namespace tarnov {
namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

MeasurementValues Reply()
{
    MeasurementValues m;
    m.Ledge = 101;
    m.Redge = 1900;
    m.Mvalue = 1799;
    m.umValue = 65536 + 5;  // words 3 and 4: 5 and 1
    m.tVal = 1800;
    m.tol = 40;
    m.edcnt = 2;
    m.mvstart = 7;  // not a column
    m.anaMax = 1850;
    m.anaMin = 1750;
    m.in0 = 9;  // not a column
    return m;
}

TEST(MeasurementCsv, HeaderNamesTheColumnsOfEveryLine)
{
    const std::string header = MeasurementCsvHeader();
    ASSERT_EQ(header.back(), '\n');
    const auto names = Split(header.substr(0, header.size() - 1), ',');
    EXPECT_EQ(names, (std::vector<std::string>{"time_s", "Ledge", "Redge", "Mvalue", "umValue", "tVal", "tol",
                                               "edcnt", "anaMax", "anaMin"}));

    const std::string line = MeasurementCsvLine(2.5, Reply());
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line, "2.500,101,1900,1799,65541,1800,40,2,1850,1750\n");
    EXPECT_EQ(Split(line, ',').size(), names.size());
}

TEST(MeasurementCsv, TimeHasThreeDecimalsRounded)
{
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case c : {Case{0.0, "0.000"}, Case{0.0004, "0.000"}, Case{0.0006, "0.001"}, Case{1.23456, "1.235"},
                         Case{3600.25, "3600.250"}}) {
        const std::string line = MeasurementCsvLine(c.seconds, MeasurementValues{});
        EXPECT_EQ(line.substr(0, line.find(',')), c.text) << c.seconds;
    }
}

TEST(MeasurementCsv, MicrometresKeepTheirSignAndFullWidth)
{
    MeasurementValues m;
    m.umValue = -1;  // words 3 and 4 both 0xFFFF
    EXPECT_EQ(Split(MeasurementCsvLine(0.0, m), ',')[4], "-1");
    m.umValue = 2000000000;
    EXPECT_EQ(Split(MeasurementCsvLine(0.0, m), ',')[4], "2000000000");
}

TEST(StripHistoryCsv, OneLinePerSampleOldestFirstWithTheFiveTraces)
{
    StripHistory history{};
    for (int i = 0; i < kStripSamples * kStripTraces; ++i)
        history[static_cast<std::size_t>(i)] = i;
    history[1] = 0.5;  // not a whole number: written as it is

    const auto lines = Split(StripHistoryCsv(history), '\n');
    ASSERT_EQ(lines.size(), 1u + kStripSamples);
    EXPECT_EQ(lines[0], "sample,upper_limit,lower_limit,tVal,Mvalue,anaMode_value");
    EXPECT_EQ(lines[1], "1,0,0.5,2,3,4");
    EXPECT_EQ(lines[2], "2,5,6,7,8,9");
    EXPECT_EQ(lines[100], "100,495,496,497,498,499") << "the newest sample last";
}

}  // namespace
}  // namespace tarnov
