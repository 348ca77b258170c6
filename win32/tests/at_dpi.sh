#!/usr/bin/env bash
# at_dpi.sh DPI COMMAND...: runs COMMAND with Wine's screen at DPI pixels per inch, then puts
# the earlier setting back. Wine reads the resolution from the user's LogPixels value when a
# process starts, so it holds for every Wine process COMMAND starts; the tests that use this
# run alone (RUN_SERIAL) so that no other test starts under it.
set -euo pipefail
dpi=$1
shift
key='HKCU\Control Panel\Desktop'
# A fresh prefix has no value of its own yet: then the query fails and there is none to restore.
previous=$({ wine reg query "$key" /v LogPixels 2>/dev/null || true; } | awk '/LogPixels/ { print $3 }' | tr -d '\r')
restore() {
    if [ -n "$previous" ]; then
        wine reg add "$key" /v LogPixels /t REG_DWORD /d $((previous)) /f
    else
        wine reg delete "$key" /v LogPixels /f
    fi >/dev/null 2>&1
}
trap restore EXIT
wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
ADC_EXPECTED_DPI=$dpi "$@"  # the tests check that the window does report it
