#!/usr/bin/env bash
# Builds and runs the large-file benchmark in the build folder given
# (default build/default); further arguments go to bench_large_file.
set -euo pipefail
build=${1:-build/default}
shift || true
cmake --build "$build" --target bench_large_file -j "${JOBS:-6}" >/dev/null
"$build/bin/bench_large_file" "$@"
