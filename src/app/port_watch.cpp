// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_watch.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>

#include "app/port_ring.h"
#include "app/port_setup.h"
#include "app/program.h"
#include "app/view_menu.h"
#include "platform/io/com_services.h"
#include "platform/io/port_directory.h"
#include "platform/ui/numeric_readout.h"

namespace tarnov {
namespace {

void MarkReadoutsStale(Program& p)
{
    for (QWidget* panel : {static_cast<QWidget*>(p.panel.get()), static_cast<QWidget*>(p.popup.get())})
        for (auto* readout : panel->findChildren<platform::NumericReadout*>())
            readout->setStale(true);
}

// A pty's number names nothing once it is closed: the system gives it to
// the next pty, of any program. Only a serial number or a lasting path (a
// device node of an adapter, a link) tells that the port came back.
bool LastingIdentity(const platform::PortFacts& facts)
{
    return !facts.serialNumber.empty() || facts.systemLocation.rfind("/dev/pts/", 0) != 0;
}

// An enumerated port is there by being enumerated; a path must exist (a
// link that points nowhere does not).
bool DeviceThere(const platform::PortEntry& entry)
{
    if (entry.enumerated)
        return true;
    return entry.device && QFileInfo::exists(QString::fromStdString(entry.device()));
}

}  // namespace

PortWatch::PortWatch(Program& p, QObject* parent) : QObject(parent), p_(p)
{
    setObjectName(QStringLiteral("PortWatch"));
    timer_.setInterval(kPortWatchInterval);
    connect(&timer_, &QTimer::timeout, this, &PortWatch::Look);
    timer_.start();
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
    if (event == LinkEvent::PortFailed) {
        MarkReadoutsStale(p_);
    } else if (event == LinkEvent::PortOpened) {
        const platform::PortEntry* entry = platform::FindPort(p_.link.com);
        inUse_ = entry != nullptr && LastingIdentity(entry->facts) ? std::optional(entry->facts) : std::nullopt;
    }
}

void PortWatch::Look()
{
    const int com = p_.link.com;
    // Only a port that was lost comes back; one that never opened is the user's to pick.
    if (!reconnect_ || !inUse_ || platform::IsComOpen(com) || platform::LostReason(com).empty() || Busy())
        return;
    platform::RefreshSystemPorts();
    for (const platform::PortEntry& entry : platform::PortDirectory())
        if (platform::SameAdapter(entry.facts, *inUse_) && DeviceThere(entry)) {
            Reconnect(entry.number);
            return;
        }
}

// Not inside a live mode, an exchange or a dialog: the set-up must not run nested in them.
bool PortWatch::Busy() const
{
    return reconnecting_ || p_.stop_flag == 0 || p_.link.due.due || QApplication::activeModalWidget() != nullptr;
}

void PortWatch::Reconnect(int number)
{
    reconnecting_ = true;
    const std::string device = inUse_->systemLocation;
    p_.link.com = number;
    FillPortRing(p_.main().DropDCom, number);
    ShowStatus(p_.link, "Init COM-Port ...");
    InitRS232(p_, number);
    if (platform::IsComOpen(number))
        ShowStatus(p_.link, QString::fromStdString(device).toLatin1().toStdString() + " is back, reconnected: " +
                                p_.link.szStatus);
    reconnecting_ = false;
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
