#!/usr/bin/env bash
# Installs what is missing, builds the demonstration and runs it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velmora

# The program reads images\particle.bmp relative to the working directory.
exec ./build/demo/velmora
