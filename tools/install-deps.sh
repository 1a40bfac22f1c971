#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Velmora2 needs,
# skipping those already present. With --windows it adds what the Windows
# test needs: the MinGW-w64 cross compiler for 32-bit Windows and Wine with
# its 32-bit part, which needs the i386 architecture in dpkg. Uses sudo when
# not run as root.
set -euo pipefail

packages=(build-essential cmake libgtest-dev libgmock-dev python3 pkg-config
  # the Python package, its tests and the Dask example
  python3-pytest python3-pip python3-setuptools python3-venv python3-dask python3-distributed
  # the Debian package's check
  lintian
  # the fuzz targets and the sanitizer tree built with clang (libFuzzer and
  # the sanitizer runtimes are in libclang-rt-14-dev)
  clang libclang-rt-14-dev
  # the big-endian check: the s390x cross compiler, qemu-user to run its
  # programs, file to tell what was built
  g++-s390x-linux-gnu qemu-user file
  # the install test (manual pages) and the command-line test of a pipe into sox
  groff-base sox
  # the text front end: MeCab and the dictionary it analyses with
  mecab libmecab-dev open-jtalk-mecab-naist-jdic
  # velmora2-server
  libcpp-httplib-dev nlohmann-json3-dev)
windows=false
if [ "${1:-}" = "--windows" ]; then
  windows=true
  packages+=(g++-mingw-w64-i686 wine wine32:i386)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "adding the i386 architecture"
  "${as_root[@]}" dpkg --add-architecture i386
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
