#!/usr/bin/env bash
# Builds and runs the terminal front-end's benchmark in the build folder given
# (default build/default). Without dialog (tools/packages.txt), the peer's
# column is left out.
set -euo pipefail
build=${1:-build/default}
shift || true
# The target depends on the programs it runs, so they are built too.
cmake --build "$build" --target bench_terminal -j "${JOBS:-6}" >/dev/null
"$build/bench/bench_terminal" "$@"
