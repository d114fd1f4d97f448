#!/usr/bin/env bash
# Installs the Debian packages the build needs that are missing (apt-get, with sudo unless root).
set -euo pipefail

packages=(cmake make g++ pkg-config qtbase5-dev qttools5-dev qttools5-dev-tools liblua5.3-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
