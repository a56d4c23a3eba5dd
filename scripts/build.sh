#!/usr/bin/env bash
# Configures build/ (or $BUILD_DIR) and builds the targets named, or
# everything (programs, tests, benchmarks) when none is named:
#   scripts/build.sh [target...]
# Warnings are errors when DOSAVO_WERROR is ON, or when it is unset and the
# environment has CI=true; the value is given at every configure, so that
# no earlier run's choice stays behind in the folder. DOSAVO_BUILD_UI,
# DOSAVO_BUILD_BENCH and DOSAVO_SANITIZE, when set in the environment, are
# passed on as the CMake options of the same names.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
build="${BUILD_DIR:-build}"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DDOSAVO_WERROR=${DOSAVO_WERROR:-$werror}")
for option in DOSAVO_BUILD_UI DOSAVO_BUILD_BENCH DOSAVO_SANITIZE; do
  if [ -n "${!option:-}" ]; then
    options+=("-D$option=${!option}")
  fi
done
# A folder configured before keeps its generator.
if [ ! -f "$build/CMakeCache.txt" ]; then
  options+=(-G Ninja)
fi
cmake -S . -B "$build" "${options[@]}" >/dev/null
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build "$build" "${targets[@]}"
