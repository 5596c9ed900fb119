#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages the build needs, when missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache lld pkg-config
  libsdl2-dev libepoxy-dev libphysfs-dev zlib1g-dev
  libopenal-dev libsndfile1-dev libstb-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libavformat-dev libavcodec-dev libswscale-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
