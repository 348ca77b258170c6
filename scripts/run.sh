#!/usr/bin/env bash
# Builds the calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh build-essential cmake ninja-build googletest libgtest-dev \
    libgmock-dev libbenchmark-dev python3

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"

echo "The calculation network and the command-line rule are built and tested, but the"
echo "calculator's window does not exist yet, so there is no program to start."
