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
/usr/bin/python3 - "$work" <<'PY'
import random, struct, sys, zlib

def png(w, h):
    rows = b"".join(b"\x00" + b"".join(bytes((x * 7 % 256, y * 5 % 256, 90)) for x in range(w)) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

def escape(data):
    out = []
    for b in data:
        if b in (0x5C, 0x7B, 0x7D):
            out.append("\\" + chr(b))
        elif b < 0x20 or b > 0x7E:
            out.append("\\'%02x" % b)
        else:
            out.append(chr(b))
    return "".join(out)

random.seed(11)
words = ["the", "letter", "arrived", "today", "with", "news", "from", "home", "and", "school"]
picture = "{\\pict\\pngblip\\picw24\\pich24\\picwgoal360\\pichgoal360 " + png(24, 24).hex() + "}"
header = ("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Liberation Serif;}"
          "{\\f1\\fnil\\fcharset0 Quillora Tamil;}}{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}"
          "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n")

def glyph_run():
    return bytes(random.choice(range(0x21, 0x100)) for _ in range(random.randint(6, 30)))

def paragraph():
    parts = []
    for _ in range(4):
        parts.append("\\f0\\fs24 " + " ".join(random.choice(words) for _ in range(random.randint(3, 8))) + " ")
        parts.append("{\\f1\\fs28\\cf2 " + escape(glyph_run()) + "} ")
    return "\\pard\\plain " + "".join(parts) + "\\par\n"

def table():
    row = "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\n"
    cells = "".join("\\pard\\intbl {\\f1 " + escape(glyph_run()) + "}\\cell " for _ in range(3))
    return "".join(row + cells + "\\row\n" for _ in range(3)) + "\\pard\n"

for name, size in (("1mb", 1 << 20), ("10mb", 10 << 20)):
    body, length, n = [], len(header), 0
    while length < size:
        n += 1
        piece = paragraph()
        if n % 40 == 0:
            piece += table()
        if n % 100 == 0:
            piece += "\\pard " + picture + "\\par\n"
        body.append(piece)
        length += len(piece)
    with open(f"{sys.argv[1]}/doc-{name}.rtf", "w", encoding="ascii") as f:
        f.write(header + "".join(body) + "}")
PY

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
