// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/accessible_text.h"

#include <QWidget>

namespace tarnov::platform {

// Both functions compare with the text the widget holds and set it only when it differs, so
// repeated calls with equal text cost nothing.
void UpdateAccessibleName(QWidget& widget, const QString& name)
{
    if (widget.accessibleName() != name)
        widget.setAccessibleName(name);
}

void UpdateAccessibleDescription(QWidget& widget, const QString& description)
{
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

}  // namespace tarnov::platform
