// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/plain_text.h"

#include <QLabel>
#include <QTextDocument>  // Qt::mightBeRichText

namespace tarnov::platform {

void SetPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

// Qt has no plain format for tooltips: QToolTip (and so every widget's and
// item's tooltip) decides with Qt::mightBeRichText, as here. A text it takes
// as plain is left alone, so ordinary tooltips read, compare and wrap as
// before. Anything else is escaped, not converted with
// Qt::convertFromPlainText: that collapses runs of spaces, or with
// WhiteSpacePre turns every space into a no-break space that then never
// wraps. pre-wrap keeps spaces and line ends and still wraps a long line.
QString PlainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString PlainWindowTitle(const QString& text)
{
    QString title = text;
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));  // Qt shows a pair as one
}

}  // namespace tarnov::platform
