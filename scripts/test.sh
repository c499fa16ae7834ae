#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds both configurations and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in default sanitize; do
  scripts/build.sh "$preset"
  QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$(nproc)" --timeout 300
done
