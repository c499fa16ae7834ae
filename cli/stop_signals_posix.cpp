// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stop_signals.h"

#include <csignal>

namespace tarnov::cli {
namespace {

// The handler only sets this flag, which a long command polls through StopAsked between steps.
volatile std::sig_atomic_t g_stopAsked = 0;

extern "C" void AskToStop(int)
{
    g_stopAsked = 1;
}

}  // namespace

void StopOnSignals()
{
    struct sigaction action {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action, so the same signal ends the process next time.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool StopAsked()
{
    return g_stopAsked != 0;
}

}  // namespace tarnov::cli
