// SPDX-License-Identifier: GPL-3.0-or-later
// What both bench programs share around their work: a QApplication on the
// offscreen platform with a desktop-sized screen, styled as the program styles itself, and a failure
// reported instead of thrown.
#pragma once

namespace tarnov::bench {

// Runs work inside the application; its result is the exit code, 1 when it throws.
int RunBench(int argc, char** argv, int (*work)());

}  // namespace tarnov::bench
