// SPDX-License-Identifier: GPL-3.0-or-later
// A ring: a drop-down list whose items carry int values. Values set by the
// program never emit signals; a value that is not among the items is added
// as an item of its own, so that reading the ring back gives what was set.
#pragma once

#include <QComboBox>

#include <utility>
#include <vector>

namespace tarnov::platform {

using RingItems = std::vector<std::pair<int, QString>>;

void SetRingItems(QComboBox* ring, const RingItems& items);
int GetRingValue(const QComboBox* ring);
void SetRingValue(QComboBox* ring, int value);

// The text the ring shows once value is set, without setting it.
QString RingItemText(const QComboBox* ring, int value);

}  // namespace tarnov::platform
