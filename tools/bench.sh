#!/usr/bin/env bash
# Runs every benchmark folder's run.sh against the build folder given, then
# prints one table of the figures those that measure against a goal reported
# (each appends its rows to BENCH_TABLE): figure, the subject's median and
# range, the peer's, their ratio, the goal and whether it is met.
set -uo pipefail
build=${1:-build/default}
here=$(cd "$(dirname "$0")/.." && pwd)
table=$(mktemp "${TMPDIR:-/tmp}/bench-table.XXXXXX")
trap 'rm -f "$table"' EXIT
export BENCH_TABLE=$table
failed=()
for run in "$here"/bench/*/run.sh; do
  [ -x "$run" ] || continue
  name=$(basename "$(dirname "$run")")
  echo "== $name"
  "$run" "$build" || failed+=("$name")
done
echo
echo "== figures and goals ($(date -u +%Y-%m-%d), $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo 'no commit'))"
awk -F'\t' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NR }
  END {
    split("figure|subject median [range]|peer|peer median [range]|ratio|goal|", head, "|")
    for (i = 1; i <= 7; i++) if (length(head[i]) > w[i]) w[i] = length(head[i])
    for (i = 1; i <= 7; i++) printf "%-*s%s", w[i], head[i], i < 7 ? "  " : "\n"
    for (r = 1; r <= n; r++) for (i = 1; i <= 7; i++) printf "%-*s%s", w[i], cell[r, i], i < 7 ? "  " : "\n"
  }' "$table"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
