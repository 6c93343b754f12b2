#!/bin/sh
# The install as a packager and a library user meet it, from an existing build:
#   sh scripts/install-test.sh BUILD_DIR
# Installs BUILD_DIR (stripped) into a staging folder, checks the layout, the SONAME and
# that no debug information is left, builds a C consumer against the staged install with
# pkg-config and with find_package and runs both, runs the staged noxlabel and varnock2.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: install-test.sh BUILD_DIR}" && pwd)
work="$build/install-test"
stage="$work/stage"
rm -rf "$work"
mkdir -p "$work/home" "$work/tmp"

fail() {
  echo "install-test: $*" >&2
  exit 1
}

# At the prefix the build was configured for, which noxapi62.pc records.
DESTDIR="$stage" cmake --install "$build" --strip >"$work/install.log"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root="$stage$prefix"
libdir=$(sed -n 's/^libdir=\${prefix}//p' "$root/lib"/*/pkgconfig/noxapi62.pc "$root/lib/pkgconfig/noxapi62.pc" 2>/dev/null | head -n 1)
[ -n "$libdir" ] || fail "no noxapi62.pc below $root/lib"
lib="$root$libdir"

# The layout: versioned library with its links, header, programs, the mail library in
# its private folder, Java parts where Debian's Java packages put them (below the prefix).
for f in "$lib/libNoxApi62.so.7" "$lib/libNoxApi62.so" "$root/include/NoxApi62.h" \
         "$root/bin/noxlabel" "$root/bin/varnock2" "$lib/varnock2/libmapi32.so" \
         "$lib/cmake/NoxApi62/NoxApi62Config.cmake" "$root/share/doc/nox/examples/sample.nox"; do
  [ -e "$f" ] || fail "not installed: ${f#"$stage"}"
done
if grep -q '^NOX_JAVA:BOOL=ON' "$build/CMakeCache.txt"; then
  [ -e "$root/lib/jni/libnox6_32.so" ] || fail "not installed: $prefix/lib/jni/libnox6_32.so"
  [ -e "$root/share/java/nox6_32.jar" ] || fail "not installed: $prefix/share/java/nox6_32.jar"
fi
if grep -q '^NOX_MAN_PAGES:BOOL=ON' "$build/CMakeCache.txt"; then
  for source in "$top"/docs/man/*.scd; do
    page=$(basename "$source" .scd)
    [ -s "$root/share/man/man${page##*.}/$page" ] || fail "manual page not installed: $page"
  done
fi
cmp -s "$top/tools/noxlabel/noxlabel.bash-completion" "$root/share/bash-completion/completions/noxlabel" ||
  fail "noxlabel's bash completion is not installed"
if grep -q '^NOX_CUPS:BOOL=ON' "$build/CMakeCache.txt"; then
  [ -e "$lib/noxapi62/libnoxcups.so" ] || fail "not installed: ${lib#"$stage"}/noxapi62/libnoxcups.so"
  if readelf -S "$lib/noxapi62/libnoxcups.so" | grep -Eq '\.debug_|\.symtab'; then fail "not stripped: libnoxcups.so"; fi
fi
# noxlabel's PDF module beside the label library; noxlabel itself needs neither cairo nor libcups.
[ -e "$lib/noxlabel/libnoxpdf.so" ] || fail "not installed: ${lib#"$stage"}/noxlabel/libnoxpdf.so"
if readelf -S "$lib/noxlabel/libnoxpdf.so" | grep -Eq '\.debug_|\.symtab'; then fail "not stripped: libnoxpdf.so"; fi
if readelf -d "$root/bin/noxlabel" | grep -Eq 'NEEDED.*(libcairo|libcups)'; then fail "noxlabel links cairo or libcups"; fi
[ "$(readlink "$lib/libNoxApi62.so")" = libNoxApi62.so.7 ] || fail "libNoxApi62.so does not link to libNoxApi62.so.7"

# SONAME, symbol version, nothing to debug left in the shipped binaries.
readelf -d "$lib/libNoxApi62.so.7" | grep -q 'Library soname: \[libNoxApi62.so.7\]' || fail "SONAME is not libNoxApi62.so.7"
nm -D --defined-only "$lib/libNoxApi62.so.7" | grep -q ' NoxOpenPrinter@@NOXAPI62_7$' || fail "exports are not at version NOXAPI62_7"
for f in "$lib/libNoxApi62.so.7" "$root/bin/noxlabel" "$root/bin/varnock2" "$lib/varnock2/libmapi32.so"; do
  if readelf -S "$f" | grep -Eq '\.debug_|\.symtab'; then fail "not stripped: ${f#"$stage"}"; fi
done
readelf -d "$root/bin/varnock2" | grep -qF "Library runpath: [\$ORIGIN/..$libdir/varnock2]" ||
  fail "varnock2's run path does not name its private library folder: $(readelf -d "$root/bin/varnock2" | grep -i path)"

# Every run below is private: its own registry, spool, temporary folder, no CUPS.
run() {
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" TMPDIR="$work/tmp" \
    NOX_REGISTRY_DIR="$work/home/registry" NOX_SPOOL_DIR="$work/home/spool" CUPS_SERVER="$work/no-cups.sock" \
    LD_LIBRARY_PATH="$lib" "$@"
}

# The consumer, once through pkg-config and once through find_package.
PKG_CONFIG_SYSROOT_DIR="$stage" PKG_CONFIG_LIBDIR="$lib/pkgconfig" pkg-config --cflags --libs noxapi62 >"$work/pkg-config.txt"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$work/consumer-pkg-config" "$top/scripts/install-consumer/consumer.c" $(cat "$work/pkg-config.txt")
cmake -S "$top/scripts/install-consumer" -B "$work/consumer-cmake" -DCMAKE_PREFIX_PATH="$root" >"$work/consumer-cmake.log"
cmake --build "$work/consumer-cmake" >>"$work/consumer-cmake.log"
for consumer in "$work/consumer-pkg-config" "$work/consumer-cmake/consumer"; do
  out=$(run "$consumer") || fail "$consumer failed: $out"
  [ "$out" = "NoxApi62 7.1.0.431" ] || fail "$consumer said: $out"
done
ls "$work/home/spool/NOX Label Preview"/job*-page1.png >/dev/null 2>&1 || fail "the consumers printed no page"

# The installed Java bridge binds every import to the installed label library at load.
if [ -e "$root/lib/jni/libnox6_32.so" ]; then
  run python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1], mode=ctypes.RTLD_LOCAL)' "$root/lib/jni/libnox6_32.so" ||
    fail "the installed libnox6_32.so does not load beside the installed label library"
fi

# The staged noxlabel: its version (the installed library's), the label types, a preview
# of an installed example with its picture.
noxlabel="$root/bin/noxlabel"
run "$noxlabel" --version | grep -q 'libNoxApi62 7\.1\.0\.431' || fail "noxlabel --version does not name libNoxApi62 7.1.0.431"
run "$noxlabel" types | grep -q Shipping || fail "noxlabel types lists no Shipping label"
run "$noxlabel" preview "$root/share/doc/nox/examples/sample.nox" -o "$work/sample.png" >"$work/preview.log"
[ "$(head -c 4 "$work/sample.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "noxlabel preview wrote no PNG page"
run "$noxlabel" preview "$root/share/doc/nox/examples/sample.nox" -o "$work/sample.pdf" >>"$work/preview.log"
[ "$(head -c 5 "$work/sample.pdf")" = "%PDF-" ] || fail "noxlabel preview wrote no PDF (the PDF module)"

# The staged varnock2 finds its mail library and reaches xdg-email.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/xdg-email.args"\n' "$work" >"$work/bin/xdg-email"
chmod +x "$work/bin/xdg-email"
env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:/usr/bin:/bin" VARNOCK2_MESSAGE_LOG="$work/varnock2.log" \
  "$root/bin/varnock2" to=orders@example.com subject=Labels
grep -q '^mailto:orders@example.com?subject=Labels$' "$work/xdg-email.args" 2>/dev/null ||
  fail "varnock2 did not reach xdg-email: $(cat "$work/varnock2.log" 2>/dev/null)"

echo "install-test: staged install, SONAME, stripping, pkg-config and CMake consumers, noxlabel and varnock2 passed"
