#!/usr/bin/env bash
# Sets up the machine, builds the program and opens its window. Arguments go to the
# program (for example a configuration file to open). Without a display the window runs
# under a virtual X server and a screenshot of it is saved instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target telmara telmara-cli

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec ./build/dev/app/telmara "$@"
fi

shot="${TELMARA_SCREENSHOT:-$PWD/build/telmara-window.png}"
echo "No display found: running the window under Xvfb."
xvfb-run -a -s "-screen 0 1440x900x24" \
    ./build/dev/app/telmara "-screenshot=$shot" "$@"
echo "Open $shot to see the window."
