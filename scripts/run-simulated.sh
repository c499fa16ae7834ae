#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program, tarnovctl and the simulator only, in a build of their own without
# tests, and opens the program on the built-in simulated sensor.
set -euo pipefail
cd "$(dirname "$0")/.."
# What building and running the program need; the tests' and packaging's
# packages come with scripts/test.sh.
scripts/install-deps.sh cmake g++ make pkg-config \
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-qpa-plugins libqcustomplot-dev libmosquitto-dev
# A directory of its own: build/default keeps the tests scripts/test.sh runs.
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOV_BUILD_TESTS=OFF >/dev/null
cmake --build build/run -j "$(nproc)" --target tarnov-derar tarnov-sensor-sim tarnovctl
# Without a display no window can open; a start-up check needs none.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  if [[ " $* " != *" --exit-after-start "* ]]; then
    echo "run-simulated.sh: no display to open the window on (DISPLAY is not set);" \
         "--exit-after-start checks start-up without one" >&2
    exit 1
  fi
  export QT_QPA_PLATFORM=offscreen
fi
exec build/run/src/app/tarnov-derar --simulate "$@"
