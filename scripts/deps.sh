#!/usr/bin/env bash
# Installs the Debian packages a job needs, when run as root and any is
# missing; run as another user, names the missing ones and how to install
# them, and fails.
#   bash scripts/deps.sh [build|fuzz|all]
# build: the programs, tests and benchmarks (scripts/build.sh, run.sh);
# fuzz: the fuzz targets (fuzz/run.sh); all (the default): both
# (scripts/test.sh, .ci/run).
set -euo pipefail
build=(cmake g++ ninja-build qt6-base-dev libgtest-dev libbenchmark-dev)
fuzz=(cmake ninja-build clang libclang-rt-dev)
job="${1:-all}"
case "$job" in
  build) packages=("${build[@]}") ;;
  fuzz) packages=("${fuzz[@]}") ;;
  all) packages=("${build[@]}" clang libclang-rt-dev) ;;
  *)
    echo "deps: unknown job '$job' (build, fuzz or all)" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    {
      echo "Missing packages: ${missing[*]}"
      echo "Install them as root, from the top folder of the repository:"
      echo "    bash scripts/deps.sh $job"
      echo "(or, where sudo is set up: sudo bash scripts/deps.sh $job)"
    } >&2
    exit 1
  fi
fi
