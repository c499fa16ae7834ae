// SPDX-License-Identifier: GPL-3.0-or-later
// Roles Qt does not give our widgets by itself. A window made from a plain
// QWidget is announced as a frame, where Qt would announce it as a filler
// (a client area) that screen readers skip; and a widget can be given the
// role of what it is (the status line, a label, is a status bar).
#pragma once

#include <QAccessible>

class QWidget;

namespace tarnov::platform {

// Once per program, before the first window is made; later calls do nothing.
void AnnounceWindowsAsFrames();

// The widget is announced in role from now on, also if it was asked for before.
void AnnounceAs(QWidget& widget, QAccessible::Role role);

}  // namespace tarnov::platform
