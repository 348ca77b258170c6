#!/usr/bin/env bash
# Builds everything and runs every test: the formatting check first, as it costs nothing,
# then the native build, the same tests built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (with the fuzzers), the Windows program with its tests under Wine
# on a virtual display, the packages (built, checked, installed, and rebuilt elsewhere to show
# they are reproducible), the portable code cross-compiled for ARM64 Linux with its tests under
# qemu, the same built for WebAssembly with its tests under node and the calculator's page
# driven in headless Chromium, and a bounded differential run of the three programs with a
# bounded run of the fuzzers beside it. Each stage's time is printed at its end, and all of
# them at the close.
# The build settings are the presets in CMakePresets.json.
#   bash scripts/test.sh            everything, as CI runs it
#   bash scripts/test.sh --quick    the everyday loop: formatting, the native build and the
#                                   tests that need no display
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

times=()
stage_name=""
stage_start=$SECONDS
stage() {
    if [ -n "$stage_name" ]; then
        local took=$((SECONDS - stage_start))
        times+=("$(printf '%-28s %2d:%02d' "$stage_name" $((took / 60)) $((took % 60)))")
        echo "-- $stage_name took $((took / 60)):$(printf %02d $((took % 60)))"
    fi
    stage_name=$1
    stage_start=$SECONDS
    [ -z "$stage_name" ] || echo "== $stage_name"
}

# Work that mostly waits (installing packages, the tests that drive a real program on a
# display) runs as a lane beside the stages that follow, which build under nice so that it keeps
# its pace; so do the fuzzers, under nice, beside the comparison. A lane's output is shown when
# it is joined.
declare -A lanes
beside() {
    local name=$1
    shift
    mkdir -p build/lanes
    echo "-- $name starts beside the next stages"
    (
        start=$SECONDS
        if "$@" >"build/lanes/$name.log" 2>&1; then rc=0; else rc=$?; fi
        echo "$rc $((SECONDS - start))" >"build/lanes/$name.rc"
    ) &
    lanes[$name]=$!
}
join_lane() {
    local name=$1 rc took
    wait "${lanes[$name]}" || true
    cat "build/lanes/$name.log"
    read -r rc took <"build/lanes/$name.rc"
    times+=("$(printf '%-28s %2d:%02d (beside)' "$name" $((took / 60)) $((took % 60)))")
    if [ "$rc" -ne 0 ]; then
        echo "$name failed" >&2
        exit 1
    fi
}

stage "install and formatting"
# What the native build needs comes first; on a fresh machine the rest installs beside it.
bash scripts/install-deps.sh build tests linux
if ! $quick; then
    beside "install the rest" bash scripts/install-deps.sh windows display screen-reader clang \
        arm64 package web npm
fi
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

jobs=$(nproc)

stage "release (the Linux program)"
cmake --preset release
nice cmake --build --preset release -j "$jobs"
# The real program on a display runs in the sanitizer build, below.
ctest --preset release -j "$jobs" -E "end_to_end|accessibility_atspi"
if $quick; then
    stage ""
    echo "quick tests passed"
    exit 0
fi

stage "sanitizers (clang)"
join_lane "install the rest"
cmake --preset sanitize
nice cmake --build --preset sanitize -j "$jobs"
# The sanitizers' options, with the leak suppressions, come with the test preset. The tests of
# the real Linux program take a display of their own and its focus.
ctest --preset sanitize -j "$jobs" -E "end_to_end|accessibility_atspi"
beside "Linux program on a display" \
    bash scripts/with-display.sh ctest --preset sanitize -R "end_to_end|accessibility_atspi"

stage "Windows"
cmake --preset windows
nice cmake --build --preset windows -j "$jobs"
# The tests with no window run side by side; those that show one take turns on a display of
# their own, beside the next stages, none of which runs Wine.
bash scripts/with-display.sh ctest --preset windows -j "$jobs" -LE display
beside "Windows program on a display" bash scripts/with-display.sh ctest --preset windows -L display

stage "packages"
# The packages take the programs the release and windows presets have just built and tested
# as they ship them; the rebuild elsewhere builds everything afresh and must give the same
# bytes.
ADC_LINUX_BUILT=build/release ADC_WINDOWS_BUILT=build/windows/shipped nice bash scripts/package.sh
bash scripts/check-packages.sh
nice bash scripts/check-reproducible.sh dist

stage "ARM64 (under qemu)"
cmake --preset arm64
nice cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs"

stage "web (node and Chromium)"
cmake --preset web
nice cmake --build --preset web -j "$jobs"
# axe-core, for the page's accessibility test, at the version its lock file pins.
(cd web/tests && npm ci --no-audit --no-fund)
ctest --preset web -j "$jobs"

join_lane "Linux program on a display"
# The comparison runs the Windows program under Wine too, which must have its prefix to itself.
join_lane "Windows program on a display"

stage "differential, the fuzzers beside it"
# Every harness on its seeds and what it finds, 15 s each, from the sanitizer build, under nice
# so that the comparison keeps its pace.
beside "fuzzing" nice bash scripts/fuzz.sh 15
# The three programs driven alike: random user-action sequences, compared.
python3 ui/tests/differential.py --wine build/windows/win32/tests/action_runner.exe \
    --qt build/release/qt/action_runner_qt --web build/web/web/adc-calculator.html \
    --seed 1 --count 30
join_lane "fuzzing"

stage ""
printf '%s\n' "${times[@]}"
echo "all tests passed"
