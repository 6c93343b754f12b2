#!/bin/sh
# Compares the printed pages and the library's answers of this tree with those of an
# earlier revision: scripts/compare-pages.sh [BASE_REV] [LABELS_PER_CASE]
# Both libraries print the same labels (tools/page_hashes) on two file printers (300
# and 203 dpi); the answers must be byte-identical, and so must what has to stay of every
# page (tools/page_hashes/page_pixels: its decoded pixels, width, height, bit depth,
# colour type and resolution), so that pages compressed otherwise still compare equal.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
base_rev=${1:-HEAD}
per_case=${2:-4}
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d "${TMPDIR:-/tmp}/compare-pages.XXXXXX")
trap 'git -C "$top" worktree remove --force "$work/base-src" 2>/dev/null || true; rm -rf "$work"' EXIT

build_library() {  # source folder, build folder
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOX_BENCHMARKS=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target NoxApi62 >/dev/null
  dirname "$(find "$2" -name libNoxApi62.so | head -n 1)"
}

print_pages() {  # name, library folder, public header folder
  out="$work/$1"
  mkdir -p "$out/spool" "$out/tmp" "$out/registry"
  c++ -std=c++20 -O1 -I"$3" "$top/tools/page_hashes/page_hashes.cpp" -o "$out/page_hashes" \
    -L"$2" -lNoxApi62 -Wl,-rpath,"$2"
  printf '[Spruce300]\ndriver=Tessaly Spruce\ndpi=300\nfolder=%s\n[Hazel203]\ndriver=Tessaly Hazel\ndpi=203\nfolder=%s\n' \
    "$out/spool/300" "$out/spool/203" >"$out/printers.conf"
  (cd "$out" && NOX_PRINTERS_FILE="$out/printers.conf" NOX_SPOOL_DIR="$out/spool" TMPDIR="$out/tmp" \
    NOX_REGISTRY_DIR="$out/registry" XDG_DATA_HOME="$out/data" CUPS_SERVER="$out/no-cups.sock" \
    ./page_hashes "$top/examples/brenvik-emblem.png" "$per_case" >answers.txt)
  (cd "$out/spool" && find . -name '*.png' | sort | xargs "$work/page_pixels" &&
    find . -name '*.png.pixels' | sort | xargs sha256sum) >"$out/pages.sha"
}

c++ -std=c++20 -O1 -I"$top" "$top/tools/page_hashes/page_pixels.cpp" -o "$work/page_pixels" -lpng

git -C "$top" worktree add --detach "$work/base-src" "$base_rev" >/dev/null 2>&1
print_pages base "$(build_library "$work/base-src" "$work/base-build")" "$work/base-src/include"
print_pages this "$(build_library "$top" "$top/build-pages")" "$top/include"

pages=$(wc -l <"$work/this/pages.sha")
if cmp -s "$work/base/pages.sha" "$work/this/pages.sha" && cmp -s "$work/base/answers.txt" "$work/this/answers.txt"; then
  echo "compare-pages: $pages pages and every answer identical to $base_rev"
else
  diff "$work/base/answers.txt" "$work/this/answers.txt" | head -n 20 || true
  diff "$work/base/pages.sha" "$work/this/pages.sha" | head -n 20 || true
  echo "compare-pages: the output differs from $base_rev" >&2
  exit 1
fi
