#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (the `asan`
# preset, gcc) and runs every test under them: any report fails the test that made it.
# Leaks are reported too, save those of the system libraries listed in
# scripts/lsan-suppressions.txt. Extra arguments go to ctest (e.g. -R engine).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan "$@"
