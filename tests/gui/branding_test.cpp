// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <vector>

#include "app/contexts.h"
#include "branding/branding.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kDarkGrey = 0x808080;
constexpr QRgb kBlue = 0x0080FF;
constexpr QRgb kBlack = 0x000000;

QRgb Rgb(const QColor& colour)
{
    // QColor::rgb() fills the top byte with 0xFF, so white arrives as 0xFFFFFFFF. The mask leaves
    // 0xFFFFFF, which can equal kWhite; unmasked, no comparison with these constants would hold.
    return colour.rgb() & 0xFFFFFFu;
}

// A copy of what one label showed when it was read; at and area are in the header's own
// coordinates.
struct HeaderLine {
    QString text;
    QPoint at;
    int pointSize;  // as pixel heights, like the positions
    QRect area;
    QRgb textColour;
    QRgb background;
};

// The text lines on the header, in the order they were made.
std::vector<HeaderLine> HeaderLines(Program& p)
{
    std::vector<HeaderLine> lines;
    // findChildren keeps the order of the child list, and the tests index by it: firm lines first,
    // then the title, the version last.
    for (QLabel* label : p.main().DECOHeader->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // The logo is a QLabel too; counted as a text line, it would shift those indices.
        if (label == p.main().PICLogo)
            continue;
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
        // Without auto-fill the label would not paint its palette's Window colour, and the
        // background recorded below would say nothing about the screen.
        EXPECT_TRUE(label->autoFillBackground());
        EXPECT_EQ(label->font().family(), QApplication::font().family());
        // pixelSize() is -1 for a font set in points, so the expected 11 and 18 also require sizes
        // set in pixels.
        lines.push_back({label->text(), label->pos(), label->font().pixelSize(), label->geometry(),
                         Rgb(label->palette().color(QPalette::WindowText)),
                         Rgb(label->palette().color(QPalette::Window))});
    }
    return lines;
}

QRgb HeaderColour(Program& p)
{
    return Rgb(p.main().DECOHeader->palette().color(QPalette::Window));
}

// True when some opaque pixel of the logo's picture passes the test.
template <typename Test>
bool LogoHasPixel(Program& p, Test test)
{
    // ARGB32 gives plain, unpremultiplied colours beside their alpha. A logo without a pixmap
    // becomes a null image of height 0, so the loops do not run and the answer is false.
    const QImage image = p.main().PICLogo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255 && test(image.pixel(x, y) & 0xFFFFFFu))
                return true;
    return false;
}

using Branding = ProgramTest;

TEST_F(Branding, StartUpShowsVariant2OnThePanel)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();

    EXPECT_EQ(HeaderColour(p()), kBlue);
    const QImage header = m.DECOHeader->grab().toImage();
    // Row 3 lies above the logo and the text lines, which start at y 10 or lower, so this pixel is
    // the strip's own. The check above reads only the palette; this one reads what was painted.
    EXPECT_EQ(header.pixel(header.width() - 3, 3) & 0xFFFFFFu, kBlue) << "the strip is painted blue";
    EXPECT_EQ(m.PICLogo->pos(), QPoint(300, 10));
    // isVisible() also needs each parent to be shown, so this holds only with the panel on the
    // screen.
    EXPECT_TRUE(m.PICLogo->isVisible());
    EXPECT_TRUE(LogoHasPixel(p(), [](QRgb rgb) { return rgb == kWhite; })) << "the white logo for a blue strip";

    const auto lines = HeaderLines(p());
    // Three firm lines, the title and the version; fatal, because the indices up to 4 are used
    // below.
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(lines[i].text.isEmpty());
        EXPECT_EQ(lines[i].at, QPoint(15, 10 + 15 * i)) << "firm line " << i;
        EXPECT_EQ(lines[i].pointSize, 11);
    }
    EXPECT_EQ(lines[0].text, "Example Sensor Systems") << "a made-up firm";
    EXPECT_EQ(lines[3].text, "TARNOV-Derar");
    EXPECT_EQ(lines[3].at, QPoint(300, 35));
    EXPECT_EQ(lines[3].pointSize, 18);
    EXPECT_EQ(lines[4].text, "Version 2.4b");
    EXPECT_EQ(lines[4].at, QPoint(450, 40));
    EXPECT_EQ(lines[4].pointSize, 11);
    // The title starts at x 300 and the version at 450, so the title's label may be at most 150
    // pixels wide.
    EXPECT_LT(lines[3].area.right(), lines[4].area.left()) << "the title ends before the version";
    EXPECT_LE(lines[3].area.bottom(), m.DECOHeader->height()) << "the title stays on the strip";
    for (const HeaderLine& line : lines) {
        EXPECT_EQ(line.textColour, kWhite) << line.text.toStdString();
        EXPECT_EQ(line.background, kBlue) << line.text.toStdString();
    }
}

TEST(BrandVariants, EachVariantLaysOutItsHeader)
{
    struct Case {
        int variant;
        QRgb header;
        std::optional<QPoint> logo;  // none: hidden
        std::vector<int> firmLineTops;
        // Compared only for rows with firm lines; the others carry a 0 that is not read.
        QRgb firmText;
        QPoint title;
        QPoint version;
        QRgb titleText;
    };
    // In each row the version starts 150 pixels right of the title and 5 or 6 below it. Number 5
    // is left out here and has its place in the next test.
    const std::vector<Case> cases{
        {0, kWhite, std::nullopt, {}, 0, {20, 20}, {170, 26}, kDarkGrey},
        {1, kBlue, std::nullopt, {}, 0, {20, 20}, {170, 26}, kWhite},
        {2, kBlue, QPoint(300, 10), {10, 25, 40}, kWhite, {300, 35}, {450, 40}, kWhite},
        {3, kWhite, QPoint(470, 8), {}, 0, {20, 20}, {170, 26}, kDarkGrey},
        {4, kBlue, QPoint(470, 7), {7, 22, 37}, kWhite, {220, 30}, {370, 36}, kWhite},
        {6, kWhite, QPoint(670, 7), {10, 25, 40}, kBlack, {300, 22}, {450, 28}, kDarkGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant));
        // A new Program for each row, so no line or logo of an earlier variant is counted.
        Program p;
        p.szSoftName = "Title";
        p.szSoftVersion = "Version";
        ShowLogo(HeaderOf(p), c.variant);

        EXPECT_EQ(HeaderColour(p), c.header);
        // isHidden() tells whether the logo itself was hidden; isVisible() would also be false for
        // a shown logo in a window that is not on the screen.
        EXPECT_EQ(p.main().PICLogo->isHidden(), !c.logo);
        if (c.logo) {
            EXPECT_EQ(p.main().PICLogo->pos(), *c.logo);
            EXPECT_TRUE(LogoHasPixel(p, [&](QRgb rgb) { return rgb != c.header; })) << "drawn, and seen on its strip";
        }
        const auto lines = HeaderLines(p);
        // Variant 2 gives 3 + 2 = 5 lines, variant 0 gives 0 + 2 = 2. Being fatal, it also keeps
        // size() - 2 below from wrapping round.
        ASSERT_EQ(lines.size(), c.firmLineTops.size() + 2);
        for (std::size_t i = 0; i < c.firmLineTops.size(); ++i) {
            EXPECT_EQ(lines[i].at, QPoint(15, c.firmLineTops[i]));
            EXPECT_EQ(lines[i].pointSize, 11);
            EXPECT_EQ(lines[i].textColour, c.firmText);
        }
        const HeaderLine& title = lines[lines.size() - 2];
        const HeaderLine& version = lines.back();
        EXPECT_EQ(title.text, "Title");
        EXPECT_EQ(title.at, c.title);
        EXPECT_EQ(title.pointSize, 18);
        EXPECT_EQ(version.text, "Version");
        EXPECT_EQ(version.at, c.version);
        EXPECT_EQ(version.pointSize, 11);
        EXPECT_EQ(title.textColour, c.titleText);
        EXPECT_EQ(version.textColour, c.titleText);
        for (const HeaderLine& line : lines)
            EXPECT_EQ(line.background, c.header) << line.text.toStdString();
    }
}

TEST(BrandVariants, Variant5AndNumbersOutsideTheTableChangeNothing)
{
    Program p;
    p.szSoftName = "Title";
    p.szSoftVersion = "Version";
    // Variant 3 is the starting point because it shows a logo, so a hidden, moved or replaced one
    // would be noticed.
    ShowLogo(HeaderOf(p), 3);
    const QRgb colour = HeaderColour(p);
    const QPoint logoAt = p.main().PICLogo->pos();
    // The key stays with a pixmap and its copies; loading the same picture afresh would give
    // another key and be noticed.
    const qint64 logo = p.main().PICLogo->pixmap().cacheKey();
    const std::size_t lineCount = HeaderLines(p).size();

    // The gap in the table, then one below its first number and one past its last. All three run
    // on the same Program, so a change made by one would still show in the next.
    for (int variant : {5, -1, 7}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        ShowLogo(HeaderOf(p), variant);
        EXPECT_EQ(HeaderColour(p), colour);
        EXPECT_EQ(p.main().PICLogo->pos(), logoAt);
        EXPECT_FALSE(p.main().PICLogo->isHidden());
        EXPECT_EQ(p.main().PICLogo->pixmap().cacheKey(), logo);
        EXPECT_EQ(HeaderLines(p).size(), lineCount) << "no title or version line is added";
    }
}

}  // namespace
}  // namespace tarnov::testing
