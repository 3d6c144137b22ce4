#!/bin/bash
# Configures and builds Molvet into ./build with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOLVET_WERROR=ON >/dev/null
cmake --build build --parallel "$(nproc)"
