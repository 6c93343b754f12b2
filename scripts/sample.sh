#!/bin/sh
# Installs what is missing, builds the label library and the sample program into
# build/, and runs the sample: it prints a blank label on the default printer
# "NOX Label Preview" and says where the page is.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

sh scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target nox_sample
./build/tools/sample/nox_sample
