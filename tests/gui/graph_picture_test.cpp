// SPDX-License-Identifier: GPL-3.0-or-later
// A graph's picture with its caption: the title and time above, the legend
// below, a y scale the widget hides; the widget itself unchanged.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <set>

#include "platform/graph/caption_layout.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/graph_picture.h"
#include "support/picture_colours.h"

namespace tarnov::testing {
namespace {

// Draws a graph into images with different captions and looks at the pixels, the image's text
// fields and the widget afterwards. Both pixel helpers count whatever is not pure white as drawn,
// so they depend on a white background. Most tests draw the same graph at the same size with and
// without a caption, so that a difference can only come from the caption. The last one also asks
// LayOutCaption for the places of the title and the time and holds the picture against them.
bool Drawn(const QImage& image, QRect area)
{
    // QImage::pixel must not be asked outside the image. An area wholly outside becomes empty, the
    // loops do not run and the answer is false.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

// Uses the same test for white as Drawn, but counts, for checks that need to know how much more
// one picture shows than another. The mask leaves the alpha byte out of the comparison.
int DrawnPixels(const QImage& image, QRect area)
{
    int drawn = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            drawn += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return drawn;
}

class GraphPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph_.resize(400, 300);
        // As the bar graph on screen: no y scale.
        graph_.yAxis->setTicks(false);
        graph_.yAxis->setTickLabels(false);
        graph_.PlotRectangle(10, 0.2, 300, 0.8, 0xFF0000, 0xFF0000);
    }

    // Never shown: the tests draw it only into images, and read its axis settings to see that
    // drawing left them alone.
    platform::CursorGraph graph_;
};

TEST_F(GraphPicture, TitleTimeAndLegendAreDrawnAndWrittenIntoTheTextFields)
{
    const GraphCaption bare;
    GraphCaption full;
    full.title = "Bar graph";
    full.time = "2026-12-19T05:05:06.789+01:00";
    full.software = "tarnov-derar 2.4b";
    full.legend = {{"first", 0x123456}, {"second", 0xABCDEF}};

    const QImage plain = DrawGraphPicture(graph_, QSize(400, 300), bare);
    const QImage captioned = DrawGraphPicture(graph_, QSize(400, 300), full);
    EXPECT_EQ(captioned.width(), 400);
    EXPECT_GT(captioned.height(), plain.height()) << "the plot at the size asked for, the legend below it";
    // Measured in the graph's own font, so the strips checked below follow whatever font the
    // platform supplies.
    const int textHeight = QFontMetrics(graph_.font()).height();
    EXPECT_FALSE(Drawn(plain, QRect(0, 0, 400, textHeight)));
    EXPECT_TRUE(Drawn(captioned, QRect(0, 0, 200, textHeight + 6))) << "the title, on the left";
    EXPECT_TRUE(Drawn(captioned, QRect(200, 0, 200, textHeight + 6))) << "the time, on the right";
    // The swatches must contain their exact colour, not only shades blended into the background.
    for (const QRgb colour : {QRgb{0x123456}, QRgb{0xABCDEF}}) {
        EXPECT_TRUE(Colours(captioned).count(colour)) << std::hex << colour;
        EXPECT_FALSE(Colours(plain).count(colour)) << std::hex << colour;
    }
    EXPECT_EQ(captioned.text("Title"), "Bar graph");
    EXPECT_EQ(captioned.text("Creation Time"), "2026-12-19T05:05:06.789+01:00");
    EXPECT_EQ(captioned.text("Software"), "tarnov-derar 2.4b");
    // One line per entry in the legend's order, the colour as six lower-case hex digits, with no
    // line break after the last.
    EXPECT_EQ(captioned.text("Description"), "#123456: first\n#abcdef: second");
}

TEST_F(GraphPicture, AYScaleHiddenOnScreenIsDrawnOnlyIntoThePicture)
{
    GraphCaption scaled;
    scaled.yAxisLabel = "Bar height";
    const QImage without = DrawGraphPicture(graph_, QSize(400, 300), GraphCaption{});
    const QImage with = DrawGraphPicture(graph_, QSize(400, 300), scaled);
    // The y scale belongs at the left edge, so only the first 60 columns are compared. The margin
    // of 50 pixels asks for more than a stray line.
    EXPECT_GT(DrawnPixels(with, QRect(0, 0, 60, 300)), DrawnPixels(without, QRect(0, 0, 60, 300)) + 50)
        << "ticks, their labels and the axis label";
    // Looked at after both pictures are drawn, so a scale switched on for the picture and left on
    // would show here.
    EXPECT_FALSE(graph_.yAxis->tickLabels()) << "the widget keeps its look";
    EXPECT_FALSE(graph_.yAxis->ticks());
    EXPECT_TRUE(graph_.yAxis->label().isEmpty());
}

TEST_F(GraphPicture, ALegendWiderThanThePictureWrapsAndKeepsEveryEntry)
{
    GraphCaption caption;
    // Each step adds one to all three channels, from 0x102030 to 0x172737 for the eighth entry, so
    // that every entry has a colour of its own to be found by.
    for (int i = 0; i < 8; ++i)
        caption.legend.push_back({QStringLiteral("entry number %1").arg(i), QRgb(0x102030 + 0x010101 * i)});
    const QImage picture = DrawGraphPicture(graph_, QSize(220, 300), caption);
    EXPECT_EQ(picture.width(), 220);
    const std::set<QRgb> colours = Colours(picture);
    for (const LegendEntry& entry : caption.legend)
        EXPECT_TRUE(colours.count(entry.colour)) << entry.name.toStdString();
    const int lines = QFontMetrics(graph_.font()).height();
    // The reference has the same width and no legend, so the extra height is the legend's: more
    // than three lines of text for the eight entries.
    EXPECT_GT(picture.height(), DrawGraphPicture(graph_, QSize(220, 300), GraphCaption{}).height() + 3 * lines)
        << "the entries on lines of their own";
}

// The quality statistics' title and a time overlapped in the histogram's
// picture at the window's size (458 px); as narrow as the window gets and
// narrower, each text is drawn whole in its own place.
TEST_F(GraphPicture, TheTitleAndTheTimeNeverOverlapWhateverTheWidth)
{
    GraphCaption caption;
    caption.title = "TARNOV quality statistics: histogram of Mvalue";
    caption.time = "2026-12-19T05:05:06.789+01:00";
    QFont titleFont = graph_.font();
    // The title is measured in bold and the time in the plain font; bold text is usually wider, so
    // plain metrics could give the title too little room.
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics metrics(graph_.font());
    const int timeWidth = metrics.horizontalAdvance(caption.time);
    // From 900, where both texts fit on one line, through 458, where they must be stacked but the
    // title stays whole, down to 1, which is narrower than any text.
    for (const int width : {900, 458, 300, 120, 1}) {
        SCOPED_TRACE(width);
        const CaptionLayout layout = LayOutCaption(caption.title, titleMetrics, caption.time, metrics, width, 6);
        EXPECT_FALSE(layout.titleRect.intersects(layout.timeRect));
        EXPECT_EQ(layout.timeRect.width(), timeWidth) << "the time is never cut";
        // Comparing the two truth values checks both directions: the texts must share a line at
        // 900 and must not at any other width.
        EXPECT_EQ(layout.titleRect.top() == layout.timeRect.top(), width == 900) << "side by side only where both fit";
        // A shortened title has to end in an ellipsis (U+2026), and is accepted only below 458.
        EXPECT_TRUE(layout.title == caption.title || (layout.title.endsWith(QChar(0x2026)) && width < 458))
            << layout.title.toStdString();

        const QImage picture = DrawGraphPicture(graph_, QSize(width, 300), caption);
        // The 12 is the margin of 6 passed to LayOutCaption, once on each side. At width 1 the
        // picture therefore grows to the time's width plus 12.
        ASSERT_EQ(picture.width(), std::max(width, timeWidth + 12)) << "wide enough for the time";
        const QRect band(0, 0, picture.width(), layout.height);
        ASSERT_TRUE(band.contains(layout.titleRect) && band.contains(layout.timeRect));
        EXPECT_TRUE(Drawn(picture, layout.titleRect) || layout.title.isEmpty());
        EXPECT_TRUE(Drawn(picture, layout.timeRect));
        // Every pixel of the band drawn lies in one of the two texts' places.
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 0; x < band.width(); ++x) {
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    // One pixel of slack on each side allows for glyph edges that reach just past
                    // the measured rectangle. As an assertion it stops at the first stray pixel
                    // instead of reporting each one.
                    ASSERT_TRUE(layout.titleRect.adjusted(-1, -1, 1, 1).contains(x, y) ||
                                layout.timeRect.adjusted(-1, -1, 1, 1).contains(x, y))
                        << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarnov::testing
