#!/usr/bin/env bash
# Builds and runs the host-command throughput benchmark in the build folder
# given (default build/default): seq on the PC screen, in tmux, through script.
set -euo pipefail
build=${1:-build/default}
shift || true
cmake --build "$build" --target bench_pty -j "${JOBS:-6}" >/dev/null
"$build/bin/bench_pty" "$@"
