#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the whole suite
# (GUI tests each on an Xvfb display of its own, database tests on SQLite and a
# throw-away PostgreSQL).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
nurk_install_packages
source scripts/build.sh

jobs=$(nproc)

# The sanitizer build makes only the unit tests' binaries: no other test runs there.
nurk_configure build-asan -DNURK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j"$jobs" --target unit_tests
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"

nurk_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
source scripts/pg-cluster.sh
nurk_pg_start
trap nurk_pg_stop EXIT
ctest --test-dir build --output-on-failure -j"$jobs"
