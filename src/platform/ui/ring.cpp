#include "platform/ui/ring.h"

#include <QSignalBlocker>

namespace tarnov::platform {

void SetRingItems(QComboBox* ring, const RingItems& items)
{
    const QSignalBlocker quiet(ring);
    ring->clear();
    for (const auto& [value, text] : items)
        ring->addItem(text, value);
}

int GetRingValue(const QComboBox* ring)
{
    return ring->currentData().toInt();
}

void SetRingValue(QComboBox* ring, int value)
{
    const QSignalBlocker quiet(ring);
    int index = ring->findData(value);
    if (index < 0) {
        ring->addItem(QObject::tr("%1 (not listed)").arg(value), value);
        index = ring->count() - 1;
    }
    ring->setCurrentIndex(index);
}

}  // namespace tarnov::platform
