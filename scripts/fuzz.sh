#!/usr/bin/env bash
# Builds the libFuzzer harnesses in fuzz/, in the sanitizer build (clang), and runs each on its
# seed corpus for the given number of seconds (15 by default), one per core at a time. A long
# local run is the same with a larger number. A broken rule or a sanitizer report stops that
# harness and fails the script; the input that caused it is kept in
# build/sanitize/artifacts/<harness>/.
#   bash scripts/fuzz.sh [seconds per harness]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-15}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [seconds per harness]" >&2
    exit 2
fi

bash scripts/install-deps.sh build tests clang

build=build/sanitize
cmake --preset sanitize >/dev/null
harnesses=(parse_real_fuzz format_real_fuzz parse_int_fuzz click_chain_fuzz cli_lines_fuzz
           exact_number_fuzz)
cmake --build --preset sanitize -j "$(nproc)" --target "${harnesses[@]}"

# The longest input each needs: a real's digits run past the 309 of the largest one and its
# fraction past the 324 places of the smallest; a double is 8 bytes; an integer wraps within a
# few dozen digits; a click is two selector bytes and three short texts; a stream is repeated
# up to 256 times, which takes its lines past the longest one kept; an exact number runs to 400
# integer and 1100 fraction digits in full, and the converter's texts share the input with it.
declare -A max_len=([parse_real_fuzz]=512 [format_real_fuzz]=8 [parse_int_fuzz]=64
                    [click_chain_fuzz]=256 [cli_lines_fuzz]=512 [exact_number_fuzz]=1600)

# One harness per core at a time, each for the whole of its seconds; each one's output is shown
# when it ends, so that two never interleave.
fuzz() {
    local harness=$1
    # New inputs go to the build directory's corpus; the seeds in fuzz/corpus stay as they are.
    local corpus=$build/corpus/$harness artifacts=$build/artifacts/$harness
    mkdir -p "$corpus" "$artifacts"
    # Every input costs bounded time and memory (for the exact numbers that is their bound on
    # digits, whose sizes exact_number_fuzz asserts); an input past these limits is a finding.
    "$build/fuzz/$harness" -max_total_time="$seconds" -max_len="${max_len[$harness]}" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "fuzz/corpus/$harness" >"$build/fuzz/$harness.log" 2>&1
}
declare -A running=()
failed=()
# Waits for whichever harness ends first and shows its output. Every harness runs even when one
# fails, so that one finding hides no other.
finish_one() {
    local pid rc=0
    wait -n -p pid "${!running[@]}" || rc=$?
    local harness=${running[$pid]}
    unset "running[$pid]"
    echo "== $harness, ${seconds}s"
    cat "$build/fuzz/$harness.log"
    [ "$rc" -eq 0 ] || failed+=("$harness")
}
for harness in "${harnesses[@]}"; do
    while [ ${#running[@]} -ge "$(nproc)" ]; do
        finish_one
    done
    fuzz "$harness" &
    running[$!]=$harness
done
while [ ${#running[@]} -ne 0 ]; do
    finish_one
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing failed: ${failed[*]}; the inputs are in $build/artifacts/" >&2
    exit 1
fi
echo "fuzzing found nothing"
