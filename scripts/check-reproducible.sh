#!/usr/bin/env bash
# Shows that the packages are reproducible: builds this commit's packages (scripts/package.sh)
# in a fresh clone in a folder of its own and compares them byte for byte with those in DIST,
# or, without DIST, with those of a second fresh clone built after the first.
# Usage: check-reproducible.sh [DIST]    (DIST: built from this commit, unchanged)
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d /tmp/adc-reproduce.XXXXXX)
trap 'rm -rf "$work"' EXIT
build() {
    git clone -q . "$1"
    (cd "$1" && env -u ADC_LINUX_BUILT -u ADC_WINDOWS_BUILT bash scripts/package.sh >"$1.log" 2>&1) || { tail -30 "$1.log"; return 1; }
}

first=${1:-}
if [ -z "$first" ]; then
    build "$work/first"
    first="$work/first/dist"
fi
build "$work/second-build-elsewhere"
second="$work/second-build-elsewhere/dist"

echo "first:  $(realpath "$first")"
cat "$first/SHA256SUMS"
echo "second: $second"
cat "$second/SHA256SUMS"
if ! cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS"; then
    echo "check-reproducible.sh: the two builds differ" >&2
    exit 1
fi
echo "the two builds are byte-identical"
