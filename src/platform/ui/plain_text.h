// SPDX-License-Identifier: GPL-3.0-or-later
// Showing a text from outside the program (the sensor's texts, a parameter
// file's words, file and device names, the system's error strings) exactly
// as it is: Qt takes a text that looks like markup for rich text in labels
// and tooltips, and rich text can load files (<img src=...>).
#pragma once

#include <QString>

class QLabel;

namespace tarnov::platform {

// Shows text in label as plain text, whatever it holds.
void SetPlainText(QLabel* label, const QString& text);

// A tooltip (also of a table item or a QAction) that shows text literally:
// the same text when Qt would show it as plain text anyway, else the text
// escaped inside a paragraph that keeps its spaces and line ends.
QString PlainToolTip(const QString& text);

// A window title that shows text literally: Qt takes "[*]" in a title for
// the place of the unsaved-changes mark and hides it.
QString PlainWindowTitle(const QString& text);

}  // namespace tarnov::platform
