#!/usr/bin/env bash
# Builds and runs the section-lookup benchmark in the build folder given
# (default build/default): the last of 10 000 sections against a plain read.
set -euo pipefail
build=${1:-build/default}
shift || true
cmake --build "$build" --target bench_findsection -j "${JOBS:-6}" >/dev/null
"$build/bin/bench_findsection" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true "$@"
