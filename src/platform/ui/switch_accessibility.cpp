// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/switch_accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

#include "platform/ui/binary_switch.h"

namespace tarnov::platform {
namespace {

// A segment as a radio button: checking it picks its state; the one
// checked stays so (the switch has no state "neither" to pick).
class SegmentAccessible : public QAccessibleWidget {
public:
    explicit SegmentAccessible(QAbstractButton* segment) : QAccessibleWidget(segment, QAccessible::RadioButton) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = segment()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled segment offers neither action of its own, matching the check in doAction.
        if (widget()->isEnabled())
            names << toggleAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != toggleAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // click() rather than setChecked(), so that the button's clicked signal is emitted as for
        // a mouse click. A segment already checked is left alone, so both actions can only select.
        if (widget()->isEnabled() && !segment()->isChecked())
            segment()->click();
    }

private:
    // The cast holds because the constructor takes nothing but a QAbstractButton.
    QAbstractButton* segment() const { return static_cast<QAbstractButton*>(widget()); }
};

// Goes by the object's type and ignores the class name Qt passes. Returning null leaves the object
// to Qt's other factories and its own interfaces.
QAccessibleInterface* SwitchPartOf(const QString&, QObject* object)
{
    if (auto* whole = qobject_cast<BinarySwitch*>(object))
        return new QAccessibleWidget(whole, QAccessible::Grouping);
    auto* segment = qobject_cast<QAbstractButton*>(object);
    // Only a button whose direct parent is a BinarySwitch counts as a segment; other buttons keep
    // their usual role.
    if (segment != nullptr && qobject_cast<BinarySwitch*>(segment->parent()) != nullptr)
        return new SegmentAccessible(segment);
    return nullptr;
}

}  // namespace

void AnnounceSwitchesAsRadioButtons()
{
    // The static's initialiser runs on the first call only, so the factory is installed once.
    static const bool installed = [] {
        QAccessible::installFactory(SwitchPartOf);
        return true;
    }();
    (void)installed;
}

}  // namespace tarnov::platform
