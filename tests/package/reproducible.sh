#!/usr/bin/env bash
# Two release builds of the same sources, in folders of different names and
# depths, made and packed as `make package` does with the same
# SOURCE_DATE_EPOCH: the two packages are the same bytes, and no file in them
# holds the path of either folder.
#   reproducible.sh SOURCE_DIR WORK_DIR JOBS
set -euo pipefail
src=$1
work=$2
jobs=$3
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (dpkg, dpkg-dev in tools/packages.txt)"; exit 77; }
done
rm -rf "$work"
trees=("$work/one/src" "$work/the second, deeper/folder/programmmenue")
debs=()
for i in 0 1; do
  tree=${trees[$i]}
  mkdir -p "$tree" "$work/deb$i"
  (cd "$src" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$tree"
  log=$work/build$i.log
  if ! (cd "$tree" && cmake --preset release && cmake --build --preset release -j "$jobs" --target programs &&
        cd build/release && SOURCE_DATE_EPOCH=1700000000 cpack --config CPackConfig.cmake -B "$work/deb$i") >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  debs+=("$(ls "$work/deb$i"/*.deb)")
done

status=0
for i in 0 1; do
  dpkg-deb -x "${debs[$i]}" "$work/files$i"
  # Both trees, whole or from their first folder inside the work folder on.
  if grep -rlF -e "$work" -e "${trees[$i]#"$work"/}" "$work/files$i"; then
    echo "these packaged files hold the path of the folder they were built in, ${trees[$i]}"
    status=1
  fi
done
if ! cmp "${debs[0]}" "${debs[1]}"; then
  echo "the two packages differ; the files that differ (none: the archives' times, modes or order):"
  diff -r --brief "$work/files0" "$work/files1" || true
  status=1
fi
[ "$status" -ne 0 ] || rm -rf "$work"
exit "$status"
