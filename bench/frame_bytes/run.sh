#!/usr/bin/env bash
# Builds and runs the frame-bytes benchmark in the build folder given
# (default build/default); further arguments go to bench_frame_bytes. Then
# the frame writer's table of screens (bench_frame_screens).
set -euo pipefail
build=${1:-build/default}
shift || true
cmake --build "$build" --target bench_frame_bytes bench_frame_screens -j "${JOBS:-6}" >/dev/null
"$build/bin/bench_frame_bytes" "$@"
echo
"$build/bin/bench_frame_screens"
