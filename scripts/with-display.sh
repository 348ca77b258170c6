#!/usr/bin/env bash
# Runs a command with an X display and a quiet Wine: the one already set in DISPLAY, or a
# private Xvfb with a light window manager (Wine needs one to close windows promptly), of
# ADC_SCREEN's size (width x height x depth; 1600x1400x24 unless set, which holds the window
# at 192 dpi).
set -euo pipefail

export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-adc}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}  # no Mono or Gecko prompts

started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    # Xvfb takes the first free display number and writes it on the pipe once it accepts
    # connections, so two runs side by side never share a display.
    exec {ready}< <(exec Xvfb -displayfd 3 -screen 0 "${ADC_SCREEN:-1600x1400x24}" -nolisten tcp 3>&1 >/dev/null 2>&1)
    started+=($!)
    if ! read -r -t 30 number <&"$ready"; then
        echo "with-display.sh: Xvfb did not start" >&2
        exit 1
    fi
    exec {ready}<&-
    export DISPLAY=":$number"
    openbox >/dev/null 2>&1 &
    started+=($!)
    # Windows mapped before the window manager runs are never framed: wait for it.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
fi

# The first start of Wine makes its prefix; do it once here rather than inside a test. Runs
# side by side on one new prefix (the two runners of a comparison) take turns: one makes it.
mkdir -p "$(dirname "$WINEPREFIX")"
exec {prefix_lock}>"$WINEPREFIX.lock"
flock "$prefix_lock"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait || true
fi

# Debian's Wine leaves the prefix's font folder empty; the window frame's glyphs (Marlett)
# and the classic dialog faces live with Wine's own fonts.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
    cp /usr/share/wine/fonts/*.ttf "$fonts/"
fi
exec {prefix_lock}>&-

"$@"
