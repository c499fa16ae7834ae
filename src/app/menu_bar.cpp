// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_bar.h"

#include <QMenu>
#include <QMenuBar>

#include "app/program.h"

namespace tarnov {
namespace {

void ShareKeys(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        action->setShortcutContext(Qt::ApplicationShortcut);
        if (QMenu* menu = action->menu())
            ShareKeys(menu->actions());
    }
}

}  // namespace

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

// POPUP, Messages and the statistics window have no menu bar of their own:
// the program's menus are PANEL's, as its keys are.
void ShareMenuKeysWithEveryWindow(Program& p)
{
    ShareKeys(PanelMenuBar(p).actions());
}

}  // namespace tarnov
