// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ring.h"

#include <QSignalBlocker>

namespace tarnov::platform {
namespace {

// Keeps each int as item data beside its text, so that items are found by value and not by
// position, whatever their order.
QString NotListedText(int value)
{
    return QObject::tr("%1 (not listed)").arg(value);
}

}  // namespace

void SetRingItems(QComboBox* ring, const RingItems& items)
{
    const QSignalBlocker quiet(ring);
    // This also drops items that SetRingValue appended for unlisted values.
    ring->clear();
    for (const auto& [value, text] : items)
        ring->addItem(text, value);
}

int GetRingValue(const QComboBox* ring)
{
    // An empty ring has no current data, which reads as 0.
    return ring->currentData().toInt();
}

void SetRingValue(QComboBox* ring, int value)
{
    const QSignalBlocker quiet(ring);
    int index = ring->findData(value);
    if (index < 0) {
        ring->addItem(NotListedText(value), value);
        index = ring->count() - 1;
    }
    ring->setCurrentIndex(index);
}

QString RingItemText(const QComboBox* ring, int value)
{
    const int index = ring->findData(value);
    // The same fallback text as in SetRingValue, so both agree.
    return index < 0 ? NotListedText(value) : ring->itemText(index);
}

}  // namespace tarnov::platform
