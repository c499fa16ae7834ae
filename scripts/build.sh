#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one configuration: default (release with debug info) or sanitize
# (AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
