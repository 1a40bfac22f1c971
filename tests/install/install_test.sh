#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses the installed tree as a
# user would: the files and links are where they belong, the installed
# velmora2-say finds the installed library and voices (also after the
# prefix is moved), the manual pages render and name every option of
# --help, and a C program builds and speaks through pkg-config and through
# find_package(Velmora2), with the same bytes as the build tree's tool.
# With VELMORA2_WITH_FRONTEND=1 and VELMORA2_WITH_SERVER=1 in the
# environment it also checks the text front end and the server.
#
#   install_test.sh BUILD_DIR SOURCE_DIR WORK_DIR BUILT_SAY C_COMPILER VERSION
set -euo pipefail
build=$1 source=$2 work=$3 built_say=$4 cc=$5 version=$6

fail() {
  echo "install test: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# The library directory is wherever velmora2.pc went (lib, or lib/<multiarch>).
pc=$(find "$prefix" -name velmora2.pc -path '*/pkgconfig/*')
[ -n "$pc" ] || fail "no velmora2.pc installed"
libdir=$(dirname "$(dirname "$pc")")
major=${version%%.*}

# The library with its soname and link name.
[ "$(readlink "$libdir/libvelmora2.so")" = "libvelmora2.so.$major" ] || fail "libvelmora2.so is not a link to libvelmora2.so.$major"
[ "$(readlink "$libdir/libvelmora2.so.$major")" = "libvelmora2.so.$version" ] || fail "libvelmora2.so.$major is not a link to libvelmora2.so.$version"
[ -f "$libdir/libvelmora2.so.$version" ] || fail "no libvelmora2.so.$version"
readelf -d "$libdir/libvelmora2.so.$version" | grep -q "SONAME.*\[libvelmora2.so.$major\]" || fail "the library's soname is not libvelmora2.so.$major"
cmp -s "$prefix/include/velmora2.h" "$source/include/velmora2.h" || fail "include/velmora2.h differs from the source"
for tool in velmora2-say velmora2-voice; do
  [ -x "$prefix/bin/$tool" ] || fail "no bin/$tool"
done
for voice in "$source"/voices/*.voice; do
  cmp -s "$voice" "$prefix/share/velmora2/voices/$(basename "$voice")" || fail "voice $(basename "$voice") is not installed"
done
[ -f "$prefix/share/doc/velmora2/copyright" ] || fail "no copyright file"
[ -f "$libdir/cmake/Velmora2/Velmora2Config.cmake" ] || fail "no CMake package"
if grep -rqF -e "$source/include" -e "$build/libvelmora2" "$pc" "$libdir/cmake/Velmora2"; then
  fail "the installed package files name the header or library of the build tree"
fi

# The manual pages render without warnings and describe every option that
# --help lists.
pages=(velmora2-say velmora2-voice)
if [ "${VELMORA2_WITH_FRONTEND:-0}" = 1 ]; then
  pages+=(velmora2-kana)
fi
for tool in "${pages[@]}"; do
  page=$prefix/share/man/man1/$tool.1.gz
  [ -f "$page" ] || fail "no manual page $tool.1.gz"
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1) || fail "$tool.1 does not render"
  [ -z "$warnings" ] || fail "$tool.1 renders with warnings: $warnings"
done
rendered=$(zcat "$prefix/share/man/man1/velmora2-say.1.gz" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 2>/dev/null | sed 's/.\x08//g')
for option in $("$built_say" --help | grep -oE '^  (-[a-z]+, )*--?[a-z-]+' | tr ',' ' '); do
  grep -qE -e "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$rendered" || fail "velmora2-say.1 does not describe $option"
done

# The reference: the build tree's tool on the sentence the C program speaks.
"$built_say" -q -o "$work/reference-kasa.wav" "か'さ。"
sentence="きょ'うわ/い'い/て'んきです。"
"$built_say" -q -v "$source/voices/large.voice" -o "$work/reference-large.wav" "$sentence"

# The installed tool finds its library and its voices without help, also
# when the installed tree has been moved.
check_installed_say() {
  local bin=$1 voices=$2
  local listed
  listed=$(env -u VELMORA2_VOICES -u LD_LIBRARY_PATH "$bin/velmora2-say" --list-voices)
  grep -q "^large	$voices/large.voice$" <<<"$listed" || fail "$bin/velmora2-say --list-voices does not list $voices/large.voice: $listed"
  if grep -qF "$source/voices" <<<"$listed"; then
    fail "the installed velmora2-say lists voices of the source tree: $listed"
  fi
  env -u VELMORA2_VOICES -u LD_LIBRARY_PATH "$bin/velmora2-say" -q -v large -o "$work/installed-large.wav" "$sentence"
  cmp -s "$work/installed-large.wav" "$work/reference-large.wav" || fail "$bin/velmora2-say -v large speaks otherwise than the build tree's tool"
}
check_installed_say "$prefix/bin" "$prefix/share/velmora2/voices"

# A C program through pkg-config.
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion velmora2)" = "$version" ] || fail "pkg-config --modversion velmora2 is not $version"
# shellcheck disable=SC2046
"$cc" -Wall -Werror -o "$work/speak-pkg-config" "$source/tests/install/consumer/speak.c" $(pkg-config --cflags --libs velmora2)
LD_LIBRARY_PATH=$libdir "$work/speak-pkg-config" "$work/pkg-config.wav"
cmp -s "$work/pkg-config.wav" "$work/reference-kasa.wav" || fail "the program built through pkg-config speaks otherwise than velmora2-say"

# A CMake project through find_package(Velmora2).
cmake -S "$source/tests/install/consumer" -B "$work/consumer" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >"$work/consumer.log"
cmake --build "$work/consumer" >>"$work/consumer.log"
"$work/consumer/speak" "$work/find-package.wav"
cmp -s "$work/find-package.wav" "$work/reference-kasa.wav" || fail "the program built through find_package speaks otherwise than velmora2-say"

# The text front end and the server, when the build has them.
if [ "${VELMORA2_WITH_FRONTEND:-0}" = 1 ]; then
  [ "$(readlink "$libdir/libvelmora2-frontend.so")" = "libvelmora2-frontend.so.$major" ] || fail "no libvelmora2-frontend.so link"
  [ -f "$libdir/libvelmora2-frontend.so.$version" ] || fail "no libvelmora2-frontend.so.$version"
  cmp -s "$prefix/include/velmora2_frontend.h" "$source/include/velmora2_frontend.h" || fail "no include/velmora2_frontend.h"
  dictionary=$prefix/share/velmora2/naist-jdic
  [ -f "$dictionary/dicrc" ] || fail "no dictionary folder $dictionary"
  # Ordinary text through the installed front end, its installed
  # dictionary folder and the installed velmora2-say.
  "$prefix/bin/velmora2-kana" -x "$dictionary" "今日は良い天気です。" >"$work/kana.txt"
  env -u VELMORA2_VOICES -u LD_LIBRARY_PATH "$prefix/bin/velmora2-say" -q -f "$work/kana.txt" -o "$work/kana.wav"
  "$built_say" -q -f "$work/kana.txt" -o "$work/kana-reference.wav"
  cmp -s "$work/kana.wav" "$work/kana-reference.wav" || fail "the front end's reading speaks otherwise installed"
  # A C program on the front end, through pkg-config and through
  # find_package, reads as velmora2-kana does.
  [ "$(pkg-config --modversion velmora2-frontend)" = "$version" ] || fail "pkg-config --modversion velmora2-frontend is not $version"
  # shellcheck disable=SC2046
  "$cc" -Wall -Werror -o "$work/read-text-pkg-config" "$source/tests/install/consumer/read_text.c" \
    $(pkg-config --cflags --libs velmora2-frontend)
  LD_LIBRARY_PATH=$libdir "$work/read-text-pkg-config" "今日は良い天気です。" >"$work/read-text-pkg-config.txt"
  cmp -s "$work/read-text-pkg-config.txt" "$work/kana.txt" || fail "the front end through pkg-config reads otherwise than velmora2-kana"
  [ -x "$work/consumer/read_text" ] || fail "find_package(Velmora2) gave no Velmora2::velmora2-frontend"
  "$work/consumer/read_text" "今日は良い天気です。" >"$work/read-text-find-package.txt"
  cmp -s "$work/read-text-find-package.txt" "$work/kana.txt" || fail "the front end through find_package reads otherwise than velmora2-kana"
fi
if [ "${VELMORA2_WITH_SERVER:-0}" = 1 ]; then
  [ -x "$prefix/bin/velmora2-server" ] || fail "no bin/velmora2-server"
  [ -f "$prefix/share/velmora2/page/index.html" ] || fail "no share/velmora2/page/index.html"
fi

# The whole tree moved elsewhere still works.
mv "$prefix" "$work/moved"
check_installed_say "$work/moved/bin" "$work/moved/share/velmora2/voices"

echo "install test: $prefix holds the library, header, pkg-config file, CMake package, tools, voices and manual pages; all work"
