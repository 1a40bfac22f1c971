#!/bin/sh
# Rebuilds the shipped voices from their recipes and the reference speech
# (python3 -m voicelab rebuild, which compares the images and text forms
# with those in voices/ byte for byte and fails when one differs) in a copy
# of the tracked files: the recipes, their fitted files and the voice lab's
# code must give exactly the voices the repository carries.  The reference speech is made (only where missing)
# into this checkout's build/voicelab/ref, so a second run reuses it.
#
#     sh tests/tools/voicelab/rebuild_check.sh path/to/velmora2-voice
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
# The copy goes when the check ends, also when it is interrupted.
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
cd "$root"
# git lists the tracked files; without it (or outside a clone) the copy
# would be empty and the rebuild would fail for want of the lab itself.
files=$(git ls-files | wc -l)
if [ "$files" -eq 0 ]; then
  echo "rebuild_check: no tracked files listed (git missing, or not a clone)" >&2
  exit 2
fi
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$work"
mkdir -p build/voicelab/ref "$work/build/voicelab"
ln -s "$root/build/voicelab/ref" "$work/build/voicelab/ref"
VOICE_TOOL=$tool PYTHONPATH="$work/tools/voicelab" /usr/bin/python3 -m voicelab rebuild
