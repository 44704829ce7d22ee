#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine; skips what is there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  qtkeychain-qt6-dev
  libboost-dev libcpp-httplib-dev nlohmann-json3-dev libsodium-dev libsqlite3-dev libssl-dev libgmime-3.0-dev libicu-dev libgumbo-dev
  libpoppler-cpp-dev libzip-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool trayer imagemagick
  gnome-keyring dbus dbus-x11 libsecret-tools xdg-utils
  chromium fonts-dejavu-core wrk curl sqlite3 time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -f ui/package-lock.json ]; then
  stamp=ui/node_modules/.install-stamp
  if [ ! -f "$stamp" ] || [ ui/package-lock.json -nt "$stamp" ]; then
    (cd ui && npm ci --no-audit --no-fund)
    touch "$stamp"
  fi
fi
