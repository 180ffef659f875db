#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then builds the Debian
# package and checks it.
# CI=true builds with AddressSanitizer, UBSan and warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
preset=dev
if [[ "${CI:-}" == "true" ]]; then preset=ci; fi

source scripts/compiler-cache.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
# The Debian package, from the release build, and the programs unpacked from it.
./scripts/package-test.sh
