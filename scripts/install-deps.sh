#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tessera need, when missing.
set -euo pipefail
# qt6-translations-l10n: Qt's own catalogues, so that its dialogs and buttons speak Spanish.
packages=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-translations-l10n
          libgl-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev xvfb xauth imagemagick
          netpbm libpng-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
