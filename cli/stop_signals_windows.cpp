// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stop_signals.h"

#include <atomic>

#include <windows.h>

namespace tarnov::cli {
namespace {

std::atomic<bool> g_stopAsked{false};

// Runs on a thread of the console's own. Ctrl+C and Ctrl+Break ask once;
// the second one is left to the system, which ends the process at once.
// Closing the console, logging off and shutting down (Windows' SIGTERM)
// ask too; the system ends the process as soon as the handler returns, so
// it waits here (within the five seconds the system gives) while the
// command writes its summary and returns from main.
BOOL WINAPI AskToStop(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        if (g_stopAsked.exchange(true))
            return FALSE;
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        g_stopAsked = true;
        ::Sleep(4000);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// A reader that went away shows as a failed write on Windows already: there
// is no SIGPIPE to ignore.
void StopOnSignals()
{
    ::SetConsoleCtrlHandler(AskToStop, TRUE);
}

bool StopAsked()
{
    return g_stopAsked;
}

}  // namespace tarnov::cli
