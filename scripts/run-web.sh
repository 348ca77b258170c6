#!/usr/bin/env bash
# Builds the calculator's page (build/web/web/adc-calculator.html, one self-contained file) and
# opens it in a browser where there is a display; without one, or with --serve, serves it on
# 127.0.0.1 and prints its address. An argument after --serve is the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh build tests web

cmake --preset web
cmake --build --preset web --target adc-calculator -j "$(nproc)"
page=build/web/web/adc-calculator.html

if [ "${1:-}" != "--serve" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] &&
    command -v xdg-open >/dev/null; then
    exec xdg-open "$page"
fi
port=${2:-8080}
echo "Serving the calculator at http://127.0.0.1:$port/adc-calculator.html (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$(dirname "$page")"
