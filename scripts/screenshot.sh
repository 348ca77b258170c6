#!/usr/bin/env bash
# Takes docs/calculator-wine.png, the started window under Wine with the frame drawn by Wine
# as Windows draws it rather than by the X window manager, docs/calculator-linux.png, the
# native Linux program framed by openbox, and docs/calculator-web.png, the page in headless
# Chromium, with docs/calculator-web-details.png, the page after a result with its details
# panel open.
set -euo pipefail
cd "$(dirname "$0")/.."

# Both programs from the presets scripts/test.sh builds (tests included, hence GoogleTest and
# Qt's private headers), and the private display they are shot on.
bash scripts/install-deps.sh build tests linux windows display web

cmake --preset windows
cmake --build --preset windows --target adc_calculator_shipped -j "$(nproc)"
cmake --preset release
cmake --build --preset release --target adc-calculator -j "$(nproc)"
prefix=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix/wine

# shoot OUTPUT.png PROGRAM...: starts the program, photographs its window, closes it.
shoot() {
    local output=$1
    shift
    "$@" &
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Калькулятор АЦП$' >/dev/null && break
        sleep 0.2
    done
    sleep 1
    import -window root -crop 507x653+0+0 +repage "$output"
    xdotool search --name '^Калькулятор АЦП$' windowactivate --sync key alt+F4
    wait
    echo "$output"
}
export -f shoot
# Always the private display, even under a desktop: a bare screen with the window at its corner.
env -u DISPLAY -u WAYLAND_DISPLAY bash scripts/with-display.sh bash -c '
    wine reg add "HKCU\Software\Wine\X11 Driver" /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    shoot docs/calculator-wine.png wine build/windows/shipped/win32/adc_calculator.exe
    shoot docs/calculator-linux.png build/release/qt/adc-calculator'
cmake --preset web
cmake --build --preset web --target adc-calculator -j "$(nproc)"
/usr/bin/python3 web/tests/screenshot_web.py build/web/web/adc-calculator.html docs/calculator-web.png \
    docs/calculator-web-details.png
