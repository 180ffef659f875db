#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then builds the Debian
# package and checks it.
# CI=true builds with AddressSanitizer, UBSan and warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
preset=dev
if [[ "${CI:-}" == "true" ]]; then preset=ci; fi

# Objects another build made before come from the compiler cache.
if [[ -z ${CMAKE_CXX_COMPILER_LAUNCHER:-} ]] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
# The Debian package, from the release build, and the programs unpacked from it.
./scripts/package-test.sh
