#!/usr/bin/env bash
# Builds libvelmora2 to WebAssembly with Debian's emscripten into
# build-wasm/ (or the folder given): build-wasm/bindings/wasm/velmora2.mjs,
# the ES module, and build-wasm/bindings/wasm/page/, the page that works
# when opened from files.
#
# Debian's emscripten comes with its C and C++ runtime compiled, in a cache
# that it marks frozen; the build uses that one as it is. Should an
# emscripten refuse it (a cache made for another version), the build is
# tried once more with a private cache in the build folder, which the first
# build fills (minutes).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build-wasm}"
mkdir -p "$build"
export EMCC_CORES="${JOBS:-4}"
# Debian's node-acorn, which emscripten's JavaScript optimiser loads, lives
# in /usr/share/nodejs; a Node.js from elsewhere does not look there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

build() {
  # The options are the wasm preset's (CMakePresets.json).
  emcmake cmake --preset wasm -S . -B "$build"
  cmake --build "$build" -j"${JOBS:-4}"
}

if ! EM_FROZEN_CACHE=1 build; then
  echo "build.sh: the build with the system's emscripten cache failed (above); once more with a private cache" >&2
  export EM_CACHE="$PWD/$build/em-cache"
  export EM_FROZEN_CACHE=
  build
fi
