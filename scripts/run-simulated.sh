#!/usr/bin/env bash
# Builds the program and opens it on the built-in simulated sensor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
exec build/default/src/app/tarnov-derar --simulate "$@"
