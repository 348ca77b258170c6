#!/usr/bin/env bash
# Builds the calculator for Linux (Qt 6) and starts it. Arguments go to the program (try /ik).
# The Windows program is built and tested by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# GoogleTest and Qt's private headers too: the build directory is the one scripts/test.sh
# tests, with its tests.
bash scripts/install-deps.sh build tests linux

cmake --preset release
cmake --build --preset release --target adc-calculator -j "$(nproc)"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the calculator is a window" >&2
    echo "and needs one. Built: build/release/qt/adc-calculator" >&2
    exit 1
fi
exec build/release/qt/adc-calculator "$@"
