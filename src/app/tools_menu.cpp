// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tools_menu.h"

#include <QMenu>
#include <QMenuBar>

#include "app/compare_dialog.h"
#include "app/control_chart_hooks.h"
#include "app/menu_bar.h"
#include "app/plant_view_window.h"
#include "app/program.h"
#include "app/program_publishing.h"
#include "app/publish_dialog.h"
#include "statistics/control_chart_window.h"
#include "statistics/statistics_window.h"

namespace tarnov {

// Builds the Tools menu on PANEL's bar and connects each entry to the function that opens its
// window or dialog. The menu keeps no state of its own: the handlers hold the program by reference
// and read sinks, hooks and settings from it when clicked, so the program has to outlive them. The
// panel is the context object of the connections, which therefore end with it.
void InstallToolsMenu(Program& p)
{
    // L: every other letter of "Tools" is taken on PANEL.
    QMenu* menu = PanelMenuBar(p).addMenu(QStringLiteral("Too&ls"));
    menu->setObjectName(QStringLiteral("MENUTools"));
    QAction* compare = menu->addAction(QStringLiteral("&Compare parameter sets…"));
    compare->setObjectName(QStringLiteral("actionCompareSets"));
    // The shortcuts here share Ctrl+Shift and differ only in the letter: D, Q, H, P and L. A new
    // entry needs another letter, since Qt treats a sequence used twice in one window as ambiguous
    // and triggers neither action.
    compare->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    compare->setToolTip(QStringLiteral("Two parameter sets side by side: the panels, sensor RAM, EEPROM or a file"));
    QObject::connect(compare, &QAction::triggered, p.panel.get(), [&p] { ShowCompareDialog(p); });
    QAction* quality = menu->addAction(QStringLiteral("&Quality statistics…"));
    quality->setObjectName(QStringLiteral("actionQualityStatistics"));
    quality->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q));
    quality->setToolTip(QStringLiteral("Mean, spread, Cp/Cpk and a histogram of the live measurement against its band"));
    QObject::connect(quality, &QAction::triggered, p.panel.get(),
                     [&p] { ShowStatisticsWindow(*p.panel, p.measurementSinks); });
    // The mnemonic is H because C already belongs to the compare entry; in the same way the plant
    // view takes V, as P belongs to publishing.
    QAction* chart = menu->addAction(QStringLiteral("Control c&hart…"));
    chart->setObjectName(QStringLiteral("actionControlChart"));
    chart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    chart->setToolTip(QStringLiteral("An I-MR chart of the live measurement with the run rules"));
    QObject::connect(chart, &QAction::triggered, p.panel.get(),
                     [&p] { ShowControlChartWindow(*p.panel, p.measurementSinks, ControlChartHooksOf(p)); });
    QAction* publish = menu->addAction(QStringLiteral("&Publish measurements…"));
    publish->setObjectName(QStringLiteral("actionPublishMeasurements"));
    publish->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    publish->setToolTip(QStringLiteral("Send every measurement of the live modes to an MQTT broker"));
    QObject::connect(publish, &QAction::triggered, p.panel.get(), [&p] { ShowPublishDialog(p); });
    QAction* plant = menu->addAction(QStringLiteral("Plant &view…"));
    plant->setObjectName(QStringLiteral("actionPlantView"));
    plant->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    plant->setToolTip(QStringLiteral("Every sensor publishing to the broker, a tile each; no serial port needed"));
    // The publishing object is followed at the click and not captured here: StartProgram calls
    // InstallToolsMenu before InstallPublishing.
    QObject::connect(plant, &QAction::triggered, p.panel.get(),
                     [&p] { ShowPlantViewWindow(*p.panel, p.publishing->settings()); });
}

}  // namespace tarnov
