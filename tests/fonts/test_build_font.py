#!/usr/bin/python3
"""The font build tool on a small inventory: what each kind of code becomes in
the font's tables. Run with Debian's interpreter:
    /usr/bin/python3 test_build_font.py <fonts dir> <Tamil font> <Latin font>
"""
import os
import sys
import tempfile
import unittest

FONTS_DIR, SOURCE, LATIN = sys.argv[1:4]
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, FONTS_DIR)

import build_font  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402


class BuildFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.tmp.name, "RIDAZI.TTF")
        rc = build_font.main(["--inventory", os.path.join(HERE, "glyphs-fixture.tsv"),
                              "--source", SOURCE, "--latin", LATIN, "--output", cls.path, "--strict"])
        assert rc == 0, "build failed"
        cls.font = TTFont(cls.path)
        cls.cmap = cls.font.getBestCmap()
        cls.source = TTFont(SOURCE)
        cls.inventory = build_font.read_inventory(os.path.join(HERE, "glyphs-fixture.tsv"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def components(self, code):
        glyph = self.font["glyf"][self.cmap[ord(build_font.code_char(code))]]
        return [(c.glyphName, c.x, c.y) for c in glyph.components] if glyph.isComposite() else None

    def test_names_are_quillora_not_the_sources(self):
        name = self.font["name"]
        self.assertEqual(name.getDebugName(1), "Quillora Tamil")
        self.assertEqual(name.getDebugName(6), "QuilloraTamil")
        self.assertTrue(name.getDebugName(4).upper().startswith("QUILLO"))
        for source in (self.source, TTFont(LATIN)):
            for name_id in (1, 4, 6, 16):
                source_name = source["name"].getDebugName(name_id)
                if source_name:
                    for record in name.names:
                        self.assertNotIn(source_name, record.toUnicode())

    def test_each_drawn_code_maps_its_windows1252_and_symbol_character(self):
        for code, (kind, _) in self.inventory.items():
            with self.subTest(code=code, kind=kind):
                char = ord(build_font.code_char(code))
                if kind == "unknown":
                    self.assertNotIn(char, self.cmap)
                    self.assertNotIn(0xF000 + code, self.cmap)
                else:
                    self.assertEqual(self.cmap[char], self.cmap[0xF000 + code])

    def test_windows1252_characters_above_127(self):
        # 132 is the low double quote in Windows-1252, not the C1 control.
        self.assertEqual(build_font.code_char(132), "\u201E")
        self.assertEqual(build_font.code_char(0x81), "\x81")

    def test_signs_carry_no_dotted_circle_or_consonant(self):
        dotted = self.source.getBestCmap()[0x25CC]
        ja = self.source.getBestCmap()[0x0B9C]
        for code, (kind, _) in self.inventory.items():
            if kind in ("prebase", "postbase"):
                with self.subTest(code=code):
                    names = [n for n, _, _ in self.components(code)]
                    self.assertTrue(names)
                    self.assertNotIn(dotted, names)
                    self.assertNotIn(ja, names)

    def test_prebase_sign_starts_at_the_origin(self):
        # The e sign (98) is the first glyph of its run: no shift.
        (_, x, y), = self.components(98)
        self.assertEqual((x, y), (0, 0))

    def test_stacked_letter_keeps_its_glyph_offsets(self):
        # Shri (132) is two glyphs, the second placed after the first's advance.
        parts = self.components(132)
        self.assertEqual(len(parts), 2)
        first_advance = self.source["hmtx"][parts[0][0]][0]
        self.assertEqual(parts[1][1], first_advance)

    def test_punctuation_code_draws_the_mark_it_names(self):
        # 46 holds the comma the phonetic "," types, not the full stop.
        (name, x, y), = self.components(46)
        self.assertEqual(name, self.source.getBestCmap()[ord(",")])
        self.assertEqual((x, y), (0, 0))

    def test_punctuation_without_its_mark_is_refused(self):
        bad = os.path.join(self.tmp.name, "no-mark.tsv")
        with open(bad, "w", encoding="utf-8") as f:
            f.write("46\tpunctuation\t\n")
        with self.assertRaises(build_font.BuildError):
            build_font.read_inventory(bad)

    def test_latin_letter_the_tamil_font_lacks_comes_scaled_from_the_latin_font(self):
        glyph = self.font["glyf"][self.cmap[ord("A")]]
        self.assertFalse(glyph.isComposite())
        self.assertGreater(glyph.numberOfContours, 0)
        glyph.recalcBounds(self.font["glyf"])
        zero = self.font["glyf"][self.cmap[ord("0")]]
        zero.recalcBounds(self.font["glyf"])
        self.assertAlmostEqual(glyph.yMax, zero.yMax, delta=zero.yMax * 0.05)

    def test_lines_hold_the_tallest_glyph(self):
        head, os2 = self.font["head"], self.font["OS/2"]
        self.assertGreaterEqual(os2.usWinAscent, head.yMax)
        self.assertGreaterEqual(os2.usWinDescent, -head.yMin)

    def test_bad_inventory_line_is_refused(self):
        bad = os.path.join(self.tmp.name, "bad.tsv")
        with open(bad, "w", encoding="utf-8") as f:
            f.write("300\ttamil\tக\n")
        with self.assertRaises(build_font.BuildError):
            build_font.read_inventory(bad)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
