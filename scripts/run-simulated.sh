#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and the simulator only, in a build of their own without
# tests, and opens the program on the built-in simulated sensor.
set -euo pipefail
cd "$(dirname "$0")/.."
# What building and running the program need; the tests' and packaging's
# packages come with scripts/test.sh.
scripts/install-deps.sh cmake g++ make pkg-config \
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-qpa-plugins libqcustomplot-dev libmosquitto-dev
# A directory of its own: build/default keeps the tests scripts/test.sh runs.
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOV_BUILD_TESTS=OFF >/dev/null
cmake --build build/run -j "$(nproc)" --target tarnov-derar tarnov-sensor-sim
exec build/run/src/app/tarnov-derar --simulate "$@"
