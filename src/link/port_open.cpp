// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_open.h"

#include "link/receive_path.h"
#include "platform/io/com_services.h"

namespace tarnov {

namespace io = platform;

// Opens the port for the link and turns a failure code into a status text. On success the receive
// callback is installed before PortOpened is reported. On failure the text goes into szStatus and
// out with PortFailed, no callback is installed, and showing the text is left to the caller.
std::string OpenErrorMessage(int code)
{
    switch (code) {
    case io::kErrUnknownSystem: return "Unknown system error";
    case io::kErrInvalidPort: return "Invalid port number";
    case io::kErrPortNotOpen: return "Port is not open";
    case io::kErrIo: return "Unknown I/0 error";
    case io::kErrNoSerialPorts: return "No serial port found";
    case io::kErrCannotOpen: return "Cannot open port";
    case io::kErrInvalidParameter: return "Invalid parameter";
    case io::kErrTimeout: return "Timeout";
    default: return "RS-232 error!";
    }
}

int OpenLinkPort(LinkState& link, int port)
{
    link.firmwareText.clear();  // a sensor on another port has not told it yet
    const int result = link.line.Open(port);
    if (result < 0) {
        link.szStatus = OpenErrorMessage(result);
        ReportActivity(link, LinkEvent::PortFailed, link.szStatus);
        return result;
    }
    // Must follow Open, which sets the port number the callback is installed on.
    InstallReceiveCallback(link);
    ReportActivity(link, LinkEvent::PortOpened);
    return 0;
}

}  // namespace tarnov
