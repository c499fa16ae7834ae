// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as a screen reader meets it: announced as a frame (or a
// dialog) by its title; every control named as it reads on the screen, so
// that "press Reset max/min" finds the button; every readout with a
// description of its own; and every stop of the Tab key a control with a
// name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace tarnov::testing {
namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

std::string Name(QWidget* widget)
{
    return Accessible(widget)->text(QAccessible::Name).toStdString();
}

std::string Describe(const QWidget* widget)
{
    return widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString();
}

// A text as it reads on the screen: no mnemonic mark, no closing ellipsis or colon.
QString AsRead(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    while (text.endsWith(QChar(0x2026)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

template <typename T>
std::vector<T*> Shown(QWidget& window)
{
    std::vector<T*> shown;
    for (T* widget : window.findChildren<T*>())
        if (widget->window() == &window && widget->isVisibleTo(&window))
            shown.push_back(widget);
    return shown;
}

// A label's control is named by the label's words; a ring, which Qt names
// by its current item on this platform, is labelled by it instead.
void ExpectLabelledAsShown(QLabel& label)
{
    QWidget* control = label.buddy();
    const QString words = AsRead(label.text());
    if (qobject_cast<QComboBox*>(control) != nullptr) {
        bool labelled = false;
        for (const auto& [other, relation] : Accessible(control)->relations(QAccessible::Label))
            labelled = labelled || other->object() == &label;
        EXPECT_TRUE(labelled) << Describe(control) << " is not labelled by \"" << words.toStdString() << '"';
        return;
    }
    EXPECT_TRUE(Accessible(control)->text(QAccessible::Name).contains(words, Qt::CaseInsensitive))
        << Describe(control) << " is named \"" << Name(control) << "\" beside the label \"" << words.toStdString()
        << '"';
}

void ExpectControlsNamedAsShown(QWidget& window)
{
    for (QAbstractButton* button : Shown<QAbstractButton>(window)) {
        const QString words = AsRead(button->text());
        EXPECT_TRUE(Accessible(button)->text(QAccessible::Name).contains(words, Qt::CaseInsensitive))
            << Describe(button) << " reads \"" << words.toStdString() << "\" but is named \"" << Name(button) << '"';
    }
    for (QLabel* label : Shown<QLabel>(window))
        if (label->buddy() != nullptr && label->buddy()->isVisibleTo(&window))
            ExpectLabelledAsShown(*label);
}

// A readout shows a value; what the value is, its description tells.
void ExpectEachReadoutItsOwnDescription(QWidget& window)
{
    std::map<QString, QWidget*> described;
    for (QLineEdit* field : Shown<QLineEdit>(window)) {
        if (!field->isReadOnly())
            continue;
        const QString description = Accessible(field)->text(QAccessible::Description);
        EXPECT_FALSE(description.isEmpty()) << Describe(field) << " has no description";
        const auto [first, added] = described.emplace(description, field);
        EXPECT_TRUE(added) << Describe(field) << " has the description of " << Describe(first->second) << ": "
                           << description.toStdString();
    }
}

// The name a Tab stop is announced by: its own, or that of the field that
// hands its focus on to the edit inside it.
std::string NameAtStop(QWidget* stop)
{
    QWidget* parent = stop->parentWidget();
    if (Name(stop).empty() && parent != nullptr && parent->focusProxy() == stop)
        return Name(parent);
    return Name(stop);
}

// Presses Tab once round the window, as the user does, and checks what
// each stop is announced as.
void ExpectEveryTabStopNamed(QWidget& window)
{
    std::vector<QWidget*> stops;
    QTest::keyClick(window.focusWidget() != nullptr ? window.focusWidget() : &window, Qt::Key_Tab);
    QWidget* const first = window.focusWidget();
    ASSERT_NE(first, nullptr) << "Tab reaches nothing";
    QWidget* stop = first;
    for (int presses = 0; presses < 1000; ++presses) {
        if (stops.empty() || stops.back() != stop)  // a table's Tab goes from cell to cell
            stops.push_back(stop);
        QTest::keyClick(stop, Qt::Key_Tab);
        stop = window.focusWidget();
        if (stop == first)
            break;
    }
    ASSERT_EQ(stop, first) << "Tab never came round again; it stays in " << Describe(stop);
    for (QWidget* reached : stops)
        EXPECT_FALSE(NameAtStop(reached).empty()) << "Tab stops at " << Describe(reached) << ", which has no name";
}

struct WindowCase {
    const char* objectName;
    QAccessible::Role role;
    const char* action;  // the menu entry that opens it; none: PANEL itself, or POPUP by its toggle
};

QWidget* Open(Program& p, const WindowCase& window)
{
    if (window.action != nullptr)
        p.panel->findChild<QAction*>(window.action)->trigger();
    else if (window.objectName == std::string("POPUP"))
        Click(p.main().TOGGBTN_ParaII);
    QWidget* opened = nullptr;
    ProcessEventsUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == window.objectName && w->isVisible())
                opened = w;
        return opened != nullptr;
    });
    return opened;
}

using AccessibilityWalk = ProgramTest;

TEST_F(AccessibilityWalk, EveryWindowIsAFrameWhoseControlsAreNamedAsTheyRead)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    p().panel->show();
    const WindowCase windows[] = {
        {"PANEL", QAccessible::Window, nullptr},
        {"POPUP", QAccessible::Window, nullptr},
        {"WINMessages", QAccessible::Window, "actionMessages"},
        {"statisticsWindow", QAccessible::Window, "actionQualityStatistics"},
        {"compareDialog", QAccessible::Dialog, "actionCompareSets"},
        {"publishDialog", QAccessible::Dialog, "actionPublishMeasurements"},
        {"plantViewWindow", QAccessible::Window, "actionPlantView"},
        {"DIALOGShortcuts", QAccessible::Dialog, "actionShortcuts"},
        {"DIALOGAbout", QAccessible::AlertMessage, "actionAbout"},
    };
    for (const WindowCase& window : windows) {
        SCOPED_TRACE(window.objectName);
        QWidget* opened = Open(p(), window);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(Accessible(opened)->role(), window.role);
        EXPECT_EQ(Accessible(opened)->text(QAccessible::Name), opened->windowTitle());
        ExpectControlsNamedAsShown(*opened);
        ExpectEachReadoutItsOwnDescription(*opened);
        ExpectEveryTabStopNamed(*opened);
        if (opened != p().panel.get())
            opened->close();
    }
}

}  // namespace
}  // namespace tarnov::testing
