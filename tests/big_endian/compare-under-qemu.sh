#!/usr/bin/env bash
# Builds the library and the pipeline checksum program for 64-bit
# big-endian IBM Z (s390x) with Debian's cross compiler, runs it under
# qemu-user, and compares every line with the same program built natively:
# the built-in voice must give the pinned images there too, and the voice
# images in voices/ (read by the loader from their little-endian bytes) the
# same images as here.
#
#   tests/big_endian/compare-under-qemu.sh NATIVE-BUILD CROSS-BUILD [JOBS]
#
# NATIVE-BUILD is a configured native tree with tests; CROSS-BUILD is made
# here.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
native="${1:?usage: compare-under-qemu.sh NATIVE-BUILD CROSS-BUILD [JOBS]}"
cross="${2:?usage: compare-under-qemu.sh NATIVE-BUILD CROSS-BUILD [JOBS]}"
jobs="${3:-$(nproc)}"
for program in s390x-linux-gnu-g++ qemu-s390x; do
  if ! command -v "$program" > /dev/null; then
    echo "compare-under-qemu: $program is missing; install it with tools/install-deps.sh" >&2
    exit 2
  fi
done

cmake -S "$source_dir" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/s390x-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVELMORA2_BUILD_TESTS=ON -DVELMORA2_BUILD_TOOLS=OFF -DVELMORA2_BUILD_BENCH=OFF \
  -DVELMORA2_BUILD_FRONTEND=OFF -DVELMORA2_TEST_WINDOWS=OFF -DVELMORA2_SANITIZE=OFF -DVELMORA2_SANITIZE_THREAD=OFF -DVELMORA2_FUZZ=OFF
cmake --build "$cross" -j"$jobs" --target velmora2-pipeline-checksums
cmake --build "$native" -j"$jobs" --target velmora2-pipeline-checksums

native_program="$native/tests/big_endian/velmora2-pipeline-checksums"
cross_program="$cross/tests/big_endian/velmora2-pipeline-checksums"
if ! file "$cross_program" | grep -q 'MSB.*S/390'; then
  echo "compare-under-qemu: $cross_program is not a big-endian s390x program" >&2
  exit 1
fi
work="$cross/compare"
mkdir -p "$work"
"$native_program" texts "$work/texts.txt"
# Relative voice paths, so that both runs print the same names.
cd "$source_dir"
voices=(voices/default.voice voices/large.voice)
"$native_program" run "$work/texts.txt" "${voices[@]}" > "$work/native.txt"
status=0
qemu-s390x "$cross_program" run "$work/texts.txt" "${voices[@]}" > "$work/s390x.txt" || status=$?
if ! diff -u "$work/native.txt" "$work/s390x.txt"; then
  echo "compare-under-qemu: s390x differs from the native results (above)" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "compare-under-qemu: the s390x program failed with $status" >&2
  exit 1
fi
echo "compare-under-qemu: $(wc -l < "$work/s390x.txt") calls on s390x give the native results"
