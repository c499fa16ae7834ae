// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>

#include <cstdio>
#include <utility>

#include "app/builtin_simulator.h"
#include "app/contexts.h"
#include "app/export_menu.h"
#include "app/file_menu.h"
#include "app/hardware_info.h"
#include "app/help_menu.h"
#include "app/init_vars.h"
#include "app/link_indicator.h"
#include "app/menu_bar.h"
#include "app/message_window.h"
#include "app/panel_callbacks.h"
#include "app/panel_wiring.h"
#include "app/port_setup.h"
#include "app/port_watch.h"
#include "app/program.h"
#include "app/program_publishing.h"
#include "app/remembered_state.h"
#include "app/stale_marking.h"
#include "app/status_line.h"
#include "app/tools_menu.h"
#include "display/bar_graph.h"
#include "display/graph_tools.h"
#include "display/raw_strip_chart.h"
#include "display/video_curve.h"
#include "platform/io/com_services.h"

namespace tarnov {
namespace {

// A device that vanished (a USB adapter pulled) ends any live mode and
// leaves the line clear; every wait still running says so instead of a
// plain time-out.
void ReportLostPort(Program& p, int port)
{
    if (port != p.link.line.com())
        return;  // a port no longer in use
    p.link.line.PortLost();
    p.stop_flag = 1;
    ShowPortLost(p.link);
}

// The state is remembered as the user leaves it, when PANEL closes: the
// quit that follows closes POPUP too.
void RememberWhenClosed(Program& p)
{
    p.panel->onClose = [&p, close = std::move(p.panel->onClose)] {
        RememberState(p);
        close();
    };
}

}  // namespace

void StartProgram(Program& p, PortMemory memory)
{
    p.proj_dir = QCoreApplication::applicationDirPath().toStdString();
    p.link.statusSink = [&p](const std::string& text) { ShowOnStatusLine(p, text); };
    FillPortRing(p.main().DropDCom, 1);
    ConnectPanelCallbacks(p);
    InstallFileMenu(p);
    InstallExportMenu(p);
    InstallToolsMenu(p);
    InstallGraphTools(*p.main().GRAPHBar, *p.main().GRAPHVideo, *p.main().BTNVideoFullRange, *p.main().BTNFreeze,
                      *p.main().labelGraphHint);
    InstallMessageLog(p);  // before the first status text
    platform::SetPortLostHandler(
        [&p](int port, const std::string& /*reason*/) { ReportLostPort(p, port); });

    InitVars(p);
    DisplayContext display = DisplayOf(p);
    ShowBarAxes(display);  // a sensor's own description replaces them
    ShowVideoAxes(display);
    ShowStripAxes(display);
    SizeReadoutsForSensor(p);
    InstallLinkIndicator(p);  // before the port set-up: its exchanges count
    InstallPublishing(p);     // its lamp beside the link lamp; it starts once the port is known
    InstallPortWatch(p);
    InstallStaleMarking(p);
    InstallHelpMenu(p);
    ShareMenuKeysWithEveryWindow(p);
    MakePortRingLive(p.main().DropDCom);
    RestoreRememberedState(p);
    const int port = memory == PortMemory::UseRemembered ? TakeRememberedPort(p) : 1;
    p.link.line.Submit([&p, port] { InitRS232(p, port); });
    InitGUI(p);
    p.panel->show();
    RestoreRememberedPopup(p);
}

int RunProgram(const PortChoice& ports, AfterStart after)
{
    BuiltInSimulator simulator;
    SetUpPortDirectory(ports, simulator);
    QApplication::setQuitOnLastWindowClosed(false);  // only closing PANEL ends the program

    Program p;
    const bool portChosen = ports.simulate || !ports.device.empty();  // the command line wins
    StartProgram(p, portChosen ? PortMemory::Ignore : PortMemory::UseRemembered);
    int status = 0;
    if (after == AfterStart::PrintStatusAndQuit) {
        std::printf("%s\n", qPrintable(p.main().TEXTStatus->text()));
        std::fflush(stdout);
        // A check of an installation fails when it had no port to talk on.
        const int port = p.link.line.com();
        if (!p.link.line.IsOpen()) {
            const std::string why = platform::LastOpenError(port);
            std::fprintf(stderr, "tarnov-derar: port %d could not be set up%s%s\n", port,
                         why.empty() ? "" : ": ", why.c_str());
            status = 1;
        }
    } else {
        RememberWhenClosed(p);
        QApplication::exec();
        FinishPublishing(p);
    }

    platform::SetPortLostHandler(nullptr);
    p.link.line.Close();
    return status;
}

}  // namespace tarnov
