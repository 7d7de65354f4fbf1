#!/usr/bin/env bash
# Starts the demonstration on the emulated PC.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")/.." && pwd)
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'text Hallo\nkey F1\ndump\nkey Esc\n' >"$script"
PC_SCRIPT="$script" "$bin/pc_hello" || true
