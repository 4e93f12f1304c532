#!/usr/bin/python3
"""Builds Quillora Tamil, the 8-bit Tamil display font of Quillora documents.

Every glyph code 0..255 of a document is a Windows-1252 character. The glyph
inventory (one line per code: "<code>\\t<kind>\\t<text>", as printed by
quillora-glyphs) says what each code shows; this tool shapes that Unicode text
with hb-shape in an open Unicode Tamil font and copies the shaped glyphs, with
their offsets, into one composite glyph per code. The result maps the code's
Windows-1252 character, and U+F000 + code for readers that look fonts up the
way symbol fonts are looked up.

Kinds:
  tamil     the shaped text, every glyph kept
  prebase   a vowel sign drawn before its consonant (e, long e, ai)
  postbase  a sign or part drawn after the letter it belongs to
  latin     the Windows-1252 character, from the Tamil font when it has it,
            otherwise from the Latin font, scaled to the Tamil font's digits
  punctuation
            the mark the text names, drawn as latin draws a character: the
            layouts type some punctuation at codes whose own character is
            another mark
  unknown   no glyph: the code stays unmapped and shows as .notdef

Run with Debian's interpreter (/usr/bin/python3): it needs python3-fonttools.
"""

import argparse
import copy
import json
import subprocess
import sys
import tempfile

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.roundingPen import RoundingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

FAMILY = "Quillora Tamil"
POSTSCRIPT_NAME = "QuilloraTamil"
VENDOR_ID = "QLRA"
SYMBOL_BASE = 0xF000
DOTTED_CIRCLE = 0x25CC
# A sign shown alone is shaped after one of these consonants and the
# consonant's glyphs are dropped. The grantha ja keeps its glyph unchanged
# before every vowel sign, where ka forms ligatures with the u signs.
SIGN_BASES = ["\u0B9C", "\u0B95", "\u0BAA"]
KINDS = {"tamil", "prebase", "postbase", "latin", "punctuation", "unknown"}


class BuildError(Exception):
    pass


def code_char(code):
    """The Windows-1252 character of a glyph code; undefined bytes stand for
    the C1 control of the same value."""
    try:
        return bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        return chr(code)


def read_inventory(path):
    entries = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line:
                continue
            fields = line.split("\t", 2)
            if len(fields) < 2:
                raise BuildError(f"{path}:{number}: expected <code>\\t<kind>\\t<text>")
            code, kind = int(fields[0]), fields[1]
            text = fields[2] if len(fields) > 2 else ""
            if not 0 <= code <= 255 or kind not in KINDS:
                raise BuildError(f"{path}:{number}: bad code or kind: {line!r}")
            if code in entries:
                raise BuildError(f"{path}:{number}: code {code} listed twice")
            if kind in ("tamil", "prebase", "postbase", "punctuation") and not text:
                raise BuildError(f"{path}:{number}: {kind} code {code} has no text")
            entries[code] = (kind, text)
    return entries


def shape_all(hb_shape, font_path, texts):
    """Shapes each text on its own; returns, per text, a list of glyphs
    (gid, x offset, y offset, x advance) in font units."""
    if not texts:
        return []
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as f:
        f.write("\n".join(texts) + "\n")
        f.flush()
        out = subprocess.run(
            [hb_shape, font_path, "--text-file=" + f.name, "--output-format=json",
             "--no-glyph-names", "--no-clusters"],
            check=True, capture_output=True, text=True).stdout
    lines = [l for l in out.splitlines() if l.strip()]
    if len(lines) != len(texts):
        raise BuildError(f"hb-shape returned {len(lines)} runs for {len(texts)} texts")
    return [[(g["g"], g["dx"], g["dy"], g["ax"]) for g in json.loads(l)] for l in lines]


def place(run):
    """Absolute glyph positions of a shaped run: (gid, x, y) and the advance."""
    placed, pen = [], 0
    for gid, dx, dy, ax in run:
        placed.append((gid, pen + dx, dy, ax))
        pen += ax
    return placed, pen


def sign_alone(pair_run, base_run):
    """The glyphs of a sign shaped with a consonant, without the consonant's
    glyphs, moved so the first kept glyph's pen position is the origin.
    None when the consonant's glyphs do not appear unchanged in the run."""
    base = [g[0] for g in base_run]
    gids = [g[0] for g in pair_run]
    for start in range(len(gids) - len(base) + 1):
        if gids[start:start + len(base)] == base:
            kept = pair_run[:start] + pair_run[start + len(base):]
            if not kept:
                return None
            placed, _ = place(pair_run)
            kept_placed = placed[:start] + placed[start + len(base):]
            origin = kept_placed[0][1] - kept[0][1]  # pen position of the first kept glyph
            return [(gid, x - origin, y) for gid, x, y, _ in kept_placed], sum(g[3] for g in kept)
    return None


class Builder:
    def __init__(self, args):
        self.src = TTFont(args.source)
        self.latin = TTFont(args.latin)
        self.args = args
        self.src_order = self.src.getGlyphOrder()
        self.src_cmap = self.src.getBestCmap()
        self.src_glyf = self.src["glyf"]
        self.latin_cmap = self.latin.getBestCmap()
        self.glyphs = {}        # name -> Glyph
        self.advances = {}      # name -> advance width
        self.used_src = set()   # source glyph names needed as components
        self.cmap = {}
        self.warnings = []
        self.uses_latin = False
        self.latin_scale = self._latin_scale()

    def _latin_scale(self):
        """Scales the Latin font so its digits stand as tall as the Tamil
        font's, which keeps mixed text on one visual line."""
        def height(font, cmap):
            g = font["glyf"][cmap[ord("0")]]
            g.recalcBounds(font["glyf"])
            return g.yMax
        if ord("0") in self.src_cmap and ord("0") in self.latin_cmap:
            return height(self.src, self.src_cmap) / height(self.latin, self.latin_cmap)
        return self.src["head"].unitsPerEm / self.latin["head"].unitsPerEm

    def warn(self, message):
        self.warnings.append(message)
        print("build_font: warning: " + message, file=sys.stderr)

    def add_composite(self, name, parts, advance):
        glyph = Glyph()
        glyph.numberOfContours = -1
        glyph.components = []
        for gid, x, y in parts:
            component = GlyphComponent()
            component.glyphName = self.src_order[gid]
            component.x, component.y = int(round(x)), int(round(y))
            component.flags = 0x4  # ROUND_XY_TO_GRID, as the source's own composites
            glyph.components.append(component)
            self.used_src.add(component.glyphName)
        self.glyphs[name] = glyph
        self.advances[name] = int(round(advance))

    def add_latin_outline(self, name, char):
        gname = self.latin_cmap[ord(char)]
        pen = TTGlyphPen(None)
        s = self.latin_scale
        self.latin["glyf"][gname].draw(
            TransformPen(RoundingPen(pen), (s, 0, 0, s, 0, 0)), self.latin["glyf"])
        self.glyphs[name] = pen.glyph()
        self.advances[name] = int(round(self.latin["hmtx"][gname][0] * s))
        self.uses_latin = True

    def build_codes(self, entries):
        requests = []  # (key, text) for one batch of hb-shape
        for code, (kind, text) in sorted(entries.items()):
            if kind == "tamil":
                requests.append((("text", code), text))
            elif kind in ("prebase", "postbase"):
                requests.append((("sign", code), "\u25CC" + text))
                for base in SIGN_BASES:
                    requests.append((("pair", code, base), base + text))
        for base in SIGN_BASES:
            requests.append((("base", base), base))
        runs = shape_all(self.args.hb_shape, self.args.source, [t for _, t in requests])
        shaped = {key: run for (key, _), run in zip(requests, runs)}

        dotted = self.src_cmap.get(DOTTED_CIRCLE)
        dotted_gid = self.src.getGlyphID(dotted) if dotted else None
        for code, (kind, text) in sorted(entries.items()):
            name = "q%03d" % code
            if kind == "unknown":
                continue
            if kind == "tamil":
                run = shaped[("text", code)]
                if any(g[0] == 0 for g in run):
                    self.warn(f"code {code}: the source font has no glyph for {text!r}; left unmapped")
                    continue
                if dotted_gid is not None and any(g[0] == dotted_gid for g in run):
                    self.warn(f"code {code}: {text!r} shapes with a dotted circle")
                placed, advance = place(run)
                self.add_composite(name, [(g, x, y) for g, x, y, _ in placed], advance)
            elif kind in ("prebase", "postbase"):
                result = None
                for base in SIGN_BASES:
                    result = sign_alone(shaped[("pair", code, base)], shaped[("base", base)])
                    if result:
                        break
                if result is None and dotted_gid is not None:
                    # No consonant kept its glyph: take the sign as shaped on a
                    # dotted circle, without the circle.
                    result = sign_alone(shaped[("sign", code)], [(dotted_gid, 0, 0, 0)])
                if result is None or any(g[0] == 0 for g in result[0]):
                    self.warn(f"code {code}: cannot draw the sign {text!r}; left unmapped")
                    continue
                self.add_composite(name, *result)
            elif kind in ("latin", "punctuation"):
                char = text[:1] or code_char(code)
                if ord(char) in self.src_cmap:
                    gname = self.src_cmap[ord(char)]
                    self.add_composite(name, [(self.src.getGlyphID(gname), 0, 0)], self.src["hmtx"][gname][0])
                elif ord(char) in self.latin_cmap:
                    self.add_latin_outline(name, char)
                else:
                    self.warn(f"code {code}: neither font has {char!r}; left unmapped")
                    continue
            self.cmap[ord(code_char(code))] = name
            self.cmap[SYMBOL_BASE + code] = name

    def component_closure(self):
        names, todo = set(), [".notdef"] + sorted(self.used_src)
        while todo:
            n = todo.pop()
            if n in names:
                continue
            names.add(n)
            g = self.src_glyf[n]
            if g.isComposite():
                todo.extend(c.glyphName for c in g.components)
        return [n for n in self.src_order if n in names]

    def write(self, path):
        src_names = self.component_closure()
        order = src_names + sorted(self.glyphs)
        glyphs = {}
        metrics = {}
        for n in src_names:
            g = copy.deepcopy(self.src_glyf[n])
            g.expand(self.src_glyf)
            glyphs[n] = g
            metrics[n] = self.src["hmtx"][n][0]
        glyphs.update(self.glyphs)
        metrics.update(self.advances)

        upem = self.src["head"].unitsPerEm
        fb = FontBuilder(upem, isTTF=True)
        fb.setupGlyphOrder(order)
        fb.setupCharacterMap(self.cmap)
        fb.setupGlyf(glyphs)
        glyf = fb.font["glyf"]
        hmetrics = {}
        y_max, y_min = 0, 0
        for n in order:
            g = glyf[n]
            g.recalcBounds(glyf)
            lsb = getattr(g, "xMin", 0) if g.numberOfContours else 0
            hmetrics[n] = (metrics[n], lsb)
            if g.numberOfContours:
                y_max, y_min = max(y_max, g.yMax), min(y_min, g.yMin)
        fb.setupHorizontalMetrics(hmetrics)

        s_os2, s_hhea = self.src["OS/2"], self.src["hhea"]
        # Lines must hold the tallest stacked letter without clipping it.
        ascent = max(s_hhea.ascent, s_os2.usWinAscent, y_max)
        descent = max(-s_hhea.descent, s_os2.usWinDescent, -y_min)
        fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
        version = self.args.font_version
        fb.setupNameTable({
            "copyright": self.copyright_notice(),
            "familyName": FAMILY,
            "styleName": "Regular",
            "uniqueFontIdentifier": f"{POSTSCRIPT_NAME}-{version}",
            "fullName": FAMILY,
            "version": f"Version {version}",
            "psName": POSTSCRIPT_NAME,
            "description": "8-bit Tamil display font of the Quillora word processor: "
                           "each glyph code is a Windows-1252 character.",
            "licenseDescription": "This Font Software is licensed under the SIL Open Font "
                                  "License, Version 1.1.",
            "licenseInfoURL": "https://openfontlicense.org",
        }, mac=False)
        fb.setupOS2(
            version=4, achVendID=VENDOR_ID, usWeightClass=400, usWidthClass=5, fsType=0,
            fsSelection=0x40,  # REGULAR
            sTypoAscender=s_os2.sTypoAscender, sTypoDescender=s_os2.sTypoDescender,
            sTypoLineGap=s_os2.sTypoLineGap, usWinAscent=ascent, usWinDescent=descent,
            ySubscriptXSize=s_os2.ySubscriptXSize, ySubscriptYSize=s_os2.ySubscriptYSize,
            ySubscriptYOffset=s_os2.ySubscriptYOffset, ySuperscriptXSize=s_os2.ySuperscriptXSize,
            ySuperscriptYSize=s_os2.ySuperscriptYSize, ySuperscriptYOffset=s_os2.ySuperscriptYOffset,
            yStrikeoutSize=s_os2.yStrikeoutSize, yStrikeoutPosition=s_os2.yStrikeoutPosition,
            ulCodePageRange1=0x1,  # Latin 1: programs pass the glyph codes through as Windows-1252
            ulCodePageRange2=0, usDefaultChar=0, usBreakChar=32, usMaxContext=0,
            sxHeight=0, sCapHeight=0)
        os2 = fb.font["OS/2"]
        os2.recalcUnicodeRanges(fb.font)
        os2.updateFirstAndLastCharIndex(fb.font)
        os2.recalcAvgCharWidth(fb.font)
        fb.setupPost(keepGlyphNames=True)  # names keep the font readable in font tools
        fb.setupMaxp()
        # The source's hinting programs travel with its glyphs.
        for tag in ("fpgm", "prep", "cvt ", "gasp"):
            if tag in self.src:
                fb.font[tag] = copy.deepcopy(self.src[tag])
        maxp, s_maxp = fb.font["maxp"], self.src["maxp"]
        for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                      "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions"):
            setattr(maxp, field, getattr(s_maxp, field))
        head = fb.font["head"]
        head.fontRevision = float(version)
        # The hinting programs rely on the source's head flags (integer ppem).
        head.flags = self.src["head"].flags
        head.lowestRecPPEM = self.src["head"].lowestRecPPEM
        head.created = head.modified = self.src["head"].modified  # reproducible builds
        fb.font.save(path)

    def copyright_notice(self):
        def notice(font):
            text = font["name"].getDebugName(0) or ""
            # The source's pointer to its own licence file does not hold here.
            return text.split("Licensed under")[0].strip()
        notices = ["Tamil outlines: " + notice(self.src)]
        if self.uses_latin:
            notices.append("Latin outlines: " + notice(self.latin))
        notices.append("Quillora Tamil is licensed under the SIL Open Font License 1.1 (see OFL.txt).")
        return "\n".join(notices)


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--inventory", required=True, help="glyph inventory TSV (as printed by quillora-glyphs)")
    p.add_argument("--source", required=True, help="Unicode Tamil TrueType font to take outlines from")
    p.add_argument("--latin", required=True, help="Latin TrueType font for the Latin codes the Tamil font lacks")
    p.add_argument("--output", required=True, help="font file to write")
    p.add_argument("--hb-shape", default="hb-shape", help="the hb-shape program")
    p.add_argument("--font-version", default="1.000")
    p.add_argument("--strict", action="store_true", help="fail on any warning")
    args = p.parse_args(argv)
    try:
        builder = Builder(args)
        entries = read_inventory(args.inventory)
        builder.build_codes(entries)
        if args.strict and builder.warnings:
            raise BuildError(f"{len(builder.warnings)} warnings")
        builder.write(args.output)
    except (BuildError, OSError, subprocess.CalledProcessError) as e:
        print(f"build_font: {e}", file=sys.stderr)
        return 1
    mapped = sum(1 for c in builder.cmap if c < SYMBOL_BASE)
    print(f"build_font: {args.output}: {mapped} glyph codes drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
