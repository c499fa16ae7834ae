// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_menu.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QtSerialPort/qtserialportversion.h>

#include <qcustomplot.h>

#include "app/keyboard_shortcuts.h"
#include "app/menu_bar.h"
#include "app/program.h"

namespace tarnov {
namespace {

// Adds the Help menu to PANEL's menu bar, with one entry for the shortcut list and one for the
// About box. PanelMenuBar supplies the bar, and both actions are connected with the panel as
// context object, so the connections end with it. AboutText builds its text without needing a
// window.
void ShowAbout(Program& p)
{
    auto* box = new QMessageBox(QMessageBox::Information, QObject::tr("About TARNOV-Derar"), AboutText(),
                                QMessageBox::Close, p.panel.get());
    box->setObjectName(QStringLiteral("DIALOGAbout"));
    box->setTextFormat(Qt::PlainText);
    // The box is shown without blocking, so nobody waits to delete it; without this, each closed
    // box would stay a child of the panel.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

}  // namespace

QString AboutText()
{
    // One arg call fills all six places, so a percent sign within a version text is not taken for
    // a place. %3 is the Qt compiled against, %4 the one loaded now; they can differ.
    return QObject::tr("TARNOV-Derar %1\n"
                       "Set-up and monitoring of a TARNOV line sensor over RS-232.\n\n"
                       "Build: %2\n"
                       "Qt %3 (running on %4), QSerialPort %5, QCustomPlot %6\n\n"
                       "Licence: GPL-3.0-or-later. This program comes with no warranty; you may "
                       "redistribute it under the terms of the GNU General Public License, version 3 "
                       "or later.")
        .arg(QStringLiteral(TARNOV_VERSION), QStringLiteral(TARNOV_BUILD), QStringLiteral(QT_VERSION_STR),
             QString::fromLatin1(qVersion()), QStringLiteral(QTSERIALPORT_VERSION_STR),
             QStringLiteral(QCUSTOMPLOT_VERSION_STR));
}

void InstallHelpMenu(Program& p)
{
    QMenu* menu = PanelMenuBar(p).addMenu(QStringLiteral("H&elp"));  // E: H belongs to Teach
    menu->setObjectName(QStringLiteral("MENUHelp"));
    QAction* keys = menu->addAction(QStringLiteral("&Keyboard shortcuts"));
    keys->setObjectName(QStringLiteral("actionShortcuts"));
    keys->setShortcut(QKeySequence(Qt::Key_F1));
    keys->setToolTip(QStringLiteral("Every key the panels answer to"));
    // Captures p by reference, so p must outlive the panel.
    QObject::connect(keys, &QAction::triggered, p.panel.get(), [&p] { ShowKeyboardShortcuts(p); });
    QAction* about = menu->addAction(QStringLiteral("&About TARNOV-Derar"));
    about->setObjectName(QStringLiteral("actionAbout"));
    QObject::connect(about, &QAction::triggered, p.panel.get(), [&p] { ShowAbout(p); });
}

}  // namespace tarnov
