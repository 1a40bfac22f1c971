#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Velmora2 needs,
# skipping those already present, in tiers, each holding the one before:
#   --tool     velmora2-say and the text front end it links
#              (tools/say-sample.sh)
#   --check    the release build with its tools and the unit tests
#              (tools/check.sh)
#   (none)     the full test set but the Windows tests: the Python package,
#              the Debian package, the browser, WebAssembly, clang, the
#              big-endian check, the bench programs and the voice lab
#   --windows  the Windows tests too (tools/run-tests.sh): the MinGW-w64
#              cross compiler for 32-bit Windows (its POSIX thread model),
#              Wine with its 32-bit part, which needs the i386 architecture
#              in dpkg, and what building MeCab from Debian's source package
#              takes (a deb-src line for `apt-get source`)
# Uses sudo when not run as root.
set -euo pipefail

tier="${1:-}"
case "$tier" in
  --tool | --check | "" | --windows) ;;
  *) echo "usage: $0 [--tool | --check | --windows]" >&2; exit 2 ;;
esac
full=false
if [ "$tier" = "" ] || [ "$tier" = --windows ]; then
  full=true
fi

# --tool: the compiler, CMake, and the text front end: MeCab and the
# dictionary it analyses with, and expat for its SSML reader.
packages=(build-essential cmake pkg-config mecab libmecab-dev open-jtalk-mecab-naist-jdic libexpat1-dev
  # the speech controls: the resampler, and velmora2-say --play
  libsoxr-dev libpulse-dev)
if [ "$tier" != --tool ]; then
  packages+=(
    # the unit tests (GoogleTest) and the pytest the test folders need at
    # configuration
    libgtest-dev libgmock-dev python3 python3-pytest
    # velmora2-server
    libcpp-httplib-dev nlohmann-json3-dev)
fi
if $full; then
  packages+=(
    # the Python package, its tests and the Dask example
    python3-pip python3-setuptools python3-venv python3-dask python3-distributed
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
    # velmora2-say --play's test, against a private sound server's null sink
    # recorded with parec
    pulseaudio pulseaudio-utils
    # the speech-dispatcher module's test: Debian's daemon and its Python
    # client (it records the same way)
    speech-dispatcher python3-speechd
    # the server's page in a browser (with a Japanese font for the
    # screenshots), driven through chromium-driver by Selenium, and in
    # WebAssembly
    chromium chromium-driver python3-selenium fonts-ipafont-gothic emscripten
    # the bench programs and bench/compare (the voice is in contrib)
    libbenchmark-dev valgrind open-jtalk hts-voice-nitech-jp-atr503-m001 espeak-ng
    # the voice lab: its tests and the voices rebuilt from the reference speech
    # in a copy of the tracked files (git lists them; the provisional voice
    # is read from the history)
    python3-numpy python3-scipy git)
  # Node.js for the WebAssembly test: Debian's, unless one is installed already.
  command -v node >/dev/null || packages+=(nodejs)
fi
windows=false
if [ "$tier" = --windows ]; then
  windows=true
  packages+=(g++-mingw-w64-i686 g++-mingw-w64-i686-posix wine wine32:i386 dpkg-dev patch make)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
sources=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
# edit_sources DEB822 ONE_LINE: edits the apt sources with the sed script for
# Debian 12's deb822 file debian.sources, or without one for sources.list.
edit_sources() {
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    "${as_root[@]}" sed -i -E "$1" /etc/apt/sources.list.d/debian.sources
  else
    "${as_root[@]}" sed -i -E "$2" /etc/apt/sources.list
  fi
}
if [ ${#missing[@]} -ne 0 ]; then
  if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "adding the i386 architecture"
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  # The Open JTalk voice of bench/compare is in contrib: add that component
  # to the Debian sources that lack it.
  if $full && ! grep -qsE '^(deb[[:space:]].*[[:space:]]|Components:.*[[:space:]])contrib([[:space:]]|$)' "${sources[@]}"; then
    echo "adding the contrib component"
    edit_sources '/^Components:/{/[[:space:]]contrib([[:space:]]|$)/!s/$/ contrib/}' \
      '/^deb[[:space:]]/{/[[:space:]]contrib([[:space:]]|$)/!s/$/ contrib/}'
  fi
  echo "installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi


# The Windows build fetches MeCab's source with `apt-get source mecab`
# (cmake/MecabWindows.cmake), which needs Debian's source packages among
# the apt sources.
if $windows && ! grep -qsE '^(deb-src[[:space:]]|Types:.*[[:space:]]deb-src([[:space:]]|$))' "${sources[@]}"; then
  echo "adding the Debian source packages (deb-src)"
  edit_sources 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' '/^deb[[:space:]]/{p;s/^deb/deb-src/}'
  "${as_root[@]}" apt-get update -qq
fi
