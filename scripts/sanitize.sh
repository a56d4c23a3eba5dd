#!/usr/bin/env bash
# Builds the programs, tests and benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer, in a folder of their own (build-asan/, or
# $BUILD_DIR-asan), and runs them all through ctest. The first report of
# either sanitizer (a use after free, an overflow, undefined behaviour)
# ends that test with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}-asan"
BUILD_DIR="$build" DOSAVO_SANITIZE=ON bash scripts/build.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
