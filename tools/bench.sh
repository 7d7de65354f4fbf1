#!/usr/bin/env bash
# Runs every benchmark folder's run.sh against the build folder given.
set -euo pipefail
build=${1:-build/default}
here=$(cd "$(dirname "$0")/.." && pwd)
for run in "$here"/bench/*/run.sh; do
  [ -x "$run" ] || continue
  echo "== $(basename "$(dirname "$run")")"
  "$run" "$build"
done
