// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_app.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace tarnov::bench {

int RunBench(int argc, char** argv, int (*work)())
{
    // A desktop-sized screen: the window opens at the size a user's desktop
    // gives it, not shrunk to the offscreen platform's 800 x 800.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TARNOV_BENCH_SCREEN);
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        return work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}

}  // namespace tarnov::bench
