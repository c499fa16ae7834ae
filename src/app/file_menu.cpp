// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_menu.h"

#include <QMenu>
#include <QMenuBar>

#include "app/menu_bar.h"
#include "app/open_recording.h"
#include "app/program.h"

namespace tarnov {

void InstallFileMenu(Program& p)
{
    // No letter: F, i, l and e each open something else on PANEL already
    // (F picks the parameter file); Ctrl+Q quits from every window.
    QMenu* menu = PanelMenuBar(p).addMenu(QStringLiteral("File"));
    menu->setObjectName(QStringLiteral("MENUFile"));
    AddOpenRecording(p, *menu);
    menu->addSeparator();
    QAction* quit = menu->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("actionQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    quit->setToolTip(QStringLiteral("End the program, as closing this window does"));
    // The way out of PANEL's close box: a live mode stops, the port closes.
    QObject::connect(quit, &QAction::triggered, p.panel.get(), [&p] { p.panel->close(); });
}

}  // namespace tarnov
