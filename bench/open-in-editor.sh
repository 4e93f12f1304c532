#!/usr/bin/env bash
# Opens documents in the editor on a virtual screen and reports, for each,
# the time until the program is idle again (its CPU time still for a second)
# and its peak memory.
#
#   bench/open-in-editor.sh [BUILD_DIR] FILE...
set -euo pipefail
build=${1:-build}
shift
quillora=$(realpath "$build/src/app/quillora")
[ -x "$quillora" ] || { echo "no $quillora: build first" >&2; exit 1; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo -1; }

for file in "$@"; do
  home=$(mktemp -d)
  start=$(date +%s.%N)
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.state \
    xvfb-run -a -s "-screen 0 1280x900x24" "$quillora" "$file" >/dev/null 2>&1 &
  runner=$!
  pid=""
  for _ in $(seq 100); do
    pid=$(pgrep -n -f "^$quillora $file" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { echo "$file: the editor did not start"; kill $runner 2>/dev/null; continue; }
  last=$(cpu_ticks "$pid"); still=0; idle_at=""
  while [ -z "$idle_at" ]; do
    sleep 0.25
    now=$(cpu_ticks "$pid")
    [ "$now" = -1 ] && break
    if [ "$now" = "$last" ]; then
      still=$((still + 1))
      [ $still -ge 4 ] && idle_at=$(echo "$(date +%s.%N) - $start - 1" | bc)
    else
      still=0
    fi
    last=$now
  done
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  printf '%s: idle after %.1f s (%.1f s of CPU), peak memory %d MB\n' "$file" "$idle_at" \
    "$(echo "$last / $(getconf CLK_TCK)" | bc -l)" $((peak / 1024))
  kill "$pid" 2>/dev/null || true
  wait $runner 2>/dev/null || true
  rm -rf "$home"
done
