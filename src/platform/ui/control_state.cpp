// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/control_state.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QSignalBlocker>

namespace tarnov::platform {

void TakePendingEdit(QWidget& window)
{
    // focusWidget() is the window's focus child even while another window
    // is active, so an edit left in the other panel is taken too.
    if (auto* field = qobject_cast<QAbstractSpinBox*>(window.focusWidget()))
        field->interpretText();
}

void SetCheckedQuietly(QAbstractButton& button, bool checked)
{
    const QSignalBlocker buttonBlocker(&button);
    const QSignalBlocker groupBlocker(button.group());
    button.setChecked(checked);
}

}  // namespace tarnov::platform
