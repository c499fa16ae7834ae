// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_watch.h"

#include <QFileInfo>
#include <QMenu>

#include <algorithm>

#include "app/port_ring.h"
#include "app/port_setup.h"
#include "app/program.h"
#include "app/view_menu.h"
#include "platform/io/com_services.h"
#include "platform/io/port_address.h"
#include "platform/io/port_directory.h"
#include "platform/io/timing.h"

namespace tarnov {
namespace {

// A pty's number names nothing once it is closed: the system gives it to
// the next pty, of any program. Only a serial number or a lasting path (a
// device node of an adapter, a link) tells that the port came back.
bool LastingIdentity(const platform::PortFacts& facts)
{
    return !facts.serialNumber.empty() ||
           (!facts.systemLocation.empty() && facts.systemLocation.rfind("/dev/pts/", 0) != 0);
}

// An enumerated port is there by being enumerated; a path must exist (a
// link that points nowhere does not). A pty this program serves itself
// (the built-in simulated sensor, which may get the number the lost pty had)
// is never the adapter coming back.
bool DeviceThere(const platform::PortEntry& entry)
{
    if (!entry.device || entry.start)
        return false;
    const std::string device = entry.device();
    if (platform::IsOwnDevice(device))
        return false;
    return entry.enumerated || QFileInfo::exists(QString::fromStdString(device));
}

}  // namespace

PortWatch::PortWatch(Program& p, QObject* parent) : QObject(parent), p_(p)
{
    setObjectName(QStringLiteral("PortWatch"));
    timer_.setInterval(kPortWatchInterval);
    connect(&timer_, &QTimer::timeout, this, &PortWatch::Look);
    timer_.start();
    connect(&probe_, &QTcpSocket::connected, this, [this] {
        probe_.abort();
        if (Waiting())
            Reconnect(p_.link.line.com());
    });
}

void PortWatch::SetReconnect(bool on)
{
    if (on == reconnect_)
        return;
    reconnect_ = on;
    emit reconnectChanged(on);
}

void PortWatch::Take(LinkEvent event)
{
    if (event != LinkEvent::PortOpened)
        return;
    const platform::PortEntry* entry = platform::FindPort(p_.link.line.com());
    inUse_ = entry != nullptr && LastingIdentity(entry->facts) ? std::optional(entry->facts) : std::nullopt;
}

// Only a port that was lost comes back; one that never opened is the user's to pick.
bool PortWatch::Waiting() const
{
    return reconnect_ && inUse_ && !p_.link.line.IsOpen() && !platform::LostReason(p_.link.line.com()).empty() &&
           !p_.link.line.Busy();
}

void PortWatch::Look()
{
    if (!Waiting() || platform::Timer() < nextTry_)
        return;
    if (platform::IsTcpPortName(inUse_->systemLocation)) {
        ProbeServer();
        return;
    }
    platform::RefreshSystemPorts();
    for (const platform::PortEntry& entry : platform::PortDirectory())
        if (platform::SameAdapter(entry.facts, *inUse_) && DeviceThere(entry)) {
            Reconnect(entry.number);
            return;
        }
}

void PortWatch::ProbeServer()
{
    if (probe_.state() != QAbstractSocket::UnconnectedState)
        return;  // the last try is still on its way
    const platform::PortAddress server = platform::ParsePortName(inUse_->systemLocation, false);
    probe_.connectToHost(QString::fromStdString(server.host), server.port);
}

// The set-up runs as an action on the line, and only while the line is idle
// (Look), so it never nests in a live mode or another action.
void PortWatch::Reconnect(int number)
{
    const std::string device = inUse_->systemLocation;
    FillPortRing(p_.main().DropDCom, number);
    p_.link.line.Submit([this, number, device] {
        ShowStatus(p_.link, "Init COM-Port ...");
        InitRS232(p_, number);
        if (p_.link.line.IsOpen())
            ShowStatus(p_.link, device + " is back, reconnected: " + p_.link.szStatus);
        PauseAfter(p_.link.line.IsOpen());
    });
}

void PortWatch::PauseAfter(bool reconnected)
{
    const double interval = std::chrono::duration<double>(kPortWatchInterval).count();
    pause_ = reconnected ? 0.0 : std::min(std::max(2 * pause_, 2 * interval), kLongestReconnectPauseSeconds);
    nextTry_ = platform::Timer() + pause_;
}

void InstallPortWatch(Program& p)
{
    auto* watch = new PortWatch(p, p.panel.get());
    p.link.activitySink = [watch, tell = p.link.activitySink](LinkEvent event, const std::string& text) {
        watch->Take(event);
        if (tell)
            tell(event, text);
    };
    QAction* reconnect = ViewMenu(p).addAction(QStringLiteral("&Reconnect a returning adapter"));
    reconnect->setObjectName(QStringLiteral("actionReconnect"));
    reconnect->setCheckable(true);
    reconnect->setChecked(watch->reconnects());
    reconnect->setToolTip(QStringLiteral("When the port is lost and the same adapter (serial number, else device "
                                         "path) appears again, run the port set-up on it by itself"));
    QObject::connect(reconnect, &QAction::toggled, watch, &PortWatch::SetReconnect);
    QObject::connect(watch, &PortWatch::reconnectChanged, reconnect, &QAction::setChecked);
}

PortWatch* PortWatchOf(Program& p)
{
    return p.panel->findChild<PortWatch*>(QStringLiteral("PortWatch"), Qt::FindDirectChildrenOnly);
}

}  // namespace tarnov
