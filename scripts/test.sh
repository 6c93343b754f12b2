#!/bin/sh
# Installs what is missing, builds, and runs every test: once in the Release build with
# warnings as errors (then its staged install, and the Debian packages when the Debian
# build tools are there), once with AddressSanitizer and UndefinedBehaviorSanitizer, and
# the threaded tests with ThreadSanitizer.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

sh scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNOX_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
sh scripts/install-test.sh build
# Without tests nothing of theirs is needed: configure as if GoogleTest and zxing-cpp were missing.
cmake -S . -B build-notests --no-warn-unused-cli -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_ZXing=ON >/dev/null
if command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null && command -v lintian >/dev/null; then
  sh scripts/package.sh build/packages
else
  echo "test.sh: Debian package build skipped: dpkg-dev, debhelper and lintian are not all installed (README, Install)"
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNOX_WERROR=ON -DNOX_SANITIZE=ON -DNOX_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE no-sanitizer

# ThreadSanitizer: the library and the tests that call it from several threads.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOX_WERROR=ON -DNOX_TSAN=ON -DNOX_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs" --target NoxApi62 nox_labelapi_threads_test
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^nox_labelapi_threads_test$'

echo "test.sh: all tests passed in the normal, sanitizer and ThreadSanitizer builds"
