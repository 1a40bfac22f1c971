#!/usr/bin/env bash
# The loop of a change: the release build in build/ (the preset "release"
# of CMakePresets.json) and its quick tests, the test preset "check": the
# engine's unit tests with the pins and the front end's tests, without the
# texts of more than 2 GiB (label "long"). tools/run-tests.sh runs
# everything else before a change goes in.
#
# JOBS sets the parallelism of the build and the tests (default: the core
# count).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

bash tools/install-deps.sh --check
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset check --no-tests=error -j"$jobs"
