#!/usr/bin/env bash
# Checks the packages that scripts/package.sh put in dist/ as a distribution and a user meet
# them: lintian on the Debian package, the desktop's own validators on the files it carries,
# then installs it, computes the first row of the click table through the installed program on
# a virtual display and through the installed adc-code, and removes it again. The zip must hold what it lists, with right sums.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package display
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
deb=$(realpath dist/*.deb)
zip=$(realpath dist/*.zip)
(cd dist && sha256sum --check --quiet SHA256SUMS)

echo "-- lintian"
lintian --fail-on error,warning "$deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
echo "-- what the package carries"
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate --no-net --pedantic "$unpacked"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop

echo "-- the zip"
(cd "$unpacked" && python3 -m zipfile -e "$zip" . && cd adc-calculator-*-windows-x86_64 &&
    sha256sum --check SHA256SUMS && test "$(ls | LC_ALL=C sort | tr '\n' ' ')" = \
    "LICENSE README.md SHA256SUMS adc-code.exe adc_calculator.exe command-line.md guide-ru.md ")

echo "-- installed, run and removed"
$sudo apt-get install -y -qq -o Dpkg::Use-Pty=0 "$deb" >/dev/null
status=0
bash scripts/with-display.sh python3 ui/tests/end_to_end.py --first-row /usr/bin/adc-calculator ||
    status=$?
test "$(/usr/bin/adc-code -u 3.3 -n 8 1)" = "$(printf '77.5757575757576\tin-range')" || status=1
test -n "$(man -w adc-code)" && test -n "$(man -w -L ru adc-code)" || status=1
$sudo apt-get remove -y -qq -o Dpkg::Use-Pty=0 adc-calculator >/dev/null
test ! -e /usr/bin/adc-calculator && test ! -e /usr/bin/adc-code
exit $status
