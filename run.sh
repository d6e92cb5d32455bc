#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
nurk_install_packages
source scripts/build.sh

# Only the programs (the main one and the caption tool) and what they link: the tests and
# benchmarks are test.sh's.
nurk_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target nurk nurk-captions

# The embedded database: the data source "oracle_zarn" on a SQLite file in the user's data
# folder, unless the user defined that data source already.
source scripts/odbc-data-source.sh
nurk_prepare_data_source || echo "Going on without the embedded database." >&2
exec build/src/interface/nurk
