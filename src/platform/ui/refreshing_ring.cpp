// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/refreshing_ring.h"

namespace tarnov::platform {

// Runs the caller's hook, if one is set, before the combo box builds its popup.
RefreshingRing::RefreshingRing(QWidget* parent) : QComboBox(parent) {}

void RefreshingRing::showPopup()
{
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

}  // namespace tarnov::platform
