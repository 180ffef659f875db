#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the sample question set.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target testron testron-check

# The program reads its question files from the folder it is started in.
cd data
exec ../build/release/app/testron
