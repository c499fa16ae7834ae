// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>

#include <cstdio>

#include "app/builtin_simulator.h"
#include "app/export_menu.h"
#include "app/init_vars.h"
#include "app/link_indicator.h"
#include "app/panel_callbacks.h"
#include "app/panel_wiring.h"
#include "app/port_setup.h"
#include "app/program.h"
#include "app/status_line.h"
#include "app/tools_menu.h"
#include "display/graph_tools.h"
#include "platform/io/com_services.h"

namespace tarnov {
namespace {

// A device that vanished (a USB adapter pulled) ends any live mode; every
// wait still running says so instead of a plain time-out.
void ReportLostPort(Program& p, int port)
{
    if (port != p.link.com)
        return;  // a port no longer in use
    p.stop_flag = 1;
    ShowPortLost(p.link);
}

}  // namespace

void StartProgram(Program& p)
{
    p.proj_dir = QCoreApplication::applicationDirPath().toStdString();
    p.link.statusSink = [&p](const std::string& text) { ShowOnStatusLine(p, text); };
    FillPortRing(p.main().DropDCom, 1);
    ConnectPanelCallbacks(p);
    InstallExportMenu(p);
    InstallToolsMenu(p);
    InstallGraphTools(p);
    platform::SetPortLostHandler(
        [&p](int port, const std::string& /*reason*/) { ReportLostPort(p, port); });

    InitVars(p);
    InstallLinkIndicator(p);  // before the port set-up: its exchanges count
    InitRS232(p, p.link.com);
    InitGUI(p);
    p.panel->show();
}

int RunProgram(const PortChoice& ports, AfterStart after)
{
    BuiltInSimulator simulator;
    SetUpPortDirectory(ports, simulator);
    QApplication::setQuitOnLastWindowClosed(false);  // only closing PANEL ends the program

    Program p;
    StartProgram(p);
    int status = 0;
    if (after == AfterStart::PrintStatusAndQuit) {
        std::printf("%s\n", qPrintable(p.main().TEXTStatus->text()));
        std::fflush(stdout);
        // A check of an installation fails when it had no port to talk on.
        if (!platform::IsComOpen(p.link.com)) {
            const std::string why = platform::LastOpenError(p.link.com);
            std::fprintf(stderr, "tarnov-derar: port %d could not be set up%s%s\n", p.link.com,
                         why.empty() ? "" : ": ", why.c_str());
            status = 1;
        }
    } else {
        QApplication::exec();
    }

    platform::SetPortLostHandler(nullptr);
    platform::CloseCom(p.link.com);
    return status;
}

}  // namespace tarnov
