#!/usr/bin/env bash
# Whole-process time and peak memory of `quillora convert` against the peer
# programs that read RTF, on generated 1 MB and 10 MB RTF files that hold
# Tamil glyph runs, tables and pictures. Peers that are not installed are
# left out of the table.
#
#   bench/convert-vs-peers.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
quillora=$(realpath "$build/src/app/quillora")
[ -x "$quillora" ] || { echo "no $quillora: build first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A document of paragraphs mixing English and runs of glyph bytes in the Tamil
# font, a 3 x 3 table every 40 paragraphs and a picture every 100.
bench/sample-rtf.py "$work/doc-1mb.rtf" $((1 << 20))
bench/sample-rtf.py "$work/doc-10mb.rtf" $((10 << 20))

# Runs one command under /usr/bin/time -v; prints seconds and peak MB.
measure() { # label file command...
  local label=$1 file=$2; shift 2
  local log="$work/time.log"
  if ! /usr/bin/time -v -o "$log" "$@" >/dev/null 2>"$work/err.log"; then
    printf '%-34s %-9s failed: %s\n' "$label" "$file" "$(tail -1 "$work/err.log")"
    return
  fi
  awk -v l="$label" -v f="$file" '
    /Elapsed \(wall clock\)/ { n = split($NF, t, ":"); s = (n == 3) ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2] }
    /Maximum resident set size/ { kb = $NF }
    END { printf "%-34s %-9s %8.2f s %8.1f MB\n", l, f, s, kb / 1024 }' "$log"
}

# LibreOffice's first run in a new profile sets the profile up; keep that out.
if command -v soffice >/dev/null; then
  printf '{\\rtf1 warm up\\par}' >"$work/warm.rtf"
  soffice "-env:UserInstallation=file://$work/lo-profile" --headless --convert-to txt --outdir "$work/lo" \
    "$work/warm.rtf" >/dev/null 2>&1 || true
fi

printf '%-34s %-9s %10s %11s\n' program file time "peak memory"
for size in 1mb 10mb; do
  in="$work/doc-$size.rtf"
  measure "quillora convert rtf -> txt" "$size" "$quillora" convert "$in" "$work/q-$size.txt"
  measure "quillora convert rtf -> rtf" "$size" "$quillora" convert "$in" "$work/q-$size.rtf"
  if command -v soffice >/dev/null; then
    measure "soffice --convert-to txt" "$size" soffice "-env:UserInstallation=file://$work/lo-profile" \
      --headless --convert-to txt --outdir "$work/lo" "$in"
  fi
  if command -v pandoc >/dev/null; then
    measure "pandoc -f rtf -t plain" "$size" pandoc -f rtf -t plain -o "$work/p-$size.txt" "$in"
  fi
  if command -v abiword >/dev/null; then
    measure "abiword --to=txt" "$size" abiword --to=txt -o "$work/a-$size.txt" "$in"
  fi
  if command -v unrtf >/dev/null; then
    # unrtf writes each picture to the current folder.
    (cd "$work" && measure "unrtf --text" "$size" unrtf --text "$in")
  fi
done
ls -l "$work"/doc-*.rtf | awk '{ printf "input %s: %d bytes\n", $NF, $5 }'
