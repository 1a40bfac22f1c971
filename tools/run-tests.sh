#!/usr/bin/env bash
# Installs what is missing, builds Velmora2 and runs every test twice: in a
# release build, which also cross-builds the 32-bit Windows DLL and tests it
# under Wine against the Linux library, and in a build with AddressSanitizer
# (which also reports leaks) and UndefinedBehaviorSanitizer. Last, the tests
# of concurrent calls run once more under ThreadSanitizer. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-2}"

bash tools/install-deps.sh --windows

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA2_TEST_WINDOWS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELMORA2_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVELMORA2_SANITIZE_THREAD=ON -DVELMORA2_BUILD_TOOLS=OFF
cmake --build build-tsan -j"$jobs" --target api_test
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/api/api_test --gtest_filter='*Concurrent*'
