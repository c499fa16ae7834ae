#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds both configurations and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests mostly wait, on paced lines and timers (a tenth of a core each
# on average), so three at a time a core keep the cores busy.
jobs=$(( $(nproc) * 3 ))
for preset in default sanitize; do
  scripts/build.sh "$preset"
  QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$jobs" --timeout 300
done
