#!/usr/bin/env bash
# Installs what is missing, builds Velmora2 and speaks a sample sentence with
# the built-in voice into sample.wav (or the file given as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."
output="${1:-sample.wav}"

bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA2_BUILD_TESTS=OFF >/dev/null
cmake --build build -j2 >/dev/null
# "Today is fine weather." in hiragana, with accent marks and phrase marks.
./build/tools/velmora2-say/velmora2-say -s 100 -o "$output" "きょ'うわ/い'い/て'んきです。"
