#!/usr/bin/env bash
# Builds the packages into dist/: the Linux program's Debian package (CPack, from the
# package-linux preset) and the Windows program's zip (the package-windows preset), with
# SHA256SUMS of both. Every file is dated by the commit (SOURCE_DATE_EPOCH) and no build folder
# shows in what is built, so two builds of one commit give the same bytes wherever and
# whenever they run; scripts/check-reproducible.sh checks it.
# With ADC_WINDOWS_BUILT set to a folder where the Windows exes were built as the
# package-windows preset builds them (build/windows/shipped, which the windows preset makes for
# its tests), the zip takes them from there instead of building them again.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh build linux windows package
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
jobs=$(nproc)
rm -rf dist build/package-linux/cpack
mkdir -p dist

cmake --preset package-linux
cmake --build --preset package-linux -j "$jobs"
cpack --config build/package-linux/CPackConfig.cmake -B build/package-linux/cpack
cp build/package-linux/cpack/*.deb dist/

windows=${ADC_WINDOWS_BUILT:-}
if [ -z "$windows" ]; then
    cmake --preset package-windows
    cmake --build --preset package-windows -j "$jobs"
    windows=build/package-windows
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package-linux/CMakeCache.txt)
python3 packaging/make_zip.py "dist/adc-calculator-$version-windows-x86_64.zip" \
    "$windows/win32/adc_calculator.exe" "$windows/cli/adc-code.exe" \
    README.md docs/guide-ru.md docs/command-line.md LICENSE

(cd dist && sha256sum -- *.deb *.zip >SHA256SUMS)
ls -l dist
