#!/usr/bin/env bash
# Builds the Windows program's click benchmark (win32/bench) and runs it under Wine on a
# display: the time of a click up to the result shown, beside a plain SendMessage. Debian
# ships Google Benchmark for Linux only, so its Debian source package is fetched once and built
# with mingw-w64 into build/win-speed-gbench. The benchmark's repetitions run interleaved; the
# last lines give the medians and the click's ratio to SendMessage.
# Arguments are passed on to the benchmark (--benchmark_repetitions=N, say).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh build windows display debian-sources

toolchain=$root/cmake/mingw-w64-x86_64.cmake
gbench=$root/build/win-speed-gbench
prefix=$gbench/prefix
if [ ! -f "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ]; then
    # The source of the release this system's libbenchmark-dev comes from: the archives the
    # system's own apt configuration names, taken as source archives in a configuration of
    # our own, so that the system's is left as it is.
    apt_dir=$gbench/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" \
        "$gbench/source"
    sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list" \
        2>/dev/null || true
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -e "$sources" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/parts/$(basename "$sources")"
    done
    apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
                 -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
                 -o "Dir::Cache=$apt_dir/cache")
    apt-get "${apt_options[@]}" -qq update
    rm -rf "$gbench/source"
    mkdir -p "$gbench/source"
    (cd "$gbench/source" && apt-get "${apt_options[@]}" -qq source --download-only benchmark)
    dsc=$(ls "$gbench"/source/benchmark_*.dsc)
    dpkg-source -x "$dsc" "$gbench/source/benchmark" >/dev/null
    version=$(basename "$dsc" .dsc)
    version=${version#benchmark_}
    version=${version%-*}
    # Without a Git checkout the version comes from the command line, as Debian's build does.
    cmake -S "$gbench/source/benchmark" -B "$gbench/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DGIT_VERSION="$version" -DBUILD_SHARED_LIBS=OFF -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build "$gbench/build" -j 2
    cmake --install "$gbench/build" >/dev/null
fi

# The windows preset with the benchmarks switched on and pointed at that build; the tests are
# left out, as only the benchmark is built here.
build=$root/build/win-speed-bench
cmake --preset windows -B "$build" -DADC_BENCHMARKS=ON -DBUILD_TESTING=OFF \
    -Dbenchmark_DIR="$prefix/lib/cmake/benchmark" >/dev/null
cmake --build "$build" --target click_bench -j 2

export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-adc}
out=$build/click_bench.json
bash scripts/with-display.sh wine "$build/win32/bench/click_bench.exe" \
    --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_out="Z:${out//\//\\}" --benchmark_out_format=json "$@"

python3 - "$out" <<'EOF'
import json
import sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}
# The medians of the repetitions; with one repetition there are no aggregates, only the run.
kind = "median" if any(r.get("aggregate_name") == "median" for r in runs) else None
medians = {r["run_name"].removesuffix("/real_time"): r["real_time"] * unit[r["time_unit"]]
           for r in runs if r.get("aggregate_name") == kind}
plain = medians["send_message/standard_window"]
for name, seconds in medians.items():
    print("%-32s median %9.2f us  %6.0f x plain SendMessage" % (name, seconds * 1e6,
                                                               seconds / plain))
EOF
