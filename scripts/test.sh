#!/usr/bin/env bash
# Builds everything and runs every test: the formatting check first, as it costs nothing,
# then the native build, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# and built with clang, the Windows program with its tests under Wine on a virtual display, the
# packages (built, checked, installed, and rebuilt elsewhere to show they are reproducible), the
# portable code cross-compiled for ARM64 Linux with its tests under qemu, the same built for
# WebAssembly with its tests under node and the calculator's page driven in headless Chromium,
# a bounded differential run of the three programs, and a bounded run of the fuzzers.
# The build settings are the presets in CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh build tests linux windows display screen-reader clang arm64 package web npm

jobs=$(nproc)

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== native build (the Linux program on Qt) and tests"
cmake --preset release
cmake --build --preset release -j "$jobs"
# The tests of the real Linux program take the display and its focus: run them alone.
ctest --preset release -j "$jobs" -E "end_to_end|accessibility_atspi"
bash scripts/with-display.sh ctest --preset release -R "end_to_end|accessibility_atspi"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
# The sanitizers' options, with the leak suppressions, come with the test preset.
ctest --preset sanitize -j "$jobs" -E "end_to_end|accessibility_atspi"
bash scripts/with-display.sh ctest --preset sanitize -R "end_to_end|accessibility_atspi"

echo "== clang build and tests (the real program's tests run with the GCC builds)"
cmake --preset clang
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs" -E "end_to_end|accessibility_atspi"

echo "== Windows program, tests under Wine"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
# One at a time: the window tests and the end-to-end test share one display and its focus.
bash scripts/with-display.sh ctest --preset windows

echo "== packages: built, checked, installed and run, and built again elsewhere to compare"
bash scripts/package.sh
bash scripts/check-packages.sh
bash scripts/check-reproducible.sh dist

echo "== ARM64 Linux (cross-compiled), tests under qemu"
cmake --preset arm64
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64

echo "== WebAssembly (Debian's Emscripten): the portable code's tests under node, the page in Chromium"
cmake --preset web
cmake --build --preset web -j "$jobs"
# axe-core, for the page's accessibility test, at the version its lock file pins.
(cd web/tests && npm ci --no-audit --no-fund)
ctest --preset web

echo "== the three programs driven alike: random user-action sequences, compared"
python3 ui/tests/differential.py --wine build/windows/win32/tests/action_runner.exe \
    --qt build/release/qt/action_runner_qt --web build/web/web/adc-calculator.html \
    --seed 1 --count 30

echo "== fuzzing: every harness on its seeds and what it finds, 15 s each"
bash scripts/fuzz.sh 15

echo "all tests passed"
