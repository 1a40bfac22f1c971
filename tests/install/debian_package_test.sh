#!/usr/bin/env bash
# Makes the Debian package of a build with `cpack -G DEB` and checks it: its
# control fields, shlibs file and ldconfig trigger; that it holds the
# library with its links, the header, the pkg-config file naming /usr, the
# CMake package, the tools with their manual pages, the voices and the
# copyright and changelog files, all owned by root and nothing from the
# build tree; that the tool unpacked from it speaks like the build tree's;
# and, when lintian is installed, that lintian reports no error. With
# VELMORA2_WITH_FRONTEND=1 and VELMORA2_WITH_SERVER=1 in the environment it
# also checks the text front end and the server.
#
#   debian_package_test.sh BUILD_DIR SOURCE_DIR WORK_DIR BUILT_SAY VERSION
set -euo pipefail
build=$1 source=$2 work=$3 built_say=$4 version=$5

fail() {
  echo "Debian package test: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
}
debs=("$work"/velmora2_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single velmora2_*.deb: ${debs[*]}"
deb=${debs[0]}
major=${version%%.*}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmora2 ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
for dependency in libc6 libstdc++6; do
  grep -q "$dependency" <<<"$(field Depends)" || fail "Depends lacks $dependency: $(field Depends)"
done
control=$work/control
dpkg-deb -e "$deb" "$control"
grep -qx "libvelmora2 $major velmora2 (>= $version)" "$control/shlibs" || fail "shlibs: $(cat "$control/shlibs")"
grep -qx "activate-noawait ldconfig" "$control/triggers" || fail "no ldconfig trigger"
if grep -ls ldconfig "$control"/preinst "$control"/postinst "$control"/prerm "$control"/postrm; then
  fail "maintainer scripts (above) call ldconfig, which the trigger does"
fi

# The contents: every path below /usr, owned by root, with what a user of
# the library and the tools needs.
listing=$(dpkg-deb -c "$deb")
contents=$(awk '{print $6}' <<<"$listing" | sed 's|^\./|/|; s|/$||' | sort)
if awk '{print $2}' <<<"$listing" | grep -vqx root/root; then
  fail "files not owned by root:root: $(awk '$2 != "root/root"' <<<"$listing")"
fi
if grep -v '^/usr' <<<"$contents" | grep -q .; then
  fail "paths outside /usr: $(grep -v '^/usr' <<<"$contents")"
fi
library=$(grep -E '/libvelmora2\.so$' <<<"$contents") || fail "no libvelmora2.so"
libdir=$(dirname "$library")
required=(
  "$libdir/libvelmora2.so" "$libdir/libvelmora2.so.$major" "$libdir/libvelmora2.so.$version"
  /usr/include/velmora2.h "$libdir/pkgconfig/velmora2.pc"
  "$libdir/cmake/Velmora2/Velmora2Config.cmake" "$libdir/cmake/Velmora2/Velmora2ConfigVersion.cmake"
  "$libdir/cmake/Velmora2/Velmora2Targets.cmake"
  /usr/bin/velmora2-say /usr/bin/velmora2-voice
  /usr/share/man/man1/velmora2-say.1.gz /usr/share/man/man1/velmora2-voice.1.gz
  /usr/share/doc/velmora2/copyright /usr/share/doc/velmora2/changelog.gz)
for voice in "$source"/voices/*.voice; do
  required+=("/usr/share/velmora2/voices/$(basename "$voice")")
done
if [ "${VELMORA2_WITH_FRONTEND:-0}" = 1 ]; then
  required+=("$libdir/libvelmora2-frontend.so" "$libdir/libvelmora2-frontend.so.$major"
    "$libdir/libvelmora2-frontend.so.$version" /usr/include/velmora2_frontend.h /usr/bin/velmora2-kana
    /usr/share/velmora2/naist-jdic/dicrc /usr/share/velmora2/naist-jdic/sys.dic
    /usr/share/man/man1/velmora2-kana.1.gz "$libdir/pkgconfig/velmora2-frontend.pc"
    /usr/include/velmora2_speech.h /usr/lib/speech-dispatcher-modules/sd_velmora2
    /usr/share/speech-dispatcher/conf/modules/velmora2.conf)
  grep -q "open-jtalk-mecab-naist-jdic" <<<"$(field Depends)" || fail "Depends lacks the dictionary: $(field Depends)"
  grep -q "libexpat1" <<<"$(field Depends)" || fail "Depends lacks expat (the SSML reader): $(field Depends)"
  grep -qx "libvelmora2-frontend $major velmora2 (>= $version)" "$control/shlibs" || fail "shlibs lacks the front end"
fi
if [ "${VELMORA2_WITH_SERVER:-0}" = 1 ]; then
  required+=(/usr/bin/velmora2-server /usr/share/velmora2/page/index.html)
fi
for path in "${required[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
if grep -E '\.a$|\.o$|test|bench|_CPack' <<<"$contents"; then
  fail "the package holds build or test files (above)"
fi
# Installed-Size in KiB counts the package's own files as dpkg-gencontrol
# does (deb-substvars(5)): a regular file or symbolic link by its size (a
# link's size is its target's name) rounded up to whole KiB, anything else
# 1 KiB; not the dictionary's files that the front end's folder links to.
own_kib=$(awk '$6 != "./" {
    if ($1 ~ /^d/) kib += 1
    else if ($1 ~ /^l/) kib += int((length($8) + 1023) / 1024)
    else kib += int(($3 + 1023) / 1024)
  } END { print kib }' <<<"$listing")
[ "$(field Installed-Size)" = "$own_kib" ] || fail "Installed-Size is $(field Installed-Size) KiB where the package's files take $own_kib"
grep -q "libvelmora2.so -> libvelmora2.so.$major\$" <<<"$listing" || fail "libvelmora2.so is not a link to the soname"
grep -q "libvelmora2.so.$major -> libvelmora2.so.$version\$" <<<"$listing" || fail "the soname is not a link to the library"

# The unpacked files: the pkg-config file names /usr, no text file names the
# build or source tree, and the tool speaks with the packed voices.
root=$work/root
dpkg-deb -x "$deb" "$root"
grep -qx "prefix=/usr" "$root$libdir/pkgconfig/velmora2.pc" || fail "velmora2.pc: $(cat "$root$libdir/pkgconfig/velmora2.pc")"
if grep -rIqF -e "$build" -e "$source" "$root/usr"; then
  fail "packed files name the build or source tree: $(grep -rIlF -e "$build" -e "$source" "$root/usr")"
fi
sentence="きょ'うわ/い'い/て'んきです。"
"$built_say" -q -v "$source/voices/large.voice" -o "$work/reference.wav" "$sentence"
env -u VELMORA2_VOICES -u LD_LIBRARY_PATH "$root/usr/bin/velmora2-say" -q -v large -o "$work/packed.wav" "$sentence"
cmp -s "$work/packed.wav" "$work/reference.wav" || fail "the packed velmora2-say speaks otherwise than the build tree's"

if command -v lintian >/dev/null; then
  # lintian exits with a non-zero status when it finds an error (or cannot
  # run); warnings leave it at 0.
  status=0
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || status=$?
  cat "$work/lintian.log"
  if [ "$status" -ne 0 ] || grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors or did not run (exit status $status, output above)"
  fi
else
  echo "lintian is not installed; the package is not linted"
fi
echo "Debian package test: $(basename "$deb") holds what it should; lintian reports no error"
