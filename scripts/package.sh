#!/usr/bin/env bash
# Builds the packages into dist/: the Linux program's Debian package (CPack, from the
# package-linux preset) and the Windows program's zip (the package-windows preset), with
# SHA256SUMS of both. Every file is dated by the commit (SOURCE_DATE_EPOCH) and no build folder
# shows in what is built, so two builds of one commit give the same bytes wherever and
# whenever they run; scripts/check-reproducible.sh checks it.
# Built trees may stand in for the package presets' own, so that nothing is built twice: with
# ADC_LINUX_BUILT set to a tree built as the package-linux preset builds the program
# (build/release, whose tests check the very program that ships), the Debian package is made
# from it; with ADC_WINDOWS_BUILT set to a folder where the Windows exes were built as the
# package-windows preset builds them (build/windows/shipped, which the windows preset makes for
# its tests), the zip takes them from there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh build linux windows package
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
jobs=$(nproc)
linux=${ADC_LINUX_BUILT:-}
if [ -z "$linux" ]; then
    cmake --preset package-linux
    cmake --build --preset package-linux -j "$jobs"
    linux=build/package-linux
fi
rm -rf dist "$linux/cpack"
mkdir -p dist
cpack --config "$linux/CPackConfig.cmake" -B "$linux/cpack"
cp "$linux"/cpack/*.deb dist/

windows=${ADC_WINDOWS_BUILT:-}
if [ -z "$windows" ]; then
    cmake --preset package-windows
    cmake --build --preset package-windows -j "$jobs"
    windows=build/package-windows
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
python3 packaging/make_zip.py "dist/adc-calculator-$version-windows-x86_64.zip" \
    "$windows/win32/adc_calculator.exe" "$windows/cli/adc-code.exe" \
    README.md docs/guide-ru.md docs/command-line.md LICENSE

(cd dist && sha256sum -- *.deb *.zip >SHA256SUMS)
ls -l dist
