#!/usr/bin/env bash
# Starts the menu on the bundled demonstration. It makes a fresh copy of demo/
# (MENU.DAT, menu.hlp and a few files to look at) in the user's state
# directory, never in the source tree. Then it runs the start procedure there,
# as a user would type `menu`.
# Where the demo lives is said when the menu has ended, under the prompt.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
state=${XDG_STATE_HOME:-${HOME:?}/.local/state}
home="$state/programmmenue/demo"
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "make demo needs a terminal (80 x 25 or larger)." >&2
  exit 1
fi
rm -rf -- "$home"
mkdir -p "$home"
cp -R "$here/demo/." "$home/"
cd "$home"
status=0
"$bin/menu" || status=$?
echo "Demo home: $home"
exit "$status"
