#!/usr/bin/env bash
# PDF of a 300-page document (English and Tamil glyph text, a table every 40
# paragraphs, a picture every 100): whole-process time and peak memory of
# `quillora convert … .pdf` against LibreOffice's PDF export of the same RTF,
# in the same run, and how much of the document's text pdftotext reads back
# from each PDF (glyph runs counted as the Unicode Tamil they show).
#
#   bench/pdf-vs-peer.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
cd "$(dirname "$0")/.."
quillora=$(realpath "$build/src/app/quillora")
[ -x "$quillora" ] || { echo "no $quillora: build first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Glyph codes of real Tamil words, typed by the phonetic layout.
for w in vaNakkam thamizh kaathal paadal naan avargaL inRu manithan kadavuL puththakam ezhuththu \
         koodam maanavan kshEththiram peNkaL; do
  printf '%s' "$w" | "$quillora" type --format codes
done >"$work/words.txt"

write_rtf() { # paragraphs -> doc.rtf
/usr/bin/python3 - "$work" "$1" <<'PY'
import random, struct, sys, zlib
work, count = sys.argv[1], int(sys.argv[2])
tamil = [bytes(int(c) for c in line.split()) for line in open(f"{work}/words.txt") if line.strip()]

def png(w, h):
    rows = b"".join(b"\x00" + b"".join(bytes((x * 7 % 256, y * 5 % 256, 90)) for x in range(w)) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

def escape(data):
    return "".join("\\" + chr(b) if b in (0x5C, 0x7B, 0x7D) else "\\'%02x" % b if b < 0x20 or b > 0x7E
                   else chr(b) for b in data)

random.seed(11)
english = ["the", "letter", "arrived", "today", "with", "news", "from", "home", "and", "school"]
picture = "{\\pict\\pngblip\\picw48\\pich32\\picwgoal1440\\pichgoal960 " + png(48, 32).hex() + "}"
out = ["{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Liberation Serif;}"
       "{\\f1\\fnil\\fcharset0 Quillora Tamil;}}{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}"
       "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n"]
def tamil_run(n):
    return b" ".join(random.choice(tamil) for _ in range(n))
for n in range(1, count + 1):
    parts = []
    for _ in range(3):
        parts.append("\\f0\\fs24 " + " ".join(random.choice(english) for _ in range(random.randint(4, 9))) + " ")
        parts.append("{\\f1\\fs28\\cf2 " + escape(tamil_run(random.randint(2, 5))) + "} ")
    out.append("\\pard\\plain " + "".join(parts) + "\\par\n")
    if n % 40 == 0:
        row = "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\n"
        cells = "".join("\\pard\\intbl {\\f1 " + escape(tamil_run(2)) + "}\\cell " for _ in range(3))
        out.append("".join(row + cells + "\\row\n" for _ in range(3)) + "\\pard\n")
    if n % 100 == 0:
        out.append("\\pard " + picture + "\\par\n")
out.append("}")
open(f"{work}/doc.rtf", "w", encoding="ascii").write("".join(out))
PY
}

pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

# Paragraphs for 300 pages, from what 1000 paragraphs fill.
write_rtf 1000
"$quillora" convert "$work/doc.rtf" "$work/probe.pdf"
paragraphs=$(( 1000 * 300 / $(pages "$work/probe.pdf") ))
write_rtf "$paragraphs"
"$quillora" convert "$work/doc.rtf" "$work/expected.txt" --unicode
echo "document: $paragraphs paragraphs, $(stat -c %s "$work/doc.rtf") bytes of RTF"

# LibreOffice gets the Tamil font too, so that it draws the same document;
# its first run in a new profile sets the profile up, kept out of the times.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include>
<dir>$(realpath "$build/share/quillora")</dir><cachedir>$work/fc-cache</cachedir></fontconfig>
CONF
soffice_pdf=(env FONTCONFIG_FILE="$work/fonts.conf" soffice "-env:UserInstallation=file://$work/lo-profile"
             --headless --convert-to pdf --outdir "$work/lo")
have_soffice=0
if command -v soffice >/dev/null; then
  have_soffice=1
  printf '{\\rtf1 warm up\\par}' >"$work/warm.rtf"
  "${soffice_pdf[@]}" "$work/warm.rtf" >/dev/null 2>&1 || true
fi

measure() { # label command... -> "seconds peakMB"
  local log="$work/time.log"
  if ! /usr/bin/time -v -o "$log" "$@" >/dev/null 2>"$work/err.log"; then
    echo "failed: $(tail -1 "$work/err.log")"
    return
  fi
  awk '/Elapsed \(wall clock\)/ { n = split($NF, t, ":"); s = (n == 3) ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2] }
       /Maximum resident set size/ { kb = $NF }
       END { printf "%.2f %.1f\n", s, kb / 1024 }' "$log"
}

printf '%-28s %4s %9s %12s\n' program run time "peak memory"
q_times=(); l_times=()
for run in $(seq 1 "$runs"); do
  read -r s mb < <(measure "$quillora" convert "$work/doc.rtf" "$work/quillora.pdf")
  printf '%-28s %4d %7.2f s %9.1f MB\n' "quillora convert" "$run" "$s" "$mb"; q_times+=("$s")
  if [ $have_soffice = 1 ]; then
    read -r s mb < <(measure "${soffice_pdf[@]}" "$work/doc.rtf")
    printf '%-28s %4d %7.2f s %9.1f MB\n' "soffice --convert-to pdf" "$run" "$s" "$mb"; l_times+=("$s")
  fi
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
q=$(median "${q_times[@]}")
echo "quillora: $(pages "$work/quillora.pdf") pages, median ${q} s"
if [ $have_soffice = 1 ]; then
  l=$(median "${l_times[@]}")
  echo "LibreOffice: $(pages "$work/lo/doc.pdf") pages, median ${l} s; quillora is $(awk -v a="$l" -v b="$q" 'BEGIN { printf "%.1f", a / b }') times as fast"
fi

# How much of the document's text each PDF gives back, word for word.
agreement() { # pdf
  pdftotext -layout "$1" "$work/read.txt"
  /usr/bin/python3 - "$work/expected.txt" "$work/read.txt" <<'PY'
import collections, re, sys
expected = open(sys.argv[1], encoding="utf-8-sig").read().split()
read = open(sys.argv[2], encoding="utf-8").read().split()
tamil = lambda w: re.search("[\u0B80-\u0BFF]", w) is not None
def share(words, pick):
    want = collections.Counter(w for w in words if pick(w))
    got = collections.Counter(w for w in read if pick(w))
    total = sum(want.values())
    return 100.0 * sum(min(n, got[w]) for w, n in want.items()) / total if total else 100.0
print("%.1f %% of the words, %.1f %% of the Tamil words, %s" % (
    share(expected, lambda w: True), share(expected, tamil),
    "in the document's order" if read == expected else "not all in the document's order"))
PY
}
echo "pdftotext agreement, quillora:    $(agreement "$work/quillora.pdf")"
[ $have_soffice = 1 ] && echo "pdftotext agreement, LibreOffice: $(agreement "$work/lo/doc.pdf")"
exit 0
