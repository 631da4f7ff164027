#!/usr/bin/env bash
# Sets up the machine, builds the tool and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
exec ./build/dev/app/telmara-cli "$@"
