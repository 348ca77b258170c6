#!/usr/bin/env bash
# Installs the packages of the groups named on the command line (scripts/packages.txt) that
# are not installed yet.
set -euo pipefail
list="$(dirname "$0")/packages.txt"

wanted=()
for group in "$@"; do
    if [ "$group" = npm ] && command -v npm >/dev/null; then
        continue
    fi
    line=$(grep -E "^$group:" "$list" || true)
    if [ -z "$line" ]; then
        echo "install-deps.sh: no group '$group' in $list" >&2
        exit 2
    fi
    read -r -a packages <<<"${line#*:}"
    wanted+=("${packages[@]}")
done

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
