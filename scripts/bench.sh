#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the default configuration and runs the benchmarks headless: live-mode
# rates against the line's limit, CPU, launch time and memory (tarnov-bench),
# then 100,000 replies with the resident memory along the way and a minute
# of run mode sharing the paced line with an action a second (tarnov-soak).
# Each prints a Markdown table; the figures vary with the machine and its load.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
build/default/bench/tarnov-bench "$@" 2>/dev/null
echo
build/default/bench/tarnov-soak 2>/dev/null
