#!/usr/bin/env bash
# Builds everything with warnings as errors, in a folder of its own
# (build-test/, or $BUILD_DIR-test), and runs every test: each fuzz target
# for a short bounded time, then the unit and widget tests and one short
# run of each benchmark through ctest. build/ and its settings, which
# scripts/build.sh and scripts/run.sh use, are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh all
build="${BUILD_DIR:-build}-test"
BUILD_DIR="$build" DOSAVO_WERROR=ON bash scripts/build.sh
DOSAVO_WERROR=ON bash fuzz/run.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
