// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "app/message_window.h"
#include "platform/ui/elided_label.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using WindowFit = ProgramTest;

// Every control of the settings column shows whole across its viewport.
void ExpectColumnUnclipped(Program& p)
{
    QScrollArea& area = *p.main().scrollLeft;
    const int visibleWidth = area.viewport()->width();
    for (QWidget* control : p.main().columnLeft->findChildren<QWidget*>()) {
        // Hidden controls are skipped, since they take no room in the layout and their geometry
        // says nothing about what is shown.
        if (!control->isVisible() || control->parentWidget() == nullptr)
            continue;
        // Controls may sit inside nested containers, so their position is translated into the
        // column's coordinates before it is compared with the viewport.
        const QRect inColumn(control->mapTo(p.main().columnLeft, QPoint(0, 0)), control->size());
        EXPECT_LE(inColumn.right(), visibleWidth) << control->objectName().toStdString();
        // Fitting inside the viewport is not enough: a control squeezed below its minimum hint
        // would fit and still cut off its content.
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->objectName().toStdString();
    }
}

TEST_F(WindowFit, TheSmallestWindowFitsALaptopScreenAndShowsTheWholeSettingsColumn)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QWidget& panel = *p().panel;
    panel.resize(1, 1);  // as small as it goes
    ProcessEventsUntil([&] { return panel.size() != QSize(1, 1); });
    EXPECT_LE(panel.width(), 1366);
    // That leaves 708 pixels of height for the panel itself.
    EXPECT_LE(panel.height(), 768 - 60) << "room for a task bar and the title bar";
    ExpectColumnUnclipped(p());
    EXPECT_FALSE(p().main().scrollLeft->verticalScrollBar()->isVisible()) << "nothing of the column below the fold";
    EXPECT_GE(p().main().GRAPHVideo->height(), p().main().GRAPHVideo->minimumHeight());
}

TEST_F(WindowFit, TheColumnWidensWhenWhatItHoldsGrows)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // Labels and switch texts follow the sensor type, known only once the window is up.
    QLabel& label = *p().main().label_NUMPower;
    const int before = p().main().scrollLeft->width();
    // The new text only marks the layout as outdated; the widths change when the posted layout
    // events are handled, hence the wait.
    label.setText(QStringLiteral("Po&wer of the light source, in steps"));
    ProcessEventsUntil([&] { return p().main().scrollLeft->width() > before; });
    EXPECT_GT(p().main().scrollLeft->width(), before);
    ExpectColumnUnclipped(p());
    // The column could grow and still be too narrow, so the label must get the full width its new
    // text asks for.
    EXPECT_GE(label.width(), label.sizeHint().width());
}

// A status text of any length (a long file name, a broker's refusal) ends
// in "…" on the status line; the window keeps its width, and the tooltip,
// the screen reader's name and Messages keep the whole text.
TEST_F(WindowFit, ALongStatusTextNeverWidensTheWindow)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QWidget& panel = *p().panel;
    ProcessEventsUntil([] { return false; }, 0.05);
    const int width = panel.width();
    const std::string text = "Cannot save parameter file \"/home/" + std::string(244, 'n') + ".dat\": No space left";
    ShowStatus(p().link, text);
    ProcessEventsUntil([] { return false; }, 0.1);

    EXPECT_EQ(panel.width(), width);
    auto& status = *p().main().TEXTStatus;
    EXPECT_TRUE(status.elided());
    EXPECT_LE(status.sizeHint().width(), panel.width());
    EXPECT_EQ(status.text().toStdString(), text) << "the text itself is whole";
    EXPECT_EQ(status.toolTip().toStdString(), text);
    EXPECT_TRUE(status.accessibleName().endsWith(QString::fromStdString(text)));
    EXPECT_EQ(MessagesOf(p())->log().lines().back().text.toStdString(), text);
}

}  // namespace
}  // namespace tarnov::testing
