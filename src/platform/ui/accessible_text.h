// SPDX-License-Identifier: GPL-3.0-or-later
// Qt tells the accessibility bus of every accessible name or description
// set, also of one that is the same as before, and a screen reader then
// reads it out again. Whatever is renewed on a timer goes through these, so
// that only a real change is told.
#pragma once

#include <QString>

class QWidget;

namespace tarnov::platform {

void UpdateAccessibleName(QWidget& widget, const QString& name);
void UpdateAccessibleDescription(QWidget& widget, const QString& description);

}  // namespace tarnov::platform
