#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the whole suite
# (GUI tests under Xvfb, database tests on SQLite and a throw-away PostgreSQL).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
nurk_install_packages

jobs=$(nproc)

cmake -S . -B build-asan -DNURK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
source scripts/pg-cluster.sh
nurk_pg_start
trap nurk_pg_stop EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j"$jobs"
