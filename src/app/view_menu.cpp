// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_menu.h"

#include <QMenu>
#include <QMenuBar>

#include "app/menu_bar.h"
#include "app/program.h"

namespace tarnov {

// Looks the menu up on the bar by object name and makes it only when absent.
QMenu& ViewMenu(Program& p)
{
    QMenuBar& bar = PanelMenuBar(p);
    if (auto* menu = bar.findChild<QMenu*>(QStringLiteral("MENUView")))
        return *menu;
    QMenu* menu = bar.addMenu(QStringLiteral("V&iew"));  // I: V belongs to Video
    // The lookup above needs this exact name; otherwise each call would add another menu.
    menu->setObjectName(QStringLiteral("MENUView"));
    return *menu;
}

}  // namespace tarnov
