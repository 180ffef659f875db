#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# CI=true builds with AddressSanitizer, UBSan and warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
preset=dev
if [[ "${CI:-}" == "true" ]]; then preset=ci; fi

cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
