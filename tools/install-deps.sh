#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Velmora2 needs,
# skipping those already present. With --windows it adds what the Windows
# test needs: the MinGW-w64 cross compiler for 32-bit Windows (its POSIX
# thread model), Wine with its 32-bit part, which needs the i386
# architecture in dpkg, and what building MeCab from Debian's source
# package takes (a deb-src line for `apt-get source`). With --tool it
# installs only what building velmora2-say and the text front end it links
# needs (tools/say-sample.sh). Uses sudo when not run as root.
set -euo pipefail

packages=(build-essential cmake libgtest-dev libgmock-dev python3 pkg-config
  # the Python package, its tests and the Dask example
  python3-pytest python3-pip python3-setuptools python3-venv python3-dask python3-distributed
  # the wheels an offline virtual environment builds the Python package with
  python3-pip-whl python3-setuptools-whl python3-wheel-whl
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
  # velmora2-server; its page in a browser (with a Japanese font for the
  # screenshots), driven through chromium-driver by Selenium, and in
  # WebAssembly
  libcpp-httplib-dev nlohmann-json3-dev chromium chromium-driver python3-selenium fonts-ipafont-gothic
  emscripten
  # the bench programs and bench/compare (the voice is in contrib)
  libbenchmark-dev valgrind open-jtalk hts-voice-nitech-jp-atr503-m001 espeak-ng
  # the voice lab: its tests and the voices rebuilt from the reference speech
  python3-numpy python3-scipy)
# Node.js for the WebAssembly test: Debian's, unless one is installed already.
command -v node >/dev/null || packages+=(nodejs)
windows=false
case "${1:-}" in
  --windows)
    windows=true
    packages+=(g++-mingw-w64-i686 g++-mingw-w64-i686-posix wine wine32:i386 dpkg-dev patch make)
    ;;
  --tool)
    packages=(build-essential cmake pkg-config mecab libmecab-dev open-jtalk-mecab-naist-jdic)
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
if [ ${#missing[@]} -ne 0 ]; then
  if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "adding the i386 architecture"
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  # The Open JTalk voice of bench/compare is in contrib: add that component
  # to the Debian sources that lack it.
  if ! grep -rqsE '^(deb[[:space:]].*[[:space:]]|Components:.*[[:space:]])contrib([[:space:]]|$)' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
    echo "adding the contrib component"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      "${as_root[@]}" sed -i -E '/^Components:/{/[[:space:]]contrib([[:space:]]|$)/!s/$/ contrib/}' \
        /etc/apt/sources.list.d/debian.sources
    else
      "${as_root[@]}" sed -i -E '/^deb[[:space:]]/{/[[:space:]]contrib([[:space:]]|$)/!s/$/ contrib/}' /etc/apt/sources.list
    fi
  fi
  echo "installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi


# The Windows build fetches MeCab's source with `apt-get source mecab`
# (cmake/MecabWindows.cmake), which needs Debian's source packages among
# the apt sources.
if $windows && ! grep -rqsE '^(deb-src[[:space:]]|Types:.*[[:space:]]deb-src([[:space:]]|$))' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
  echo "adding the Debian source packages (deb-src)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    "${as_root[@]}" sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' \
      /etc/apt/sources.list.d/debian.sources
  else
    "${as_root[@]}" sed -i -E '/^deb[[:space:]]/{p;s/^deb/deb-src/}' /etc/apt/sources.list
  fi
  "${as_root[@]}" apt-get update -qq
fi
