// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ccd_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sim/ccd_evaluation.h"
#include "sim/sensor_model.h"

namespace tarnov::sim {
namespace {

// Sets the three fields the tests vary; the others keep the defaults of SensorConfig.
SensorConfig Config(std::uint16_t ccdvirtpixel, std::uint16_t adcmax = 1024, std::uint16_t ccdtype = 1)
{
    SensorConfig c;
    c.ccdvirtpixel = ccdvirtpixel;
    c.adcmax = adcmax;
    c.ccdtype = ccdtype;
    return c;
}

// Each call starts a new noise source from the same seed, so equal arguments give an identical
// line. The comparison with the model's first captured line depends on that.
LineSamples Render(const ObjectEdges& object, std::uint16_t ccdvirtpixel, Lighting lighting = {})
{
    Noise noise(kNoiseSeed);
    return RenderLine(object, ccdvirtpixel, lighting, noise);
}

// Derives spacing and threshold from the sensor's settings and searches only from eBeg to eEnd,
// both in virtual pixels. The model tests use it as well, to work out the edges of a captured line
// independently of the reply.
Edges EdgesOf(const LineSamples& line, std::uint16_t ccdvirtpixel, std::uint16_t adcmax, std::uint16_t eBeg,
              std::uint16_t eEnd)
{
    return FindEdges(line, VirtualPixelSpacing(ccdvirtpixel), NominalThreshold(adcmax), eBeg, eEnd);
}

TEST(CcdEdges, LieWhereTheObjectsEdgesAre)
{
    struct Case {
        const char* name;
        std::uint16_t ccdvirtpixel;
        std::uint16_t adcmax;
        std::uint16_t polarity;
        ObjectEdges object;
    };
    // A line has 256 samples, so on 2048 virtual pixels they lie 8 apart and on 4096 they lie 16
    // apart. An edge at 903.4 falls between samples 112 (896) and 113 (904).
    const Case cases[] = {
        {"left part of a 2048 line", 2048, 1024, 1, {300.0, 1100.0}},
        {"right part, edges between samples", 2048, 1024, 1, {903.4, 1702.7}},
        {"bright object on a dark background", 2048, 1024, 0, {512.5, 1300.2}},
        {"8-bit ADC on a 4096 line", 4096, 256, 1, {1001.0, 2999.5}},
        {"narrow object on a 512 line", 512, 1024, 1, {150.3, 251.0}},
        {"spacing 5 on an 1180 line", 1180, 1024, 1, {200.0, 933.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineSamples line = Render(c.object, c.ccdvirtpixel, {500, c.polarity, c.adcmax});
        // The window spans the whole line, so it hides neither edge.
        const Edges e = EdgesOf(line, c.ccdvirtpixel, c.adcmax, 0, c.ccdvirtpixel);
        EXPECT_EQ(e.edcnt, 2);
        // 1.5 virtual pixels is far less than the 8 or 16 between samples on the longer lines, so
        // taking the nearest sample would not be enough: the position has to be interpolated.
        EXPECT_NEAR(e.Ledge, c.object.left, 1.5);
        EXPECT_NEAR(e.Redge, c.object.right, 1.5);
    }
}

TEST(CcdEdges, OnlyCrossingsInsideTheWindowCount)
{
    // One rendered line serves all the cases; only the window changes.
    const ObjectEdges object{600.0, 1400.0};
    const LineSamples line = Render(object, 2048);
    struct Case {
        const char* name;
        std::uint16_t eBeg;
        std::uint16_t eEnd;
        std::uint16_t edcnt;
        double Ledge;  // expected positions; 0 stands for none
        double Redge;
    };
    // Ledge takes the first crossing inside the window, whichever side of the object it is. With a
    // window from 800 the edge at 600 is not seen, so the right edge at 1400 is reported as Ledge
    // and Redge stays 0.
    const Case cases[] = {
        {"both edges inside", 100, 1948, 2, 600.0, 1400.0},
        {"left edge left of the window", 800, 1948, 1, 1400.0, 0.0},
        {"right edge right of the window", 100, 1200, 1, 600.0, 0.0},
        {"object covers the window", 700, 1300, 0, 0.0, 0.0},
        {"object right of the window", 100, 500, 0, 0.0, 0.0},
        {"object left of the window", 1500, 2000, 0, 0.0, 0.0},
        {"window ends before it begins", 1948, 100, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Edges e = EdgesOf(line, 2048, 1024, c.eBeg, c.eEnd);
        EXPECT_EQ(e.edcnt, c.edcnt);
        EXPECT_NEAR(e.Ledge, c.Ledge, 1.5);
        EXPECT_NEAR(e.Redge, c.Redge, 1.5);
    }
}

TEST(CcdEvaluation, MeasuredValueByEvaluationMode)
{
    // The sum of these edges is odd, which shows the rounding of the centre: (300 + 1101) / 2 is
    // 700.5 and is expected as 700.
    const Edges two{300, 1101, 2};
    const Edges one{300, 0, 1};
    struct Case {
        std::uint16_t eMode;
        Edges edges;
        std::uint16_t Mvalue;
    };
    // Modes 0 and 1 give an edge, 2 the width (1101 - 300 = 801), 3 and 4 the centre. An unknown
    // mode gives 0, and so does the width when only one edge was found, whereas mode 0 still works
    // with one.
    const Case cases[] = {
        {0, two, 300}, {1, two, 1101}, {2, two, 801}, {3, two, 700}, {4, two, 700},
        {5, two, 0},   {2, one, 0},    {0, one, 300}, {2, Edges{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eMode " << c.eMode << ", edcnt " << c.edges.edcnt);
        EXPECT_EQ(MeasuredValue(c.eMode, c.edges), c.Mvalue);
    }
}

TEST(CcdEvaluation, MicrometresFromSlopeAndIntercept)
{
    struct Case {
        const char* name;
        std::uint16_t Mvalue;
        std::uint16_t slope;
        std::uint16_t intersect;
        std::uint16_t ccdtype;
        std::int32_t umValue;
    };
    // The expected values follow Mvalue · slope / M + (intersect - 30000), with M 512 for type 104
    // and 1024 for the other types here. First case: 800 · 2048 / 1024 - 100 = 1500. Truncation: 3
    // · 1536 / 1024 is 4.5 and becomes 4. The last case gives 51199 + 35535 = 86734, more than a
    // 16-bit result could hold.
    const Case cases[] = {
        {"slope 2.0, intercept -100", 800, 2048, 29900, 1, 1500},
        {"M 512 for type 104", 800, 1024, 29900, 104, 1500},
        {"M 1024 for type 103", 800, 1024, 29900, 103, 700},
        {"negative", 10, 2048, 29900, 1, -80},
        {"fraction truncated", 3, 1536, 30000, 1, 4},
        {"neutral", 1234, 1024, 30000, 1, 1234},
        {"beyond 16 bits", 800, 65535, 65535, 1, 51199 + 35535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Micrometres(c.Mvalue, c.slope, c.intersect, c.ccdtype), c.umValue);
    }
}

TEST(CcdVideoLine, SamplesSitOnTheVirtualPixelSpacing)
{
    for (const std::uint16_t virt : {512, 1180, 2048, 4096, 8192, 1000}) {
        // Object positions below are multiples of the spacing, which puts the edges exactly on
        // samples 100 and 150 whatever the line length.
        const int k = VirtualPixelSpacing(virt);
        SCOPED_TRACE(testing::Message() << "ccdvirtpixel " << virt << ", spacing " << k);
        // Dark from sample 100 to 150: only samples well inside are dark.
        const LineSamples line = Render({100.0 * k, 150.0 * k}, virt);
        // Must hold before the fixed indices below, up to 255, may be used.
        ASSERT_EQ(line.size(), 256u);
        // Three samples outside the edges must show full background and two inside full darkness,
        // so the blur of an edge may reach no further than that. The tolerance of 4 counts leaves
        // room for noise.
        for (const std::size_t i : {0u, 97u, 153u, 255u})
            EXPECT_NEAR(line[i], 0.80 * 1024, 4) << "sample " << i;
        for (const std::size_t i : {102u, 125u, 148u})
            EXPECT_NEAR(line[i], 0.15 * 1024, 4) << "sample " << i;
        // Halfway between the two levels: (0.80 + 0.15) / 2 = 0.475 of full scale.
        EXPECT_NEAR(line[100], 0.475 * 1024, 4) << "the edge itself, halfway";
    }
}

TEST(CcdVideoLine, BrightnessFollowsPowerPolarityAndFullScale)
{
    struct Case {
        const char* name;
        Lighting lighting;
        double background;
        double object;
    };
    // Levels are 0.80 and 0.15 of full scale at power 500 and scale with the power; polarity 0
    // swaps them. At power 1000 the background would be 1.6 · 1024 = 1638 and is held at 1023,
    // while the object doubles to 307.
    const Case cases[] = {
        {"nominal", {500, 1, 1024}, 819, 154},
        {"bright object, polarity 0", {500, 0, 1024}, 154, 819},
        {"8-bit ADC", {500, 1, 256}, 205, 38},
        {"half power", {250, 1, 1024}, 410, 77},
        {"full power saturates", {1000, 1, 1024}, 1023, 307},
        {"no light", {0, 1, 1024}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineSamples line = Render({800.0, 1200.0}, 2048, c.lighting);
        const int fullScale = c.lighting.adcmax == 256 ? 256 : 1024;
        // At 8 virtual pixels a sample, sample 20 lies at 160, well left of the object, and sample
        // 125 at 1000, in its middle.
        EXPECT_NEAR(line[20], c.background, 4);
        EXPECT_NEAR(line[125], c.object, 4);
        // Strictly less, as the highest reading is one below full scale: 1023 or 255.
        EXPECT_LT(*std::max_element(line.begin(), line.end()), fullScale);
    }
}

TEST(CcdVideoLine, CarriesAFewCountsOfNoise)
{
    const LineSamples line = Render({800.0, 1200.0}, 2048);
    // The first 90 samples end at position 712, short of the edge at 800, so whatever spread they
    // show is noise alone.
    const auto [low, high] = std::minmax_element(line.begin(), line.begin() + 90);
    EXPECT_LT(*low, *high);
    EXPECT_LE(*high - *low, 8);
}

// Gives each test its own model with default settings, at time zero. Tests change words of ram_
// and then call Measure, so the model sees the new parameters at the next measurement without
// being built again.
class CcdModelTest : public testing::Test {
protected:
    Packet Measure() { return model_.Measure(ram_); }

    // The order of these three matters: members are initialised as declared, ram_ from config_ and
    // model_ from both.
    SensorConfig config_ = SensorConfig{};
    Packet ram_ = DefaultParameterPacket(config_);
    CcdModel model_{config_, ram_};
};

TEST_F(CcdModelTest, StartsWithTheLineAtTimeZero)
{
    EXPECT_EQ(model_.elapsed(), 0.0);
    // The line is there before any measurement is asked for. Comparing it exactly, noise included,
    // works because Render starts from kNoiseSeed too.
    EXPECT_EQ(model_.capturedLine(), Render(ObjectAt(0.0, config_.ccdvirtpixel), config_.ccdvirtpixel));
}

TEST_F(CcdModelTest, ReplyWordsDescribeTheCapturedLine)
{
    ram_[12] = 2048;   // slope 2.0
    ram_[13] = 29900;  // intercept -100
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // A measurement first moves time on by one step and then captures, so the time, object and
        // line read below are those this reply describes.
        const Packet w = Measure();
        EXPECT_DOUBLE_EQ(model_.elapsed(), step * kMeasurementStep);
        const ObjectEdges object = ObjectAt(model_.elapsed(), config_.ccdvirtpixel);
        const LineSamples& line = model_.capturedLine();
        // Words 6 and 7 of the parameters are the window, the same one the model evaluates with.
        const Edges e = EdgesOf(line, config_.ccdvirtpixel, config_.adcmax, ram_[6], ram_[7]);
        EXPECT_NEAR(w[0], object.left, 1.5);
        EXPECT_NEAR(w[1], object.right, 1.5);
        EXPECT_EQ(w[0], e.Ledge);
        EXPECT_EQ(w[1], e.Redge);
        EXPECT_EQ(w[2], e.Redge - e.Ledge) << "eMode 2: the width";
        // umValue comes as two 16-bit words, low one first. Slope 2.0 and intercept -100 make it
        // twice the width less 100.
        EXPECT_EQ(w[3] + 65536 * w[4], 2 * w[2] - 100) << "umValue";
        EXPECT_EQ(w[5], ram_[8]) << "tVal";
        EXPECT_EQ(w[6], ram_[9]) << "tol";
        EXPECT_EQ(w[7], 2) << "edcnt";
        EXPECT_EQ(w[8], line.front()) << "mvstart";
        EXPECT_EQ(w[9], line.back()) << "mvend";
        // Words 11 and 12 are left out here because they carry the analog limits.
        for (const int unused : {10, 13, 14, 15})
            EXPECT_EQ(w[unused], 0) << "word " << unused;
    }
}

TEST_F(CcdModelTest, MicrometresSplitIntoLowAndHighWords)
{
    ram_[5] = 0;  // eMode 0: Mvalue is the left edge
    struct Case {
        const char* name;
        std::uint16_t slope;
        std::uint16_t intersect;
        std::uint16_t low;
        std::uint16_t high;
    };
    // Slope 0 removes the measured value, so umValue is the intercept alone: 29900 - 30000 = -100,
    // in 32 bits 0xFFFFFF9C, which splits into 0xFF9C and 0xFFFF.
    const Case cases[] = {
        {"-100 in two's complement", 0, 29900, 0xFF9C, 0xFFFF},
        {"-1", 0, 29999, 0xFFFF, 0xFFFF},
        {"35535 fits the low word", 0, 65535, 35535, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ram_[12] = c.slope;
        ram_[13] = c.intersect;
        const Packet w = Measure();
        EXPECT_EQ(w[3], c.low);
        EXPECT_EQ(w[4], c.high);
    }
    ram_[12] = 65535;  // slope almost 64
    const Packet w = Measure();
    EXPECT_GE(w[4], 1) << "beyond 16 bits";
    // The intercept word is still 65535 from the last case, hence 65535 - 30000 = 35535. The
    // integer division truncates before the intercept is added.
    EXPECT_EQ(w[3] + 65536 * w[4], 65535 * w[2] / 1024 + 35535);
}

TEST_F(CcdModelTest, AnalogLimitsFollowTheMeasuredValueUntilReset)
{
    // The limits start crossed, the maximum at 0 and the minimum at the last virtual pixel, so
    // that the first measured value replaces both.
    EXPECT_EQ(model_.anaMax(), 0);
    EXPECT_EQ(model_.anaMin(), config_.ccdvirtpixel - 1);
    std::uint16_t highest = 0;
    std::uint16_t lowest = 0xFFFF;
    for (int step = 0; step < 100; ++step) {
        const Packet w = Measure();
        highest = std::max(highest, w[2]);
        lowest = std::min(lowest, w[2]);
        // Checked after every step, so a limit that lags by one measurement is caught as well.
        ASSERT_EQ(w[11], highest) << "step " << step;
        ASSERT_EQ(w[12], lowest) << "step " << step;
    }
    // Without movement in the width the loop above would prove little.
    EXPECT_LT(lowest, highest);

    model_.ResetAnalogLimits();
    EXPECT_EQ(model_.anaMax(), 0);
    EXPECT_EQ(model_.anaMin(), config_.ccdvirtpixel - 1);
    const Packet w = Measure();
    // The first measurement after a reset sets both limits to its own value, so nothing of the
    // earlier hundred remains.
    EXPECT_EQ(w[11], w[2]);
    EXPECT_EQ(w[12], w[2]);
}

TEST_F(CcdModelTest, SameRequestsGiveTheSameAnswers)
{
    // Built from the same configuration and parameters and asked the same number of times, so time
    // and noise must advance alike in both.
    CcdModel twin(config_, ram_);
    bool lineChanged = false;
    for (int step = 0; step < 50; ++step) {
        const LineSamples before = model_.capturedLine();
        ASSERT_EQ(Measure(), twin.Measure(ram_)) << "step " << step;
        ASSERT_EQ(model_.capturedLine(), twin.capturedLine()) << "step " << step;
        // Remembers whether the line ever differed from the one before; two models that stood
        // still would also agree with each other.
        lineChanged = lineChanged || model_.capturedLine() != before;
    }
    EXPECT_TRUE(lineChanged);
}

TEST_F(CcdModelTest, DefaultWidthLeavesAndReentersTheToleranceBand)
{
    const int tVal = ram_[8];
    const int tTol = ram_[9];
    int leaves = 0;
    int entries = 0;
    // Counting starts as if inside the band, so a first width outside it counts as a leave.
    bool inside = true;
    for (int step = 0; step < 300; ++step) {
        const Packet w = Measure();
        // A missing edge would make the width 0 and pass for a departure from the band.
        ASSERT_EQ(w[7], 2) << "both edges found at step " << step;
        // A width exactly tTol away from tVal still counts as inside.
        const bool nowInside = std::abs(w[2] - tVal) <= tTol;
        leaves += inside && !nowInside;
        entries += !inside && nowInside;
        inside = nowInside;
    }
    EXPECT_GE(leaves, 2);
    EXPECT_GE(entries, 2);
}

// At 100 positions a second the width climbs 150 in 1.5 s, falls 300 and
// climbs back: a triangle about the nominal width, standing still.
TEST(CcdDrift, WidthClimbsFallsAndReturnsAboutTheNominalOne)
{
    const std::uint16_t pixels = SensorConfig{}.ccdvirtpixel;
    const double nominal = NominalObjectWidth(pixels);
    struct Case {
        double seconds;
        double offset;
    };
    // At 2.5 s the width has climbed 150 and fallen 100 again, leaving +50; at 4.5 s it has fallen
    // the full 300 to -150. The cycle takes 6 s, so 6.5 s gives the same as 0.5 s.
    for (const Case c : {Case{0.0, 0.0}, Case{0.5, 50.0}, Case{1.5, 150.0}, Case{2.5, 50.0}, Case{4.5, -150.0},
                         Case{5.5, -50.0}, Case{6.0, 0.0}, Case{6.5, 50.0}}) {
        SCOPED_TRACE(c.seconds);
        const ObjectEdges e = DriftingObjectAt(c.seconds, pixels, 100);
        EXPECT_NEAR(e.right - e.left, nominal + c.offset, 1e-9);
        const ObjectEdges start = DriftingObjectAt(0.0, pixels, 100);
        // A fixed midpoint means each edge moves by half the change in width.
        EXPECT_NEAR((e.left + e.right) / 2.0, (start.left + start.right) / 2.0, 1e-9) << "only the width drifts";
    }
}

TEST(CcdModel, EvaluatesWithTheParameterSetItIsGiven)
{
    const SensorConfig config = Config(4096, 256, 104);
    Packet ram = DefaultParameterPacket(config);
    ram[5] = 0;  // eMode: left edge
    CcdModel model(config, ram);
    const Packet left = model.Measure(ram);
    // CurrentMvalue evaluates the line already captured, so it can be compared with the edges of
    // the earlier reply; a new capture would have moved the object.
    EXPECT_EQ(model.CurrentMvalue(ram), left[0]);
    ram[5] = 1;
    EXPECT_EQ(model.CurrentMvalue(ram), left[1]);
    // Mode 1 needs the right edge, and with only the left one inside the window the value is 0.
    ram[7] = static_cast<std::uint16_t>(left[1] - 20);  // the window ends left of the right edge
    EXPECT_EQ(model.CurrentMvalue(ram), 0);
    // The measurement in mode 0 set the minimum to the left edge. Had the evaluations counted, the
    // 0 just above would have lowered it.
    EXPECT_EQ(model.anaMin(), left[0]) << "evaluating alone moves neither limit";
}

}  // namespace
}  // namespace tarnov::sim
