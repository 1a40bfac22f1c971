#!/usr/bin/env bash
# Makes the README's pictures from the voice that ships with the source:
# docs/sample-sonogram.png, sox's spectrogram (its defaults) of the sample
# sentence that tools/say-sample.sh speaks, with the built-in voice at
# speed 100. The test in tests/readme makes them again and compares bytes,
# so run this after any change to the voice or the synthesis.
#
#   tools/make-pictures.sh [--say VELMORA2_SAY] [DIR]
#
# VELMORA2_SAY defaults to build/tools/velmora2-say/velmora2-say, DIR to docs.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
say="$source_dir/build/tools/velmora2-say/velmora2-say"
if [ "${1:-}" = --say ]; then
  say=$2
  shift 2
fi
output="${1:-$source_dir/docs}"
command -v sox >/dev/null || { echo "make-pictures.sh: sox is not installed (apt-get install sox)" >&2; exit 1; }
[ -x "$say" ] || { echo "make-pictures.sh: no velmora2-say at $say (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$say" -q -s 100 -v default -o "$work/sample.wav" "$(cat "$source_dir/tools/sample-sentence.txt")"
mkdir -p "$output"
sox "$work/sample.wav" -n spectrogram -o "$output/sample-sonogram.png"
