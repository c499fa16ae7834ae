// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/refreshing_ring.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <algorithm>

namespace tarnov::platform {

// On each opening, runs the hook first, then measures the list, so the width fits the items the
// hook left.
RefreshingRing::RefreshingRing(QWidget* parent) : QComboBox(parent) {}

void RefreshingRing::showPopup()
{
    if (beforePopup)
        beforePopup();
    QAbstractItemView& list = *view();
    // The bar takes width from the items: 11 items with 10 visible need its room.
    const int scrollBar = count() > maxVisibleItems() ? list.verticalScrollBar()->sizeHint().width() : 0;
    list.setMinimumWidth(std::max(width(), list.sizeHintForColumn(0) + 2 * list.frameWidth() + scrollBar));
    QComboBox::showPopup();
}

}  // namespace tarnov::platform
