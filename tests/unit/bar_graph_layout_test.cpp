// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "display/bar_graph_layout.h"

namespace tarnov {
namespace {

// Checks how a measurement, an evaluation mode and a sensor description become the parts of a bar
// graph: the marked position, the tolerance verdict, the red bars and the tolerance bands. Two
// builders supply a plain line and a plain two-edge measurement, and each test changes just the
// fields it is about. LayOutBarGraph gets its input as arguments, so the cases need no order among
// themselves.
SensorDescription Line(std::uint16_t pixB = 1, std::uint16_t pixE = 1024, std::uint16_t subpixel = 2048)
{
    SensorDescription s;
    s.pixB = pixB;
    s.pixE = pixE;
    s.ccdsubpixel = subpixel;
    return s;
}

MeasurementValues Edges(std::uint16_t left, std::uint16_t right, std::uint16_t count = 2)
{
    MeasurementValues m;
    m.Ledge = left;
    m.Redge = right;
    m.edcnt = count;
    m.tVal = 500;
    m.tol = 20;
    return m;
}

TEST(BarGraphLayout, DisplayPositionByEvaluationMode)
{
    struct Case {
        std::uint16_t eMode;
        std::uint16_t left;
        std::uint16_t right;
        int position;
    };
    // Modes 2 to 4 mark the midpoint, cut to a whole pixel: (100 + 301) / 2 = 200. An edge of 0
    // stands for a missing one, and the position then falls back to 1.
    for (const Case c : {Case{0, 100, 301, 100}, Case{1, 100, 301, 301}, Case{2, 100, 301, 200},
                         Case{3, 100, 301, 200}, Case{4, 100, 301, 200}, Case{2, 0, 301, 1},
                         Case{3, 100, 0, 1}})
        EXPECT_EQ(LayOutBarGraph(Edges(c.left, c.right), c.eMode, Line()).position, c.position)
            << "mode " << c.eMode << " edges " << c.left << ", " << c.right;
}

TEST(BarGraphLayout, PositionIsLimitedToTheUsableLineThenTheAxis)
{
    EXPECT_EQ(LayOutBarGraph(Edges(0, 300), 2, Line(10)).position, 10) << "1 raised to pixB";
    EXPECT_EQ(LayOutBarGraph(Edges(900, 300), 0, Line(1, 512)).position, 512);
    EXPECT_EQ(LayOutBarGraph(Edges(3000, 300), 0, Line(1, 4000, 2048)).position, 2048);
    EXPECT_EQ(LayOutBarGraph(Edges(0, 300), 0, Line(0)).position, 1);
}

TEST(BarGraphLayout, ToleranceBoundsCountAsInside)
{
    // The lower bound is 40 - 60 = -20, so it must be computed signed; wrapped to 16 bits it would
    // shut out 0 and 40.
    MeasurementValues m = Edges(1, 2);
    m.tVal = 40;
    m.tol = 60;
    for (std::uint16_t value : {0, 40, 100}) {
        m.Mvalue = value;
        EXPECT_TRUE(LayOutBarGraph(m, 1, Line()).inTolerance) << value;
    }
    m.tVal = 500;
    m.tol = 20;
    m.Mvalue = 520;
    EXPECT_TRUE(LayOutBarGraph(m, 1, Line()).inTolerance);
    m.Mvalue = 521;
    EXPECT_FALSE(LayOutBarGraph(m, 1, Line()).inTolerance);
    m.Mvalue = 479;
    EXPECT_FALSE(LayOutBarGraph(m, 1, Line()).inTolerance);
}

TEST(BarGraphLayout, RedBarsCoverTheLineOutsideTheEdges)
{
    EXPECT_EQ(LayOutBarGraph(Edges(100, 300), 2, Line()).redBars, (std::vector<Span>{{1, 100}, {300, 1024}}));
    // With one edge, mvstart and mvend choose the side: the bar runs to the end of the line when
    // mvend is the greater.
    MeasurementValues one = Edges(100, 0, 1);
    one.mvstart = 10;
    one.mvend = 900;
    EXPECT_EQ(LayOutBarGraph(one, 0, Line()).redBars, (std::vector<Span>{{100, 1024}}));
    one.mvend = 10;  // equal: the start side
    EXPECT_EQ(LayOutBarGraph(one, 0, Line()).redBars, (std::vector<Span>{{1, 100}}));
    EXPECT_EQ(LayOutBarGraph(Edges(0, 0, 0), 0, Line()).redBars, (std::vector<Span>{{1, 0}, {0, 1024}}));
}

TEST(BarGraphLayout, BandsAroundTheTargetOrBothEdgesInTheWidthMode)
{
    MeasurementValues m = Edges(100, 301);
    m.tVal = 201;
    m.tol = 21;
    EXPECT_EQ(LayOutBarGraph(m, 2, Line()).bands, (std::vector<Span>{{90, 110}, {290, 310}}))
        << "h = 100, t = 10 around P = 200";
    EXPECT_EQ(LayOutBarGraph(m, 3, Line()).bands, (std::vector<Span>{{180, 222}}));
    // The target is still 500 with tolerance 20 here, so the empty result comes from the missing
    // edges.
    MeasurementValues none = Edges(0, 0, 0);
    EXPECT_TRUE(LayOutBarGraph(none, 2, Line()).bands.empty());
    none.tVal = 10;
    none.tol = 30;
    EXPECT_EQ(LayOutBarGraph(none, 4, Line()).bands, (std::vector<Span>{{-20, 40}})) << "signed ends";
}

}  // namespace
}  // namespace tarnov
