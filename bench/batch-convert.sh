#!/usr/bin/env bash
# Files per second of `quillora convert --to txt --unicode` over 2,000 small
# RTF files in one process, against one `quillora convert` process per file
# (on the first PER_FILE of them: the rate is what counts, and 2,000
# process starts take minutes).
#
#   bench/batch-convert.sh [BUILD_DIR] [PER_FILE]
set -euo pipefail
build=${1:-build}
per_file=${2:-2000}
cd "$(dirname "$0")/.."
quillora=$(realpath "$build/src/app/quillora")
[ -x "$quillora" ] || { echo "no $quillora: build first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/batch" "$work/single"

# Letters of a page or two each: paragraphs of English and glyph runs.
/usr/bin/python3 - "$work/in" <<'PY'
import random, sys
random.seed(15)
glyph_words = ["\\'74\\'7a\\'e8\\'66\\'a9", "\\'65\\'6f\\'66\\'a9", "\\'66\\'6b\\'68", "\\'76\\'68\\'79"]
for n in range(2000):
    paras = []
    for p in range(random.randint(5, 20)):
        words = []
        for w in range(random.randint(20, 60)):
            if random.random() < 0.7:
                words.append("{\\f1 " + random.choice(glyph_words) + "}")
            else:
                words.append("{\\f0 letter}")
        paras.append(" ".join(words) + "\\par")
    with open(f"{sys.argv[1]}/doc{n:04d}.rtf", "w") as f:
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Quillora Tamil;}}\n" + "\n".join(paras) + "}")
PY

now() { date +%s.%N; }
files=("$work"/in/*.rtf)
echo "inputs: ${#files[@]} files, $(du -sh "$work/in" | cut -f1), $(nproc) cores"

t0=$(now)
"$quillora" convert --to txt --unicode "${files[@]}" "$work/batch"
t1=$(now)
batch=$(awk -v n="${#files[@]}" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", n / (b - a) }')
echo "one process:      ${#files[@]} files in $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }') s = $batch files/s"

t0=$(now)
for f in "${files[@]:0:$per_file}"; do
  "$quillora" convert "$f" "$work/single/$(basename "$f" .rtf).txt" --unicode
done
t1=$(now)
single=$(awk -v n="$per_file" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", n / (b - a) }')
echo "process per file: $per_file files in $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }') s = $single files/s"
awk -v a="$batch" -v b="$single" 'BEGIN { printf "batch / per file: %.1fx\n", a / b }'

# Both ways must have written the same text.
for f in "$work"/single/*.txt; do
  cmp -s "$f" "$work/batch/$(basename "$f")" || { echo "differs: $(basename "$f")" >&2; exit 1; }
done
