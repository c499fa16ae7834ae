// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/accessible_roles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace tarnov::platform {
namespace {

constexpr char kRoleProperty[] = "tarnovAccessibleRole";

// Asked for each class of the object, the most derived first, before Qt's
// own factory: a role given wins over every class, and a window is a frame
// only where nothing more than QWidget is known of it (a dialog stays one).
QAccessibleInterface* RoleOf(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    const QVariant given = widget->property(kRoleProperty);
    if (given.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(given.toInt()));
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

}  // namespace

void AnnounceWindowsAsFrames()
{
    static const bool installed = [] {
        QAccessible::installFactory(RoleOf);
        return true;
    }();
    (void)installed;
}

void AnnounceAs(QWidget& widget, QAccessible::Role role)
{
    AnnounceWindowsAsFrames();
    widget.setProperty(kRoleProperty, static_cast<int>(role));
    // Qt keeps the first interface made for a widget, and setting a property
    // of it (its name, in the .ui) already makes one: that one goes.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made != nullptr && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace tarnov::platform
