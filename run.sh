#!/usr/bin/env bash
# Builds the simulator and the gateway, starts the gateway on loopback with the sample data and
# opens the app against it. Extra arguments go to the simulator (e.g. --device 1080x1920).
set -euo pipefail
cd "$(dirname "$0")"

# Qt aborts without a display; say how to run here instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "no display: run 'xvfb-run -a ./run.sh' or 'QT_QPA_PLATFORM=offscreen ./run.sh --screenshot shot.png'" >&2
  exit 2
fi

bash scripts/setup
preset=${PRESET:-debug}
cmake --preset "$preset" >/dev/null
# Only what runs: the simulator and the gateway (with the resources they depend on); ./test.sh builds the rest.
cmake --build --preset "$preset" --target orvane gateway --parallel "$(nproc)"
build="build/$preset"

state=${ORVANE_RUN_DIR:-"$PWD/$build/run"}
mkdir -p "$state"
packages=tools/content/packages
[ -d "$packages" ] || packages="$state/packages"
mkdir -p "$packages"

# The gateway prints "PORT <n>" once it listens.
coproc GATEWAY { exec "$build/tools/gateway/gateway" --port 0 --sample --db "$state/gateway.db" \
  --packages "$packages" --regions "$build/resources/data_primary.db"; }
gateway_pid=$GATEWAY_PID
trap 'kill "$gateway_pid" 2>/dev/null || true' EXIT
port=""
while read -r -t 20 line <&"${GATEWAY[0]}"; do
  case "$line" in PORT\ *) port=${line#PORT }; break ;; esac
done
[ -n "$port" ] || { echo "the gateway did not start" >&2; exit 1; }
echo "gateway on http://127.0.0.1:$port"

export ORVANE_GATEWAY="http://127.0.0.1:$port"
export ORVANE_WEB_BASE="http://127.0.0.1:$port/web/"
"$build/orvane" --root "$state/device" --log "$state/orvane.log" "$@"
