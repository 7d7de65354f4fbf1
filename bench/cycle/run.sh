#!/usr/bin/env bash
# Builds and runs the restart-cycle benchmark in the build folder given
# (default build/default); further arguments go to bench_cycle
# (--starts counts the programs a cycle starts).
set -euo pipefail
build=${1:-build/default}
shift || true
cmake --build "$build" --target bench_cycle -j "${JOBS:-6}" >/dev/null
"$build/bin/bench_cycle" "$@"
