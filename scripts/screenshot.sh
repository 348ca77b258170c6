#!/usr/bin/env bash
# Takes docs/calculator-wine.png: the started window under Wine, with the frame drawn by
# Wine as Windows draws it rather than by the X window manager.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build/windows --target adc_calculator
prefix=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix/wine

shoot() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    wine build/windows/win32/adc_calculator.exe &
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Калькулятор АЦП$' >/dev/null && break
        sleep 0.2
    done
    sleep 1
    import -window root -crop 507x653+0+0 +repage docs/calculator-wine.png
    xdotool search --name '^Калькулятор АЦП$' windowactivate --sync key alt+F4
    wait
}
export -f shoot
bash scripts/with-display.sh bash -c shoot
echo "docs/calculator-wine.png"

# And the native Linux program beside it, framed by openbox.
cmake --build build/release --target adc-calculator
shoot_linux() {
    build/release/qt/adc-calculator &
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Калькулятор АЦП$' >/dev/null && break
        sleep 0.2
    done
    sleep 1
    import -window root -crop 507x653+0+0 +repage docs/calculator-linux.png
    xdotool search --name '^Калькулятор АЦП$' windowactivate --sync key alt+F4
    wait
}
export -f shoot_linux
bash scripts/with-display.sh bash -c shoot_linux
echo "docs/calculator-linux.png"
