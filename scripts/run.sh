#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it. Arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target Moxary
exec ./build/Moxary/Moxary "$@"
