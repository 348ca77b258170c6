#!/usr/bin/env bash
# Builds the calculator for Windows and starts it under Wine on this machine's display.
# Arguments are passed on to the program (try /ik).
set -euo pipefail
cd "$(dirname "$0")/.."

# GoogleTest's sources too: the build directory is the one scripts/test.sh tests, with its
# tests; only the program is built here.
bash scripts/install-deps.sh build tests windows

cmake --preset windows
cmake --build --preset windows --target adc_calculator_shipped -j "$(nproc)"

if [ -z "${DISPLAY:-}" ]; then
    echo "No X display (DISPLAY is not set): the calculator is a window and needs one." >&2
    echo "Built: build/windows/shipped/win32/adc_calculator.exe" >&2
    exit 1
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-adc}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine build/windows/shipped/win32/adc_calculator.exe "$@"
