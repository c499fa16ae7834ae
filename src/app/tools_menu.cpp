// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tools_menu.h"

#include <QMenu>
#include <QMenuBar>

#include "app/compare_dialog.h"
#include "app/menu_bar.h"
#include "app/program.h"

namespace tarnov {

void InstallToolsMenu(Program& p)
{
    // L: every other letter of "Tools" is taken on PANEL.
    QMenu* menu = PanelMenuBar(p).addMenu(QStringLiteral("Too&ls"));
    menu->setObjectName(QStringLiteral("MENUTools"));
    QAction* compare = menu->addAction(QStringLiteral("&Compare parameter sets…"));
    compare->setObjectName(QStringLiteral("actionCompareSets"));
    compare->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    compare->setToolTip(QStringLiteral("Two parameter sets side by side: the panels, sensor RAM, EEPROM or a file"));
    QObject::connect(compare, &QAction::triggered, p.panel.get(), [&p] { ShowCompareDialog(p); });
}

}  // namespace tarnov
