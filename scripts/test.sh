#!/usr/bin/env bash
# Builds everything and runs every test: the native build, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows program with its tests under
# Wine on a virtual display, then the formatting check.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh build-essential cmake ninja-build googletest libgtest-dev \
    libgmock-dev libbenchmark-dev python3 clang-format git qt6-base-dev qt6-base-private-dev \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb xauth x11-utils \
    openbox xdotool xclip fonts-wine fonts-liberation imagemagick

jobs=$(nproc)

echo "== native build (the Linux program on Qt) and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DADC_WERROR=ON
cmake --build build/release -j "$jobs"
# The end-to-end test of the Linux program takes the display and its focus: run it alone.
ctest --test-dir build/release --output-on-failure -j "$jobs" -E end_to_end
bash scripts/with-display.sh ctest --test-dir build/release --output-on-failure -R end_to_end

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DADC_WERROR=ON \
    -DADC_SANITIZE=ON -DADC_BENCHMARKS=OFF
cmake --build build/sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/qt/tests/lsan.supp
ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -E end_to_end
bash scripts/with-display.sh ctest --test-dir build/sanitize --output-on-failure -R end_to_end
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== Windows program, tests under Wine"
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DADC_WERROR=ON -DADC_BENCHMARKS=OFF
cmake --build build/windows -j "$jobs"
# One at a time: the window tests and the end-to-end test share one display and its focus.
bash scripts/with-display.sh ctest --test-dir build/windows --output-on-failure

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "all tests passed"
