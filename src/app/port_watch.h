// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the port in use. While it is open it notes which adapter it is
// (its serial number, else its location: the device path). Once the port is
// lost and the same adapter appears again, the port set-up runs on it by
// itself, unless the user turned that off.
//
// A network serial server (tcp://HOST:PORT) is the same port whenever it
// answers at that address.
//
// A pty (the simulator, a network serial server) has no serial number, and
// its number is given to the next pty of any program once it closes, so a
// bare /dev/pts/N is never reconnected: a link that is made to point at the
// new pty (/dev/serial/by-id names hold the adapter's serial number in the
// same way) is the same port coming back.
#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <optional>

#include "link/link_state.h"
#include "platform/io/port_numbering.h"

namespace tarnov {

struct Program;

// How often a lost port is looked for.
inline constexpr std::chrono::milliseconds kPortWatchInterval{500};
// A port whose set-up loses it again (a server that closes every connection
// at once, an adapter that drops off as soon as it is used) is tried again
// after a pause that doubles up to this, so that the watch does not hammer
// it and the status line with a try twice a second.
inline constexpr double kLongestReconnectPauseSeconds = 8.0;

class PortWatch : public QObject {
    Q_OBJECT
public:
    PortWatch(Program& p, QObject* parent);

    // Follows the link: notes the adapter of a port opened.
    void Take(LinkEvent event);

    // One look at the port, as the timer has every interval.
    void Look();

    void SetReconnect(bool on);
    bool reconnects() const { return reconnect_; }

signals:
    void reconnectChanged(bool on);

private:
    void Reconnect(int number);
    bool Waiting() const;
    void ProbeServer();
    void PauseAfter(bool reconnected);  // after a set-up it ran


    Program& p_;
    QTimer timer_;
    // A network serial server has come back once it takes a connection;
    // the probe asks without holding the program up, and lets go at once.
    QTcpSocket probe_;
    std::optional<platform::PortFacts> inUse_;  // the adapter of the port last open
    bool reconnect_ = true;
    double pause_ = 0.0;      // seconds before the next try, after a set-up that lost the port again
    double nextTry_ = 0.0;    // platform::Timer() of the next look that may reconnect
};

// Starts the watch on the link of p.
void InstallPortWatch(Program& p);

// The watch of PANEL (it lives as long as PANEL).
PortWatch* PortWatchOf(Program& p);

}  // namespace tarnov
