#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run Dravoline.
# Only missing packages are installed; a machine that has everything is left alone.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev
  libgl-dev fonts-liberation2 locales
  qt6-qpa-plugins xvfb xauth poppler-utils tidy
  openbox xdotool x11-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The exports must write C-locale numbers under a comma-decimal locale too; the tests switch to
# this one to show it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 ||
    echo "setup: could not generate the de_DE.UTF-8 locale; the export tests then run in C only"
fi
