#!/usr/bin/env bash
# Installs what is missing, builds Velmora2 and runs every test. Exits
# non-zero on the first failure.
#
# The script is a plain sequence of steps; each step starts with `step NAME`
# and configures its build folder with a preset of CMakePresets.json, which
# gives every option that matters explicitly, so that the result does not
# depend on what configured those folders before (tools/say-sample.sh, an
# earlier run, a developer's own configuration). Each ctest call is given
# --no-tests=error, so that a build that lost its tests fails instead of
# passing quietly.
#
# JOBS sets the parallelism of builds and tests (default: the core count).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

step() {
  echo
  echo "=== run-tests: $* ($(date -u +%H:%M:%S))"
}

# ---------------------------------------------------------------------------
step "dependencies"
bash tools/install-deps.sh --windows

# ---------------------------------------------------------------------------
step "release build: every test, the tools, the Windows DLL under Wine, installation and the Debian package"
# Configured for /usr, the prefix of the Debian package that a test makes
# from this build (the install test installs elsewhere with --prefix).
cmake --preset windows
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"
# The text front end is built only where MeCab is found: make sure it was
# (ctest -N exits 0 on an empty selection even with --no-tests=error, so
# its count is read too).
ctest --test-dir build -N --no-tests=error -L '^frontend$' | grep -q 'Total Tests: [1-9]'

# ---------------------------------------------------------------------------
step "voice lab: both voices rebuilt from the reference speech are the committed images, and no training item overlaps a held-out one"
sh tests/tools/voicelab/rebuild_check.sh build/tools/velmora2-voice/velmora2-voice
# By text, by reading, or by an accent phrase that reads as a held-out
# word (on the reference speech the rebuild has just made).
PYTHONPATH=tools/voicelab /usr/bin/python3 -m voicelab corpus --check

# ---------------------------------------------------------------------------
step "WebAssembly and the page: the module against the native library, the page from files in Chromium, the server's load figures"
JOBS="$jobs" bash bindings/wasm/build.sh build-wasm
cmake --preset windows \
  -DVELMORA2_WASM_MODULE="$PWD/build-wasm/bindings/wasm/velmora2.mjs" \
  -DVELMORA2_WASM_PAGE="$PWD/build-wasm/bindings/wasm/page/index.html"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -L '^(wasm|browser)$'
ctest --test-dir build --no-tests=error -R '^server_load$' -V > build/server_load.log || { cat build/server_load.log; exit 1; }
grep -E ': load:' build/server_load.log

# ---------------------------------------------------------------------------
step "AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer"
cmake --preset asan-ubsan
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"

# ---------------------------------------------------------------------------
step "ThreadSanitizer: concurrent calls, and max(8, cores) threads on shared caller images"
cmake --preset tsan
cmake --build build-tsan -j"$jobs" --target api_test
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/api/api_test --gtest_filter='*Concurrent*'
# The text front end: one converter on many threads.
cmake --build build-tsan -j"$jobs" --target frontend_test
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/frontend/frontend_test --gtest_filter='FrontendConcurrency.*'

# ---------------------------------------------------------------------------
step "bench programs: each runs and prints its figures (no figure is checked)"
cmake --preset bench
cmake --build build-bench -j"$jobs" --target velmora2-bench velmora2-stages velmora2-calls velmora2-memory velmora2-say
build-bench/bench/velmora2-bench --benchmark_min_time=0.01 --benchmark_filter='BM_Call/current/sample|BM_Threads'
build-bench/bench/velmora2-stages --benchmark_min_time=0.01
build-bench/bench/velmora2-memory sample
bench/instructions-per-sample --build=build-bench sample 5
bench/compare --build=build-bench --runs=1 --workers=1,2

# ---------------------------------------------------------------------------
step "clang: AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for 60 s"
# The same tree builds the tests and the libFuzzer targets. The texts of
# more than 2 GiB (several GB each) are left to the gcc tree above.
cmake --preset clang-fuzz
cmake --build build-clang -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-clang --output-on-failure --no-tests=error -j"$jobs" -LE '^long$'
bash tests/fuzz/run-fuzzers.sh build-clang 60

# ---------------------------------------------------------------------------
step "big-endian: the pipeline checksum cases on s390x under qemu-user against the native results"
bash tests/big_endian/compare-under-qemu.sh build build-s390x "$jobs"

# ---------------------------------------------------------------------------
step "done"
echo "run-tests: every step passed"
