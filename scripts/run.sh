#!/usr/bin/env bash
# Sets up the machine, builds the program and opens its window. Arguments go to the
# program (for example a configuration file to open). Without a display the window runs
# under a virtual X server and a screenshot of it is saved instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target telmara telmara-cli modem-sim

# Without a modem on USB (vendor 1e2d, the module's) and without ports named by hand, a
# simulated KA50-ZEL stands in, so the modem commands can be tried; it ends with the program.
if [[ -z "${TELMARA_PORTS_FILE:-}" ]] &&
   ! grep -qsx 1e2d /sys/bus/usb/devices/*/idVendor; then
    demo="$(mktemp -d)"
    mkdir "$demo/store"
    ./build/dev/tools/modem-sim/modem-sim --ports-file "$demo/ports" --firmware 1.1.23 \
        --store "$demo/store" >"$demo/modem-sim.log" 2>&1 &
    sim=$!
    trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -rf "$demo"' EXIT
    for _ in $(seq 50); do [[ -s "$demo/ports" ]] && break; sleep 0.1; done
    export TELMARA_PORTS_FILE="$demo/ports"
    echo "No modem found: a simulated KA50-ZEL is connected (modem-sim, ports in $demo/ports)."
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    ./build/dev/app/telmara "$@"
    exit
fi

shot="${TELMARA_SCREENSHOT:-$PWD/build/telmara-window.png}"
echo "No display found: running the window under Xvfb."
xvfb-run -a -s "-screen 0 1440x900x24" \
    ./build/dev/app/telmara "-screenshot=$shot" "$@"
echo "Open $shot to see the window."
