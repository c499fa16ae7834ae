// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/escape_closes.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace tarnov::platform {

// Adds an Escape shortcut to a window that calls its QWidget::close, so a closeEvent can still
// refuse; the window owns the shortcut as its parent.
void CloseOnEscape(QWidget& window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    shortcut->setObjectName(QStringLiteral("SHORTCUTClose"));
    shortcut->setWhatsThis(QObject::tr("Closes this window"));
    QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
}

}  // namespace tarnov::platform
