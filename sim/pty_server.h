// SPDX-License-Identifier: GPL-3.0-or-later
// Serves a SensorModel on a pseudo-terminal, on a thread of its own, or on a
// TCP port of 127.0.0.1 as a network serial server in raw TCP mode does.
// The program opens the pty's device path (or tcp://127.0.0.1:PORT) as its
// serial port.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/frame.h"
#include "sim/faults.h"
#include "sim/sensor_model.h"

namespace tarnov::sim {

// Where the sensor's line is. A TCP line serves one client at a time: a
// second connection is refused (accepted and closed at once) while one is
// open, and a client that leaves lets the next one in.
enum class Transport { Pty, Tcp };

struct LineOptions {
    int baud = 19200;              // 10 bits a byte (8N1)
    bool instant = false;          // answer at once instead of at the line's pace
    double processingDelay = 0.0;  // seconds the sensor takes before it answers, instant or not
    // The sensor has a single serial buffer: a request that overlaps (see
    // PtyServer::Overlaps) is dropped unanswered instead of queued.
    bool halfDuplex = false;
    Transport transport = Transport::Pty;
    std::uint16_t tcpPort = 0;  // on a TCP line; 0 takes a free one
};

class PtyServer {
public:
    PtyServer(SensorModel model, LineOptions line);
    ~PtyServer();  // stops serving and closes the pty
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pty and starts serving; false with a reason on failure.
    bool Start(std::string* error = nullptr);
    void Stop();

    // The device path the program opens, e.g. /dev/pts/3 or tcp://127.0.0.1:4001.
    std::string DevicePath() const;

    // Every complete request received since the start or the last clear, in
    // order, dropped ones included.
    std::vector<Frame> Requests() const;

    // Requests since the start or the last clear that arrived while an answer
    // was due: after an earlier request that got an answer had arrived and
    // before that answer's last byte was written. Unanswered requests leave
    // nothing due. A half-duplex line drops them; otherwise they are answered
    // in turn. Counted when the server takes the request up, so a test reads
    // it once the answers it waits for are in (or, for a dropped request,
    // once the line has stayed quiet).
    int Overlaps() const;

    // Clears Requests() and Overlaps().
    void ClearRequests();

    // Runs f on the model while the server thread is kept out.
    void WithModel(const std::function<void(SensorModel&)>& f);

    // Replaces what the model answers: the hook gets each request and the
    // model's answer and returns the bytes to send (empty: stay silent).
    // For tests of a sensor that misbehaves; null restores the model.
    using AnswerHook =
        std::function<std::vector<std::uint8_t>(const Frame& request, std::vector<std::uint8_t> answer)>;
    void SetAnswerHook(AnswerHook hook);

    // Faults for every request from the next one on (see sim/faults.h); they
    // change what the hook or the model answered. Faults{} ends them.
    void SetFaults(Faults faults);

    // Closes the pty as a pulled USB adapter does: the program's open port
    // hangs up, the device path goes away and serving ends. Requests() still
    // tells what arrived before. On a TCP line the connection ends and the
    // port stops listening.
    void Vanish();

    // TCP: ends the client's connection and goes on listening, as a device
    // server does that drops an idle connection. Nothing on a pty.
    void CloseConnection();

    // Whether the pty has vanished, by Vanish() or by Faults::vanishAfter.
    bool Vanished() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarnov::sim
