// SPDX-License-Identifier: GPL-3.0-or-later
// A remembered window place comes back whole on the screens present, however
// it was left: larger than any screen, at negative coordinates, beyond every
// screen (on one that is gone), half off a screen. A place that fits comes
// back as it was. The screens are those of laptop_screens.json, side by
// side; a window's frame is the platform's once it shows.
#include <gtest/gtest.h>

#include <QScreen>

#include <algorithm>
#include <utility>

#include "app/remembered_state.h"
#include "gui/program_fixture.h"

namespace tarnov::testing {
namespace {

// What saveGeometry leaves for a window at rect.
QByteArray SavedAt(const QRect& rect)
{
    QWidget window;
    window.setGeometry(rect);
    return window.saveGeometry();
}

struct SavedPlace {
    const char* what;
    QRect panel;
    QRect popup;
};

const QRect kHuge(100000, 100000, 100000, 100000);

const SavedPlace kPlaces[] = {
    {"larger than any screen, far beyond them", kHuge, kHuge},
    {"above and left of every screen", {-630, -470, 1100, 650}, {-630, -470, 640, 480}},
    {"beyond every screen", {9000, 300, 1100, 650}, {0, 5000, 640, 480}},
    {"half off the bottom right", {3000, 400, 1100, 650}, {3500, 500, 640, 480}},
};

class RememberedGeometry : public ProgramTest {
protected:
    void SetUp() override
    {
        ForgetRememberedState();
        replyLimit = 0.05;  // the silent port's line check need not wait out 1.5 s
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        ForgetRememberedState();
    }

    // Starts with both windows remembered at these places, POPUP open.
    void StartWith(const QRect& panel, const QRect& popup)
    {
        {
            const auto settings = ProgramSettings();
            settings->setValue("windows/panel", SavedAt(panel));
            settings->setValue("windows/popup", SavedAt(popup));
            settings->setValue("windows/popupOpen", true);
        }
        Start({nobody.device()});
        ASSERT_TRUE(ProcessEventsUntil([this] { return p().panel->isVisible() && p().popup->isVisible(); }, 10.0));
    }

    SilentPty nobody;
};

// The window, its frame included, lies whole within a screen's available area.
void ExpectWhollyOnAScreen(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const auto screens = QGuiApplication::screens();
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(),
                            [&frame](const QScreen* screen) { return screen->availableGeometry().contains(frame); }))
        << window.objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " " << frame.width()
        << "x" << frame.height();
}

TEST_F(RememberedGeometry, APlaceOffTheScreensComesBackWholeOnOne)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 4)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=.../laptop_screens.json";
    for (const SavedPlace& place : kPlaces) {
        SCOPED_TRACE(place.what);
        StartWith(place.panel, place.popup);
        ExpectWhollyOnAScreen(*p().panel);
        ExpectWhollyOnAScreen(*p().popup);
        TearDown();
    }
}

TEST_F(RememberedGeometry, APlaceThatFitsComesBackAsItWas)
{
    const QRect panel(2700, 20, 1100, 650);  // on the screen at 150 %
    const QRect popup(1400, 100, 700, 500);
    StartWith(panel, popup);
    for (auto [window, saved] : {std::pair<QWidget*, QRect>{p().panel.get(), panel}, {p().popup.get(), popup}}) {
        EXPECT_EQ(window->pos(), saved.topLeft()) << window->objectName().toStdString();  // the frame's corner
        EXPECT_EQ(window->size(), saved.size()) << window->objectName().toStdString();
    }
}

}  // namespace
}  // namespace tarnov::testing
