#!/usr/bin/env bash
# Regenerates the README's pictures: replay runs of the menu in fresh copies of
# the demo home, each shown screen written as docs/pictures/NAME.svg (colours)
# and NAME.txt (the characters). Usage: tools/pictures.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/default}" && pwd)
out="$here/docs/pictures"
cmake --build "$build" --target menuneu command halteda zeigpfad screen_svg -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME SCRIPT PROGRAM [ARGS...]: runs PROGRAM in a fresh demo home with
# the replay SCRIPT, which must hold a "dump bild" step.
shot() {
  local name=$1 script=$2
  shift 2
  local home="$work/$name"
  mkdir -p "$home"
  cp -R "$here/demo/." "$home/"
  printf '%b' "$script" >"$work/$name.script"
  (cd "$home" && PC_SCRIPT="$work/$name.script" PC_DUMP="$work/$name.dump" "$build/bin/$@") || true
  "$build/bin/screen_svg" "$work/$name.dump" bild >"$out/$name.svg"
  sed -n '/=== screen [0-9]* bild ===/,/--- attributes ---/p' "$work/$name.dump" | sed '1d;$d' |
    sed 's/ *$//' >"$out/$name.txt"
  echo "docs/pictures/$name.svg"
}

settle='wait 10\n'
shot startup "${settle}dump bild\nkey Esc\n" menuneu
shot deep "${settle}key Space Down Down Right\n$(printf 'key Down Right\\n%.0s' 1 2 3 4 5 6)${settle}dump bild\nkey Esc\n" menuneu
shot pushed-up "${settle}key Space Up Right\n${settle}dump bild\nkey Esc\n" menuneu
shot options "${settle}key Space Right Down CtrlEnter\n${settle}text Oma texte\n${settle}dump bild\nkey Esc\n${settle}key Esc\n" menuneu
shot help "${settle}key F1\n${settle}dump bild\nkey Space Space Space Space\n" menuneu
shot after-command "${settle}key Space Down Down Down Enter\n${settle}dump bild\nkey Space\n${settle}key Esc\n" command /C menu
