#!/usr/bin/env bash
# Builds libvelmora2 to WebAssembly with Debian's emscripten into
# build-wasm/ (or the folder given): build-wasm/bindings/wasm/velmora2.mjs,
# the ES module, and build-wasm/bindings/wasm/page/, the page that works
# when opened from files.
#
# Emscripten keeps the C and C++ runtime it compiles in a cache. The cache
# here is build-wasm/em-cache, so that nothing is written outside the build
# folder; the first build fills it, which takes minutes (4.5 on 4 cores).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build-wasm}"
mkdir -p "$build"
export EM_CACHE="$PWD/$build/em-cache"
# Debian's emscripten marks its own prebuilt cache frozen; an empty value
# lets it fill the one above.
export EM_FROZEN_CACHE=
export EMCC_CORES="${JOBS:-4}"
# Debian's node-acorn, which emscripten's JavaScript optimiser loads, lives
# in /usr/share/nodejs; a Node.js from elsewhere does not look there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA2_BUILD_TESTS=OFF -DVELMORA2_BUILD_TOOLS=OFF
cmake --build "$build" -j"${JOBS:-4}"
