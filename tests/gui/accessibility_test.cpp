// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: the status line, a status bar, and the link
// lamp by their current texts (a name that changes is announced by Qt
// itself; the offscreen platform has no screen reader to hear it); the
// graphs as charts with a name and a description of what they show; the
// storage targets and the two states of a switch as radio buttons; the
// graph hint readable against its background.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/binary_switch.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Accessibility = ProgramTest;

TEST_F(Accessibility, StatusLineAndLampAreReadByTheirCurrentText)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    const auto name = [](QWidget* w) { return Accessible(w)->text(QAccessible::Name).toStdString(); };
    EXPECT_EQ(Accessible(m.TEXTStatus)->role(), QAccessible::StatusBar);
    EXPECT_EQ(name(m.TEXTStatus), "Status: " + m.TEXTStatus->text().toStdString());
    EXPECT_EQ(name(m.LEDLink), "Link: Answering");

    sensor.server().SetAnswerHook([](const Frame&, std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; });
    Click(m.BTNGet);
    EXPECT_EQ(m.TEXTStatus->text(), "Timeout-RS-232...");
    EXPECT_EQ(name(m.TEXTStatus), "Status: Timeout-RS-232...");
    EXPECT_EQ(name(m.LEDLink), "Link: No answer");
}

TEST_F(Accessibility, GraphsAreChartsThatDescribeWhatTheyShow)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    for (QWidget* graph : {static_cast<QWidget*>(m.GRAPHBar), static_cast<QWidget*>(m.GRAPHVideo),
                           static_cast<QWidget*>(m.STRIPRaw)}) {
        SCOPED_TRACE(graph->objectName().toStdString());
        QAccessibleInterface* chart = Accessible(graph);
        EXPECT_EQ(chart->role(), QAccessible::Chart);
        EXPECT_FALSE(chart->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(chart->text(QAccessible::Description).isEmpty());
    }
    EXPECT_EQ(Accessible(m.STRIPRaw)->text(QAccessible::Description), "No measurement yet.");

    Program* program = &p();
    WhenReady([program] { return program->stop_flag == 0 && program->measurement.edcnt == 2; },
              [program] { program->stop_flag = 1; });
    Click(m.BTNRun);
    const MeasurementValues& last = p().measurement;
    const QString bar = Accessible(m.GRAPHBar)->text(QAccessible::Description);
    const QString edges = QString("Edges at %1 and %2; measured value %3").arg(last.Ledge).arg(last.Redge);
    EXPECT_TRUE(bar.startsWith(edges.arg(last.Mvalue))) << bar.toStdString();
    const QString strip = Accessible(m.STRIPRaw)->text(QAccessible::Description);
    EXPECT_TRUE(strip.contains(QString("newest %1").arg(last.Mvalue))) << strip.toStdString();
}

TEST_F(Accessibility, ChoicesOfOneAreRadioButtonsAndTheHintIsReadable)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    for (QWidget* choice : std::vector<QWidget*>{m.RBTRam, m.RBTEeprom, m.RBTFile})
        EXPECT_EQ(Accessible(choice)->role(), QAccessible::RadioButton) << choice->objectName().toStdString();

    const QPalette& colours = m.labelGraphHint->palette();
    const QPalette::ColorGroup group = m.labelGraphHint->isEnabled() ? QPalette::Active : QPalette::Disabled;
    EXPECT_GE(Contrast(colours.color(group, QPalette::WindowText), colours.color(group, QPalette::Window)), 4.5);
}

// Each state of a switch is a radio button in the switch's group: the one
// lit is checked, and a screen reader's toggle picks the other state as a
// click does. Toggling the state already picked leaves it.
TEST_F(Accessibility, TwoStateSwitchesAreRadioButtonsInAGroupNamedByTheSwitch)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    auto& m = p().main();
    for (platform::BinarySwitch* choice : {m.SWITCHOpMode, m.SWITCHZoom}) {
        SCOPED_TRACE(choice->objectName().toStdString());
        QAccessibleInterface* group = Accessible(choice);
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name), choice->accessibleName());
        ASSERT_EQ(group->childCount(), 2);
        QAccessibleInterface* on = group->child(0);
        QAccessibleInterface* off = group->child(1);
        EXPECT_EQ(on->role(), QAccessible::RadioButton);
        EXPECT_EQ(off->role(), QAccessible::RadioButton);
        EXPECT_EQ(on->text(QAccessible::Name), choice->onText());
        EXPECT_EQ(off->text(QAccessible::Name), choice->offText());

        const int before = choice->value();
        ASSERT_TRUE(before == 0 || before == 1);
        QAccessibleInterface* lit = before == 1 ? on : off;
        QAccessibleInterface* other = before == 1 ? off : on;
        EXPECT_TRUE(lit->state().checked);
        EXPECT_FALSE(other->state().checked);

        const QSignalSpy picked(choice, &platform::BinarySwitch::valueChanged);
        lit->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(choice->value(), before) << "the state picked stays picked";
        other->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(choice->value(), 1 - before);
        EXPECT_TRUE(other->state().checked);
        EXPECT_FALSE(lit->state().checked);
        EXPECT_EQ(picked.count(), 1) << "one choice of the user's, told once";
    }
}

}  // namespace
}  // namespace tarnov::testing
