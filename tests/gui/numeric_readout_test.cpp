// SPDX-License-Identifier: GPL-3.0-or-later
// A readout shows a value whole or not at all: part of a number reads as
// another number (the last three digits of 1621 are 621).
#include "platform/ui/numeric_readout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <ostream>
#include <string>

#include "support/text_ink.h"

namespace tarnov::platform {
namespace {

using testing::InkIn;
using testing::InkWidthOf;
using testing::PictureOf;

// Clear of the readout's frame, where only its text can leave ink.
constexpr int kFrameInset = 3;

std::optional<testing::InkColumns> InkOf(NumericReadout& readout)
{
    const testing::WidgetPicture picture = PictureOf(readout, kFrameInset);
    return InkIn(picture.image, picture.inside, readout.palette().color(QPalette::Base).rgb());
}

struct TooWide {
    const char* what;
    double lowest, highest;  // the range the readout is sized for
    int decimals;
    double value;
    const char* text;
};

void PrintTo(const TooWide& c, std::ostream* out)
{
    *out << c.what;
}

class NumericReadoutGuard : public ::testing::TestWithParam<TooWide> {};

TEST_P(NumericReadoutGuard, AValueWiderThanTheReadoutShowsNothingUntilItFits)
{
    const TooWide& c = GetParam();
    NumericReadout readout;
    readout.setDecimals(c.decimals);
    readout.setValueRange(c.lowest, c.highest);
    readout.setFixedWidth(readout.minimumSizeHint().width());  // as at the window's minimum size
    readout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&readout));

    readout.setValue(c.value);
    EXPECT_EQ(readout.text(), c.text) << "screen readers and copies keep the whole value";
    EXPECT_TRUE(readout.shownText().isEmpty());
    EXPECT_FALSE(InkOf(readout)) << "no digit of a value that does not fit is drawn";

    readout.setFixedWidth(readout.width() + readout.fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    EXPECT_EQ(readout.shownText(), c.text);
    const std::optional<testing::InkColumns> ink = InkOf(readout);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->width(), InkWidthOf(c.text, readout.font(), readout.devicePixelRatioF()), 2.0)
        << "the whole value once it fits";
}

INSTANTIATE_TEST_SUITE_P(Table, NumericReadoutGuard,
                         ::testing::Values(TooWide{"a digit more", 0, 4096, 0, 16210, "16210"},
                                           TooWide{"a sign more", 0, 4096, 0, -1621, "-1621"},
                                           TooWide{"decimals wider", 0, 64, 4, 640.5, "640.5000"}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace tarnov::platform
