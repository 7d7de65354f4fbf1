#!/usr/bin/env bash
# Builds and runs the start benchmark in the build folder given
# (default build/default); further arguments go to bench_start.
set -euo pipefail
build=${1:-build/default}
shift || true
cmake --build "$build" --target bench_start -j "${JOBS:-6}" >/dev/null
"$build/bin/bench_start" "$@"
