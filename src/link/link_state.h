// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the serial link that every exchange shares: the parameter
// packet, the reply flag, the buffers and the status text, and the line's
// owner (link/line_owner.h), which holds the port and what the line owes.
// One per program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "link/line_owner.h"
#include "model/frame.h"
#include "model/parameter_set.h"

namespace tarnov {

inline constexpr int eventMask = 0x8006;  // receive count, event character, output empty
inline constexpr int kNotifyCount = 2 * PNUM + 4;

// What happens on the link, for whoever follows its state (the link lamp).
enum class LinkEvent {
    PortOpened,  // the port in use was opened
    Answered,    // a reply came
    TimedOut,    // a wait gave up while the port was open
    PortFailed,  // the port could not be opened, was lost, or a wait found it closed
    Garbled,     // a reply came that was not the one asked for (a live mode's measurement)
};

// How LostPortText names a lost port and what it advises. The GUI names the
// number in its port ring and asks for another pick; a command line names
// the device it was given and has its own advice ("" for none).
struct LostPortWording {
    bool byNumber = true;
    std::string advice = "pick a port to go on";
};

struct LinkState {
    LinkState();
    LinkState(const LinkState&) = delete;
    LinkState& operator=(const LinkState&) = delete;

    LineOwner line;  // the port (com) and what the line owes
    int sync = 0x55;
    int order = 1;  // last command code chosen for a request
    int rx_flag = 0;  // 1 once the reply to the last request has come
    int nBytesW = 0;
    int nBytesR = 0;
    double tstart = 0.0;
    double tdiff = 0.0;
    Packet pp{};
    std::array<std::uint8_t, kBufferSize> szReadBuf{};
    std::array<std::uint8_t, kBufferSize> szWriteBuf{};
    std::string szStatus = "InitVars";  // UTF-8 (the sensor's Windows-1252 texts converted as they come); any length
    std::string firmwareText;  // UTF-8, as last read from the sensor on this port; "" until then
    LostPortWording lostPortWording;

    // Shows a text on the status line; the GUI shows it on the panel, the
    // command-line tool may print it. Unset: texts are only kept in szStatus.
    // An action that another port's pick called off shows nothing more.
    std::function<void(const std::string&)> statusSink;
    std::string shownStatus;  // the text statusSink was given last

    // Told of every event on the link, with the text shown for a time-out or
    // a port error ("" otherwise). Unset: nobody is told. It must not use
    // the link: it runs inside the exchanges. Not told of an action called off.
    std::function<void(LinkEvent, const std::string&)> activitySink;
};

// Shows text on the status line (szStatus is left alone).
void ShowStatus(LinkState& link, const std::string& text);

// Shows szStatus.
void ShowStatus(LinkState& link);

// Shows szStatus unless it is the text shown last: a closing show that would
// only repeat the last step's text, which the log of messages would then
// hold twice.
void ShowStatusIfNew(LinkState& link);

// Puts text into szStatus and shows it.
void SetStatus(LinkState& link, const std::string& text);

// What to say when the device of the port in use has vanished: which port,
// why, and what to do (as link.lostPortWording says); "" while the port has
// not been lost.
std::string LostPortText(const LinkState& link);

// What to say when a reply did not come: timeoutText, or why the port was
// lost when it was.
std::string NoReply(const LinkState& link, const std::string& timeoutText);

// Tells activitySink of event; text as for activitySink.
void ReportActivity(LinkState& link, LinkEvent event, const std::string& text = {});

// A wait gave up without its reply, and shown is what the caller shows for
// it: a port error when the port is closed (lost, or never opened), a
// time-out otherwise.
void ReportNoReply(LinkState& link, const std::string& shown);

// A wait gave up: reports it and returns NoReply's text (szStatus as it is
// for an action called off).
std::string GiveUp(LinkState& link, const std::string& timeoutText);

// The port in use was lost: shows why and reports the port error.
void ShowPortLost(LinkState& link);

}  // namespace tarnov
