#!/usr/bin/env bash
# Builds and runs the directory benchmark in the build folder given (default
# build/default) on BENCH_DIR (default /usr/bin, a directory of thousands of
# entries).
set -euo pipefail
build=${1:-build/default}
shift || true
cmake --build "$build" --target bench_dos_names -j "${JOBS:-6}" >/dev/null
"$build/bin/bench_dos_names" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true "$@"
