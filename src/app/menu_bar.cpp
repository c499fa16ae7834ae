// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_bar.h"

#include <QMenuBar>

#include "app/program.h"

namespace tarnov {

// Finds the bar through PANEL's layout, which keeps it after the first call, so later callers add
// to the same bar.
QMenuBar& PanelMenuBar(Program& p)
{
    if (auto* bar = qobject_cast<QMenuBar*>(p.main().layoutPanel->menuBar()))
        return *bar;
    auto* bar = new QMenuBar(p.panel.get());
    bar->setObjectName(QStringLiteral("MENUBar"));
    p.main().layoutPanel->setMenuBar(bar);
    return *bar;
}

}  // namespace tarnov
