#!/usr/bin/env bash
# Installs what is missing, builds velmora2-server and runs it: the page is
# then at http://127.0.0.1:8710/ (the server prints the address). Arguments
# go to the server (for example --port 9000). Ctrl-C stops it.
#
# Like tools/say-sample.sh it shares build/ with tools/run-tests.sh and
# builds only its own program.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA2_BUILD_TOOLS=ON >/dev/null
cmake --build build -j"$jobs" --target velmora2-server >/dev/null
echo "open the address below in a browser; Ctrl-C stops the server"
exec build/tools/velmora2-server/velmora2-server "$@"
