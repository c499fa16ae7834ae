// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/quit_on_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace tarnov::sim {
namespace {

// Carries SIGINT and SIGTERM from the handler to the Qt event loop through a pipe, global because
// a handler receives only the signal number.
int g_signalPipe[2] = {-1, -1};

extern "C" void WriteSignalByte(int)
{
    // write() may change errno, which the interrupted code may be about to check.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool Handle(int signal)
{
    struct sigaction action {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

bool QuitOnSignals(QCoreApplication& app)
{
    if (::pipe(g_signalPipe) != 0)
        return false;
    for (const int fd : g_signalPipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);  // a burst of signals must not block the handler

    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        // Takes one byte per activation; bytes left over keep the pipe readable and merely call
        // quit() again.
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        app.quit();
    });
    // Installed last, so the handler never runs before the pipe exists.
    return Handle(SIGINT) && Handle(SIGTERM);
}

}  // namespace tarnov::sim
