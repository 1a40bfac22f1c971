#!/usr/bin/env bash
# Installs what is missing, builds velmora2-say and velmora2-kana (the
# README's first examples) and speaks the sample sentence of
# tools/sample-sentence.txt with the built-in voice into sample.wav (or the
# file given as the first argument).
#
# It installs only what the tool needs, shares the folder build/ with
# tools/run-tests.sh but builds only the tools and leaves the folder's test
# options as they are; run-tests.sh sets every option it needs itself, so
# the two work in either order.
set -euo pipefail
cd "$(dirname "$0")/.."
output="${1:-sample.wav}"
jobs="${JOBS:-$(nproc)}"

bash tools/install-deps.sh --tool
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA2_BUILD_TOOLS=ON -DVELMORA2_BUILD_FRONTEND=ON >/dev/null
else
  # A first configuration leaves the tests and benches out, whose packages
  # --tool does not install; run-tests.sh turns them on.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA2_BUILD_TOOLS=ON -DVELMORA2_BUILD_FRONTEND=ON \
    -DVELMORA2_BUILD_TESTS=OFF -DVELMORA2_BUILD_BENCH=OFF >/dev/null
fi
# velmora2-kana is built with the text front end, which --tool installs
# MeCab and the dictionary for.
cmake --build build -j"$jobs" --target velmora2-say velmora2-kana >/dev/null
# "Today is fine weather." in hiragana, with accent marks and phrase marks;
# tools/make-pictures.sh draws the same sentence.
./build/tools/velmora2-say/velmora2-say -s 100 -o "$output" "$(cat tools/sample-sentence.txt)"
