// SPDX-License-Identifier: GPL-3.0-or-later
// The main panel on the screens field engineers carry: 1366x768, 1280x720,
// 1920x1080 at 150 % and 2560x1440 at 200 % (1280x720 logical pixels at a
// ratio of 1.5 and 2), each with 40 px of height taken by a desktop panel
// and the title bar. These offscreen screens come from laptop_screens.json,
// which the test's platform argument names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>

#include "gui/program_fixture.h"
#include "platform/graph/strip_chart.h"
#include "platform/ui/numeric_readout.h"
#include "support/text_ink.h"

namespace tarnov::testing {
namespace {

// Height a desktop panel and a title bar take from the screen.
constexpr int kDesktopAllowance = 40;
constexpr int kScreens = 4;

std::string NameOf(const QObject& object)
{
    return object.objectName().isEmpty() ? object.metaObject()->className() : object.objectName().toStdString();
}

class ScreenFit : public ProgramTest {
protected:
    static QList<QScreen*> Screens()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        EXPECT_EQ(screens.size(), kScreens) << "run with QT_QPA_PLATFORM=offscreen:configfile=.../laptop_screens.json";
        return screens;
    }

    // The window on the screen, as small as it goes, its layouts settled.
    static void ShrinkOnto(QWidget& window, QScreen* screen)
    {
        window.setScreen(screen);
        window.move(screen->availableGeometry().topLeft());
        window.resize(1, 1);
        ASSERT_TRUE(ProcessEventsUntil([&] { return window.size() != QSize(1, 1) && window.screen() == screen; }));
        ProcessEventsUntil([] { return false; }, 0.05);
    }

    // Every control of the groups that must be at hand, the readouts and the
    // graphs' tools, and the status line.
    std::vector<QWidget*> ControlsAtHand()
    {
        auto& m = p().main();
        std::vector<QWidget*> controls{m.TEXTStatus, m.BTNFreeze, m.BTNVideoFullRange, m.labelGraphHint};
        for (QGroupBox* group :
             {m.groupParameters, m.groupTransfer, m.BTNGroup3, m.groupActions, m.groupReadouts}) {
            controls.push_back(group);
            for (QWidget* control : group->findChildren<QWidget*>())
                if (control->isVisibleTo(p().panel.get()) &&
                    !qobject_cast<QAbstractSpinBox*>(control->parentWidget()))  // a spin box's own editor is its field
                    controls.push_back(control);
        }
        return controls;
    }
};

// Where a control lies within the visible part of PANEL: inside the
// settings column's viewport when it stands there, inside the panel
// otherwise.
QRect Visible(QWidget& panel, QScrollArea& column, QWidget& control)
{
    QRect room = panel.rect();
    if (column.widget()->isAncestorOf(&control))
        room &= QRect(column.viewport()->mapTo(&panel, QPoint(0, 0)), column.viewport()->size());
    return room;
}

void ExpectNotClipped(QWidget& control)
{
    const std::string name = NameOf(control);
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " is cut off";
        } else {
            EXPECT_GE(label->width(), label->sizeHint().width()) << name << " is clipped";
        }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        EXPECT_GE(button->width(), button->minimumSizeHint().width()) << name << " is clipped";
    }
    if (auto* readout = qobject_cast<platform::NumericReadout*>(&control)) {
        EXPECT_GE(readout->width(), readout->sizeHint().width()) << name << " is narrower than its widest value";
    }
    EXPECT_GE(control.height(), control.minimumSizeHint().height()) << name << " is clipped";
}

TEST_F(ScreenFit, AtTheMinimumSizeEveryControlAtHandIsVisibleAndNoLabelIsClipped)
{
    for (QScreen* screen : Screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        SilentPty nobody;
        Start({nobody.device()});
        QWidget& panel = *p().panel;
        ShrinkOnto(panel, screen);

        const QSize room = screen->availableGeometry().size() - QSize(0, kDesktopAllowance);
        EXPECT_LE(panel.width(), room.width());
        EXPECT_LE(panel.height(), room.height());
        QScrollArea& column = *p().main().scrollLeft;
        EXPECT_GE(column.viewport()->height(), column.widget()->height()) << "the settings column does not scroll";

        for (QWidget* control : ControlsAtHand()) {
            const QRect where(control->mapTo(&panel, QPoint(0, 0)), control->size());
            EXPECT_TRUE(Visible(panel, column, *control).contains(where))
                << NameOf(*control) << " lies outside the window";
            ExpectNotClipped(*control);
        }
        TearDown();
    }
}

// The widest values a readout must show for the sensor below: 8192
// positions, and a type whose slope word counts 512ths, so that its sizes
// in µm reach seven digits (65535 / 512 x 8192 + 65535 - 30000) and its
// fitted slope three before the point.
struct WidestValue {
    const char* readout;
    double value;
    const char* shown;
};
constexpr WidestValue kWidestValues[] = {
    {"NUMLedgeReadout", 8192, "8192"},       {"NUMRedgeReadout", 8192, "8192"},
    {"NUMMvalueReadout", 8192, "8192"},      {"NUMMvalueReadout2", 8192, "8192"},
    {"NUMTolReadout", 8192, "8192"},         {"NUMAnaMaxReadout", 8192, "8192"},
    {"NUMAnaMinReadout", 8192, "8192"},      {"NUMUmValueReadout", 1084095, "1084095"},
    {"NUMUmValueReadout", -30000, "-30000"}, {"NUMObject1Readout", 8192, "8192"},
    {"NUMObject2Readout", 8192, "8192"},     {"NUMFitSlope", 65534.0 / 512, "127.9961"},
    {"NUMFitOffset", -30000, "-30000.0000"}, {"NUMFitOffset", 30000.9999, "30000.9999"},
};

sim::SensorConfig WidestSensor()
{
    sim::SensorConfig config;
    config.ccdtype = 104;
    config.ccdmaxpixel = 1536;
    config.ccdvirtpixel = 8192;
    return config;
}

// What the user sees of a readout: the shown text, and the ink of its
// picture, which spans as wide as that text drawn whole and starts clear of
// the readout's left edge (a value QLineEdit scrolled would be cut there).
void ExpectShownWhole(platform::NumericReadout& readout, const std::string& shown)
{
    constexpr int kFrameInset = 3;
    EXPECT_EQ(readout.shownText().toStdString(), shown);
    const WidgetPicture picture = PictureOf(readout, kFrameInset);
    const std::optional<InkColumns> ink =
        InkIn(picture.image, picture.inside, readout.palette().color(QPalette::Base).rgb());
    ASSERT_TRUE(ink) << "nothing shown";
    const int whole = InkWidthOf(QString::fromStdString(shown), readout.font(), picture.image.devicePixelRatio());
    EXPECT_NEAR(ink->width(), whole, 2.0);
    EXPECT_GT(ink->first, picture.inside.left());
}

// Where the panel gives the readout room, and as narrow as any layout may
// make it: its minimum width.
void ExpectShownWholeAtEveryWidth(platform::NumericReadout& readout, const std::string& shown)
{
    EXPECT_GE(readout.width(), readout.sizeHint().width());
    ExpectShownWhole(readout, shown);
    const QSize placed = readout.size();
    readout.resize(readout.minimumSizeHint().width(), placed.height());
    ExpectShownWhole(readout, shown);
    readout.resize(placed);
}

TEST_F(ScreenFit, AfterARunEveryReadoutShowsItsWidestValuesWholeAndTheLegendEveryName)
{
    for (QScreen* screen : Screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        SimulatedSensor sensor(WidestSensor());
        Start({sensor.device()});
        auto& m = p().main();
        ShrinkOnto(*p().panel, screen);
        Click(m.TOGGBTN_ParaII);
        ShrinkOnto(*p().popup, screen);
        Program* program = &p();
        WhenReady([program] { return program->stop_flag == 0 && program->measurement.Mvalue != 0; },
                  [&m] { Click(m.BTNStop); });
        Click(m.BTNRun);  // returns once run mode has ended

        for (const WidestValue& widest : kWidestValues) {
            SCOPED_TRACE(std::string(widest.readout) + " " + widest.shown);
            auto* readout = p().panel->findChild<platform::NumericReadout*>(widest.readout);
            if (readout == nullptr)
                readout = p().popup->findChild<platform::NumericReadout*>(widest.readout);
            ASSERT_NE(readout, nullptr);
            readout->setValue(widest.value);
            ExpectShownWholeAtEveryWidth(*readout, widest.shown);
        }

        platform::StripChart& chart = *m.STRIPRaw;
        ASSERT_TRUE(chart.isVisible());
        chart.replotNow();
        int names = 0;
        for (int cell = 0; cell < chart.legend->itemCount(); ++cell) {
            const QCPAbstractLegendItem* item = chart.legend->item(cell);
            if (item == nullptr)
                continue;  // a wrapped legend's empty cell
            ++names;
            EXPECT_GE(item->outerRect().width(), item->minimumOuterSizeHint().width()) << "legend item " << cell;
            EXPECT_TRUE(chart.rect().contains(item->outerRect())) << "legend item " << cell;
        }
        EXPECT_EQ(names, 5);
        TearDown();
    }
}

}  // namespace
}  // namespace tarnov::testing
