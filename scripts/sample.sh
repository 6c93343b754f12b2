#!/bin/sh
# Installs what is missing, builds the label library and noxlabel into build/, prints
# the sample label examples/sample.nox on the default printer "NOX Label Preview" and
# says where the printed page is.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

sh scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs" --target noxlabel

./build/tools/noxlabel/noxlabel print examples/sample.nox --printer "NOX Label Preview"

# The file printer logs every page it writes; the last field is the page's path.
spool=${NOX_SPOOL_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/nox/spool}
page=$(tail -n 1 "$spool/NOX Label Preview/jobs.log" | awk -F '\t' '{print $NF}')
echo "The printed page: $page"
