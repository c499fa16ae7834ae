#include "app/tools_menu.h"

#include <QMenu>
#include <QMenuBar>

#include "app/compare_dialog.h"
#include "app/program.h"

namespace tarnov {
namespace {

// The bar the Export menu made, or a new one.
QMenuBar* PanelMenuBar(Program& p)
{
    if (auto* bar = qobject_cast<QMenuBar*>(p.main().layoutPanel->menuBar()))
        return bar;
    auto* bar = new QMenuBar(p.panel.get());
    bar->setObjectName(QStringLiteral("MENUBar"));
    p.main().layoutPanel->setMenuBar(bar);
    return bar;
}

}  // namespace

void InstallToolsMenu(Program& p)
{
    // No mnemonic: every letter of "Tools" already moves to a field of PANEL.
    QMenu* menu = PanelMenuBar(p)->addMenu(QStringLiteral("Tools"));
    menu->setObjectName(QStringLiteral("MENUTools"));
    QAction* compare = menu->addAction(QStringLiteral("&Compare parameter sets…"));
    compare->setObjectName(QStringLiteral("actionCompareSets"));
    compare->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    compare->setToolTip(QStringLiteral("Two parameter sets side by side: the panels, sensor RAM, EEPROM or a file"));
    QObject::connect(compare, &QAction::triggered, p.panel.get(), [&p] { ShowCompareDialog(p); });
}

}  // namespace tarnov
