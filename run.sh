#!/usr/bin/env bash
# Installs what is missing, builds the configurator with the plug-in and starts it, by default on
# the example folder (examples/). Arguments go to the configurator: [folder] [--plugins <folder>].
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bash "$root/tools/install-packages.sh"

build="$root/build/plain"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target zav_configurator ZAV_DP_CalculationEngine
exec "$build/bin/zav_configurator" "$@"
