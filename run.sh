#!/usr/bin/env bash
# Builds the simulator and the gateway, starts the gateway with the sample data and opens the app against it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup
cmake --preset debug >/dev/null
cmake --build --preset debug
exec ./build/debug/orvane "$@"
