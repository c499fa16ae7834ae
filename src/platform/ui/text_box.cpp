// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/text_box.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace tarnov::platform {

// Treats the box's text as lines split at '\n' and writes the whole text back to change one of
// them.
void ReplaceTextBoxLine(QPlainTextEdit* box, int line, const QString& text)
{
    QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
    while (lines.size() <= line)
        lines.append(QString());
    lines[line] = text;
    box->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TextBoxLine(const QPlainTextEdit* box, int line)
{
    const QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
    // A line past the end reads as empty; line must be 0 or more.
    return line < lines.size() ? lines[line] : QString();
}

}  // namespace tarnov::platform
