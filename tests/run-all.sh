#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice:
# a plain build, and one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/install-packages.sh"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run_build() {
    local dir=$1; shift
    cmake -S "$root" -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
    # Half the cores: the checker's 1 ms limit is wall-clock time.
    (cd "$dir" && ctest --output-on-failure -j "$(( (jobs + 1) / 2 ))")
}

echo "== plain build"
run_build "$root/build/plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_build "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DZAV_SANITIZE=ON

echo "== all tests passed"
