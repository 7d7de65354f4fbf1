#!/usr/bin/env bash
# Builds and runs the footprint benchmark in the build folder given (default
# build/default): the session's memory, and the installed size of the Debian
# package, which `make package` builds (the release tree, build/release)
# unless BENCH_NO_PACKAGE is set. Further arguments go to bench_footprint.
set -euo pipefail
build=${1:-build/default}
shift || true
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build" --target bench_footprint -j "${JOBS:-6}" >/dev/null
deb=()
if [ -z "${BENCH_NO_PACKAGE:-}" ]; then
  make -C "$root" package JOBS="${JOBS:-6}" >/dev/null
  deb=(--deb "$(ls -t "$root"/build/release/programmmenue_*.deb | head -n 1)")
fi
"$build/bin/bench_footprint" "${deb[@]}" "$@"
