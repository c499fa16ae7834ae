// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the multi-line text box.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace tarnov::platform {

// Replaces line `line` (0 is the first) whole; missing lines before it are added empty.
void ReplaceTextBoxLine(QPlainTextEdit* box, int line, const QString& text);

QString TextBoxLine(const QPlainTextEdit* box, int line);

}  // namespace tarnov::platform
