#!/bin/sh
# Builds the Debian packages from a clean copy of the tree and checks them:
#   sh scripts/package.sh [OUTPUT_DIR]        (default: build/packages)
# DEB_BUILD_OPTIONS, when set, replaces the default parallel=<processors>.
# dpkg-buildpackage -us -uc -b, then lintian (no errors allowed), then the library in
# its package: SONAME libNoxApi62.so.7 and stripped of debug information (dh_strip puts
# that into the -dbgsym package). Needs the Debian build tools: dpkg-dev, debhelper,
# lintian and the Build-Depends of debian/control.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$top/build/packages"}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in dpkg-buildpackage dh lintian; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "package: $tool is missing (apt-get install dpkg-dev debhelper lintian)" >&2
    exit 2
  fi
done

# A clean tree: the files git knows (tracked and not ignored), no build folders.
work="$out/work"
rm -rf "$work"
mkdir -p "$work/nox"
if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$top" ls-files -z --cached --others --exclude-standard | (cd "$top" && xargs -0 tar -cf - --) |
    tar -xf - -C "$work/nox"
else
  tar -cf - -C "$top" --exclude='./build*' . | tar -xf - -C "$work/nox"
fi

jobs=$(nproc 2>/dev/null || echo 2)
(cd "$work/nox" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$jobs}" dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log" >&2
  echo "package: dpkg-buildpackage failed (whole log: $out/build.log)" >&2
  exit 1
}
changes=$(ls "$work"/nox_*.changes)

lintian --fail-on error --tag-display-limit 0 "$changes" >"$out/lintian.log" 2>&1 || {
  cat "$out/lintian.log" >&2
  echo "package: lintian reports errors" >&2
  exit 1
}

for package in libnoxapi62-7 libnoxapi62-dev noxlabel varnock2 libnox6-32-java; do
  ls "$work/${package}"_*.deb >/dev/null 2>&1 || { echo "package: no $package package" >&2; exit 1; }
done
unpacked="$work/unpacked"
dpkg-deb -x "$work"/libnoxapi62-7_*.deb "$unpacked"
library=$(ls "$unpacked"/usr/lib/*/libNoxApi62.so.7.*)
readelf -d "$library" | grep -q 'Library soname: \[libNoxApi62.so.7\]' || { echo "package: SONAME is not libNoxApi62.so.7" >&2; exit 1; }
if readelf -S "$library" | grep -Eq '\.debug_|\.symtab'; then
  echo "package: $library keeps debug information" >&2
  exit 1
fi

mv "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out"/
rm -rf "$work"
echo "package: $(cd "$out" && ls ./*.deb | wc -l) packages in $out; lintian: no errors, $(grep -c '^W:' "$out/lintian.log" || true) warnings ($out/lintian.log)"
