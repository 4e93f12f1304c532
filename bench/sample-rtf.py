#!/usr/bin/python3
"""Writes a sample RTF document of paragraphs mixing English and runs of glyph
bytes in the Tamil font, a table every TABLE_EVERY paragraphs (ROWS rows of
three cells) and a picture every 100.

    bench/sample-rtf.py OUT.rtf BYTES [TABLE_EVERY [ROWS]]
"""
import random
import struct
import sys
import zlib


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


def main():
    out, size = sys.argv[1], int(sys.argv[2])
    table_every = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    rows = int(sys.argv[4]) if len(sys.argv) > 4 else 3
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
        return "".join(row + "".join("\\pard\\intbl {\\f1 " + escape(glyph_run()) + "}\\cell " for _ in range(3))
                       + "\\row\n" for _ in range(rows)) + "\\pard\n"

    body, length, n = [], len(header), 0
    while length < size:
        n += 1
        piece = paragraph()
        if table_every > 0 and n % table_every == 0:
            piece += table()
        if n % 100 == 0:
            piece += "\\pard " + picture + "\\par\n"
        body.append(piece)
        length += len(piece)
    with open(out, "w", encoding="ascii") as f:
        f.write(header + "".join(body) + "}")


if __name__ == "__main__":
    main()
