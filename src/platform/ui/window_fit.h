// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window usable on a small screen: it opens no larger than the
// screen and whole on one, and a column in a scroll area is always as wide
// and at least as high as what it holds, so nothing in it is hidden or
// clipped.
#pragma once

class QScrollArea;
class QWidget;

namespace tarnov::platform {

// Shrinks window, before it is shown, to fit the available area of its
// screen with room for the window frame; never below its minimum size.
void FitIntoScreen(QWidget& window);

// Moves and shrinks window (a remembered geometry, say) so that it lies
// whole on the available area of the screen it is most on, or of the
// primary screen when it is on none, with room for the window frame, its
// title bar inside the area; never below its minimum size. A maximized or
// full-screen window is left to the window manager.
void KeepOnScreen(QWidget& window);

// Keeps area's width at what its widget asks for plus a vertical scroll bar,
// and its minimum height at what the widget needs, also when the widget's
// contents change (longer ring items, other labels, rows shown or hidden).
void FitToContent(QScrollArea& area);

}  // namespace tarnov::platform
