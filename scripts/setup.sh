#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages. Safe to run again: it
# installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkgconf git ccache
  qt6-base-dev qt6-serialport-dev
  libzip-dev zipcmp zipmerge ziptool zip unzip
  libpugixml-dev libsnmp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core libxkbcommon-dev
  clang-14 libclang-rt-14-dev
  chromium
  tzdata
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all dependencies are installed"
else
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The udev rule that keeps ModemManager off the modem's ports. Only where udev runs and we
# may write its rules; a container or a user without sudo just goes without it.
install_udev_rule() {
  local rule target
  rule="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/deploy/udev/60-telmara-modem.rules"
  target=/etc/udev/rules.d/60-telmara-modem.rules
  if ! command -v udevadm >/dev/null 2>&1; then
    echo "setup: no udev here; modem port rule not installed"
    return 0
  fi
  if cmp -s "$rule" "$target"; then return 0; fi
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: not root and no sudo; install $rule to /etc/udev/rules.d/ by hand"
      return 0
    fi
    as_root=(sudo)
  fi
  if ! "${as_root[@]}" install -D -m 0644 "$rule" "$target"; then
    echo "setup: could not install the modem port rule; install $rule by hand"
    return 0
  fi
  "${as_root[@]}" udevadm control --reload-rules >/dev/null 2>&1 || true
  echo "setup: installed $target"
}
install_udev_rule
