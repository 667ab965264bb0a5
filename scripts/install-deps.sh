#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail

packages=(build-essential cmake ccache mold libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev imagemagick qt6-base-dev qt6-multimedia-dev xvfb xauth xdotool x11-utils openbox fonts-dejavu-core clang-14 libclang-rt-14-dev libosmesa6-dev libembree-dev libassimp-dev libstb-dev assimp-testmodels glmark2-data
    libtinygltf-dev nlohmann-json3-dev chromium)
# Node runs the glTF validator. A nodejs package that bundles npm conflicts with Debian's npm,
# so both are asked for only when the commands are missing.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run this script as root (or with sudo) to install them." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
