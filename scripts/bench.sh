#!/usr/bin/env bash
# Builds the benchmark programs with optimisation and runs each of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSERA_BENCH=ON -DTESSERA_GUI=OFF
cmake --build build/bench -j "$(nproc)"
for b in build/bench/bench/*_bench; do
  [ -x "$b" ] && "$b" "$@"
done
