// SPDX-License-Identifier: GPL-3.0-or-later
// The main panel on the screens field engineers carry: 1366x768, 1280x720,
// and 1920x1080 at 150 % (1280x720 logical pixels at a ratio of 1.5), each
// with 40 px of height taken by a desktop panel and the title bar. These
// offscreen screens come from laptop_screens.json, which the test's
// platform argument names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>

#include "gui/program_fixture.h"

namespace tarnov::testing {
namespace {

// Height a desktop panel and a title bar take from the screen.
constexpr int kDesktopAllowance = 40;

class ScreenFit : public ProgramTest {
protected:
    // Every control of the groups that must be at hand, and the status line.
    std::vector<QWidget*> ControlsAtHand()
    {
        auto& m = p().main();
        std::vector<QWidget*> controls{m.TEXTStatus};
        for (QGroupBox* group : {m.groupParameters, m.groupTransfer, m.BTNGroup3, m.groupActions}) {
            controls.push_back(group);
            for (QWidget* control : group->findChildren<QWidget*>())
                if (control->isVisibleTo(p().panel.get()) && !control->inherits("QLineEdit"))  // a spin box's own editor is its field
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

TEST_F(ScreenFit, AtTheMinimumSizeEveryControlAtHandIsVisibleAndNoLabelIsClipped)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 3) << "run with QT_QPA_PLATFORM=offscreen:configfile=.../laptop_screens.json";
    for (QScreen* screen : screens) {
        SCOPED_TRACE(screen->name().toStdString());
        SilentPty nobody;
        Start({nobody.device()});
        QWidget& panel = *p().panel;
        panel.setScreen(screen);
        panel.move(screen->availableGeometry().topLeft());
        panel.resize(1, 1);  // as small as it goes
        ASSERT_TRUE(ProcessEventsUntil([&] { return panel.size() != QSize(1, 1) && panel.screen() == screen; }));
        ProcessEventsUntil([] { return false; }, 0.05);  // layouts settle

        const QSize room = screen->availableGeometry().size() - QSize(0, kDesktopAllowance);
        EXPECT_LE(panel.width(), room.width());
        EXPECT_LE(panel.height(), room.height());
        QScrollArea& column = *p().main().scrollLeft;
        EXPECT_GE(column.viewport()->height(), column.widget()->height()) << "the settings column does not scroll";

        for (QWidget* control : ControlsAtHand()) {
            const std::string name = control->objectName().isEmpty() ? control->metaObject()->className()
                                                                     : control->objectName().toStdString();
            const QRect where(control->mapTo(&panel, QPoint(0, 0)), control->size());
            EXPECT_TRUE(Visible(panel, column, *control).contains(where)) << name << " lies outside the window";
            if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && !label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << name << " is clipped";
            }
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_GE(button->width(), button->minimumSizeHint().width()) << name << " is clipped";
            }
            EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name << " is clipped";
        }
        TearDown();
    }
}

}  // namespace
}  // namespace tarnov::testing
