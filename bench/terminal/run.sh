#!/usr/bin/env bash
# Builds and runs the terminal front-end's benchmark in the build folder given
# (default build/default). dialog, the peer, is installed here when missing
# and this runs as root; without it the peer's column is left out.
set -euo pipefail
build=${1:-build/default}
shift || true
if ! command -v dialog >/dev/null && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dialog >/dev/null ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dialog >/dev/null; } ||
    echo "dialog could not be installed: no peer figures" >&2
fi
# The target depends on the programs it runs, so they are built too.
cmake --build "$build" --target bench_terminal -j "$(nproc)" >/dev/null
"$build/bench/bench_terminal" "$@"
