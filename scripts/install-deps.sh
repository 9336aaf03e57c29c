#!/usr/bin/env bash
# Installs the Debian packages Gatewright builds, tests and runs with; with --packaging also the tools
# that build and check its Debian package (scripts/package.sh). ccache is optional for the build, but
# makes every build after the first on a machine, and CI's core build after its default one, take most
# objects from the cache.
# Idempotent: packages already present are skipped; nothing is done when all are there.
set -euo pipefail

packages=(
  qt6-base-dev qt6-serialport-dev libpugixml-dev libcli11-dev nlohmann-json3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgl-dev cmake ninja-build g++
  fonts-dejavu-core clang libclang-rt-14-dev xvfb xauth imagemagick ccache
)
if [[ ${1:-} == --packaging ]]; then
  packages+=(dpkg-dev lintian desktop-file-utils appstream groff-base man-db)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
