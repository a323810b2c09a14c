#!/usr/bin/python3
"""Writes the constant tables of the decomposition of characters as C++ source.

Input: Python's unicodedata.ucd_3_2_0, the decomposition mappings of the
Unicode Character Database 3.2.0. Nothing else.

Outputs, committed; the build never runs this script:
  src/decompose/decomposition_table.inc    precomposed letters as base letter
                                           and combining marks, by code point
  src/decompose/compatibility_table.inc    compatibility decompositions, one
                                           level deep, by key

The decomposition table holds only the letters of the Latin blocks named below
(and the Cyrillic short i), with a few marks and orders of our own; the
compatibility table holds the tagged decompositions that Unicode 3.1 already
had, plus plain letters for eighteen letters Unicode does not decompose. Every
figure we know about the tables is checked below; a mismatch stops the script
with a message and writes nothing.

Usage: gen_decompose_tables.py [--check]
  --check  compare the committed files with a fresh run instead of writing them.
"""

import os
import unicodedata

from table_generator import check, cpp_text, key, u
import table_generator

UCD = unicodedata.ucd_3_2_0
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(REPO, "src", "decompose")
SCRIPT = "tools/gen_decompose_tables.py"


def us(text):
    return " ".join(u(ord(ch)) for ch in text)


def mapping(c):
    """The decomposition mapping of c: (tag or None, code points), or None."""
    text = UCD.decomposition(chr(c))
    if not text:
        return None
    parts = text.split()
    tag = None
    if parts[0].startswith("<"):
        tag = parts[0][1:-1]
        parts = parts[1:]
    return tag, [int(p, 16) for p in parts]


def has_canonical_decomposition(c):
    m = mapping(c)
    return m is not None and m[0] is None


# --------------------------------------------------------------------------
# Precomposed letters: base letter and combining marks

# The blocks whose precomposed letters are decomposed, with how many rows each
# gives. The letters with horn keep their horn: MARC-8 has them as letters.
DECOMPOSED_RANGES = [
    ("Latin-1 letters", 0x00C0, 0x00FF, 53),
    ("Latin Extended-A", 0x0100, 0x017F, 108),
    ("Latin Extended-B", 0x0180, 0x024F, 87),
    ("Cyrillic short i", 0x0419, 0x0439, 2),
    ("Latin Extended Additional", 0x1E00, 0x1EFF, 245),
]
KEPT_WHOLE = {0x01A0, 0x01A1, 0x01AF, 0x01B0}
CYRILLIC = [0x0419, 0x0439]

# Letters with a line below take the combining low line, which MARC-8 has,
# rather than the macron below.
LINE_BELOW = [0x1E06, 0x1E07, 0x1E0E, 0x1E0F, 0x1E34, 0x1E35, 0x1E3A, 0x1E3B, 0x1E48, 0x1E49,
              0x1E5E, 0x1E5F, 0x1E6E, 0x1E6F, 0x1E94, 0x1E95, 0x1E96]
# Vietnamese letters with horn and a second mark: the letter with horn, which
# stays whole (above), followed by the second mark. The horn is never split off
# the letter, and never becomes another mark: an ogonek would make another
# letter of it.
HORN = list(range(0x1EDA, 0x1EE4)) + list(range(0x1EE8, 0x1EF2))
# A mark above and a cedilla or dot below: the mark above comes first.
ABOVE_FIRST = [0x1E08, 0x1E09, 0x1E1C, 0x1E1D, 0x1E38, 0x1E39, 0x1E5C, 0x1E5D, 0x1E68, 0x1E69,
               0x1EAC, 0x1EAD, 0x1EB6, 0x1EB7, 0x1EC6, 0x1EC7, 0x1ED8, 0x1ED9]

# Every mark a row may hold, and every base letter that is not ASCII.
MARKS = {0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x0309, 0x030A, 0x030B,
         0x030C, 0x030F, 0x0311, 0x0323, 0x0324, 0x0325, 0x0326, 0x0327, 0x0328, 0x032D, 0x032E,
         0x0330, 0x0332}
NON_ASCII_BASES = {0x00C6, 0x00E6, 0x00D8, 0x00F8, 0x017F, 0x01B7, 0x0292, 0x0418, 0x0438}


def decomposition_of(c):
    """The replacement of a precomposed letter, or None when it has no row."""
    if c in KEPT_WHOLE:
        return None
    if not any(lo <= c <= hi for _, lo, hi, _ in DECOMPOSED_RANGES):
        return None
    if 0x0400 <= c <= 0x04FF and c not in CYRILLIC:
        return None
    if not has_canonical_decomposition(c):
        return None
    text = UCD.normalize("NFD", chr(c))
    if c in LINE_BELOW:
        text = text.replace("\u0331", "\u0332")
    if c in HORN:
        text = UCD.normalize("NFC", text[:2]) + text[2:]
    if c in ABOVE_FIRST:
        text = text[0] + text[2] + text[1]
    return text


decompositions = {}
for _, lo, hi, _ in DECOMPOSED_RANGES:
    for c in range(lo, hi + 1):
        d = decomposition_of(c)
        if d is not None:
            decompositions[c] = d


def check_decompositions():
    for name, lo, hi, want in DECOMPOSED_RANGES:
        got = sum(1 for c in decompositions if lo <= c <= hi)
        check(got == want, "%s: %d rows, not %d" % (name, got, want))
    check(len(decompositions) == 495, "decomposition rows: %d, not 495" % len(decompositions))

    # The deviations from the canonical decomposition are exactly the rows
    # that hold these marks or this order.
    nfd = {c: UCD.normalize("NFD", chr(c)) for c in decompositions}
    check(sorted(c for c, t in nfd.items() if "\u0331" in t) == LINE_BELOW,
          "rows with the macron below differ from the line-below list")
    check(sorted(c for c, t in nfd.items() if "\u031B" in t) == HORN,
          "rows with the horn differ from the horn list")
    # No row splits off the horn, and an ogonek stands only where Unicode has
    # one.
    check(not any("\u031B" in t for t in decompositions.values()), "a row holds the horn")
    check(sorted(c for c, t in decompositions.items() if "\u0328" in t) ==
          sorted(c for c, t in nfd.items() if "\u0328" in t),
          "rows with the ogonek differ from those whose decomposition has one")
    # The letter with horn and its second mark mean what the letter means.
    for c in HORN:
        text = decompositions[c]
        check(ord(text[0]) in KEPT_WHOLE and len(text) == 2, "%s: %s" % (u(c), us(text)))
        check(UCD.normalize("NFD", text) == nfd[c], "%s: not canonically equivalent" % u(c))
    check(sorted(c for c, t in nfd.items() if len(t) == 3 and t[1] in "\u0323\u0327") ==
          ABOVE_FIRST, "rows with a cedilla or dot below first differ from the order list")
    for c, text in decompositions.items():
        base, marks = ord(text[0]), [ord(m) for m in text[1:]]
        check(base < 0x80 or base in NON_ASCII_BASES or (c in HORN and base in KEPT_WHOLE),
              "%s: base %s" % (u(c), u(base)))
        check(1 <= len(marks) <= 2 and all(m in MARKS for m in marks),
              "%s: marks %s" % (u(c), us(text[1:])))
        if c not in LINE_BELOW + HORN + ABOVE_FIRST:
            check(text == nfd[c], "%s differs from its canonical decomposition" % u(c))
        check(not any(0x1D <= ord(ch) <= 0x1F for ch in text), "%s: structural" % u(c))

    for c in [0x01A0, 0x01A1, 0x01AF, 0x01B0, 0x01F6, 0x00DF, 0x00D0, 0x0132, 0x0149, 0x01C2,
              0x1E9A, 0x0418, 0x0401, 0x0386, 0x2000, 0x2001, 0xAC00, 0xF900]:
        check(c not in decompositions, "%s must have no decomposition row" % u(c))
    for c, want in [
            (0x00E9, "e\u0301"), (0x00C5, "A\u030A"), (0x01D5, "U\u0308\u0304"),
            (0x1E08, "C\u0301\u0327"), (0x1E06, "B\u0332"), (0x1EDA, "\u01A0\u0301"),
            (0x1EDD, "\u01A1\u0300"), (0x1EE8, "\u01AF\u0301"), (0x1EEF, "\u01B0\u0303"),
            (0x1E38, "L\u0304\u0323"), (0x1EAC, "A\u0302\u0323"), (0x01EC, "O\u0328\u0304"),
            (0x1EE2, "\u01A0\u0323"), (0x0419, "\u0418\u0306"), (0x0439, "\u0438\u0306"),
            (0x01E2, "\u00C6\u0304"), (0x01FD, "\u00E6\u0301"), (0x01FE, "\u00D8\u0301"),
            (0x1E9B, "\u017F\u0307"), (0x01EE, "\u01B7\u030C"), (0x01EF, "\u0292\u030C"),
            (0x1E96, "h\u0332"), (0x0219, "s\u0326"), (0x020B, "i\u0311"),
            (0x0200, "A\u030F"), (0x1EF1, "\u01B0\u0323"), (0x01EB, "o\u0328")]:
        check(decompositions.get(c) == want,
              "%s gives %s, not %s" % (u(c), us(decompositions.get(c, "")), us(want)))


# --------------------------------------------------------------------------
# Compatibility decompositions

# Tagged decompositions that Unicode 3.2 added, which the table leaves out.
LATER_ADDITIONS = ([0x03F4, 0x03F5, 0x2047, 0x2057, 0x205F, 0x2071] +
                   list(range(0x213D, 0x2141)) + list(range(0x2145, 0x214A)) +
                   [0x2A0C, 0x2A74, 0x2A75, 0x2A76, 0x309F, 0x30FF] +
                   list(range(0x3251, 0x3260)) + list(range(0x32B1, 0x32C0)) +
                   [0xFDFC, 0xFF5F, 0xFF60])

# Letters without a compatibility decomposition that get a plain substitute.
PLAIN_LETTERS = {
    0x00C6: "AE", 0x00D8: "O", 0x00DE: "TH", 0x00E6: "ae", 0x00F0: "D", 0x00F8: "o",
    0x00FE: "th", 0x0110: "D", 0x0111: "d", 0x0131: "i", 0x0141: "L", 0x0142: "l",
    0x0152: "OE", 0x0153: "oe", 0x01A0: "O", 0x01A1: "o", 0x01AF: "U", 0x01B0: "u",
}

TAG_COUNTS = {"compat": 660, "final": 240, "isolated": 237, "circle": 197, "square": 193,
              "initial": 171, "narrow": 122, "wide": 102, "medial": 82, "super": 48,
              "font": 37, "small": 26, "vertical": 21, "fraction": 16, "sub": 15, "noBreak": 5}

# The seven ranges of keys the rows fall in: first key, rows, first and last row.
KEY_RANGES = [
    (0, 85, 0x00A0, 0x0678),
    (key(0x0800), 294, 0x0E33, 0x24EA),
    (0xE2BA9F, 532, 0x2E9F, 0x32FE),
    (0xE38BBF, 272, 0x3300, 0xFB4F),
    (0xEFAD90, 271, 0xFB50, 0xFC7F),
    (0xEFB280, 320, 0xFC80, 0xFDFB),
    (0xEFB8B0, 416, 0xFE30, 0xFFEE),
]

compat_rows = {}  # code point -> (tag, text)
for _c in range(0x10000):
    if 0xD800 <= _c <= 0xDFFF or _c in LATER_ADDITIONS:
        continue
    _m = mapping(_c)
    if _m is not None and _m[0] is not None:
        compat_rows[_c] = (_m[0], "".join(chr(p) for p in _m[1]))
for _c, _text in PLAIN_LETTERS.items():
    compat_rows[_c] = ("letter", _text)


def check_compatibility():
    check(len(compat_rows) == 2190, "compatibility rows: %d, not 2190" % len(compat_rows))
    counts = {}
    for tag, _ in compat_rows.values():
        counts[tag] = counts.get(tag, 0) + 1
    for tag, want in list(TAG_COUNTS.items()) + [("letter", 18)]:
        check(counts.get(tag) == want, "tag %s: %s rows, not %d" % (tag, counts.get(tag), want))
    check(set(counts) == set(TAG_COUNTS) | {"letter"}, "unexpected tags %s" % sorted(counts))
    for c in LATER_ADDITIONS:
        m = mapping(c)
        check(m is not None and m[0] is not None, "%s has no tagged decomposition" % u(c))
    check(len(LATER_ADDITIONS) == 54, "left-out rows: %d, not 54" % len(LATER_ADDITIONS))
    for c in PLAIN_LETTERS:
        m = mapping(c)
        check(m is None or m[0] is None, "%s has a tagged decomposition" % u(c))

    ordered = sorted(compat_rows, key=key)
    bounds = [first for first, _, _, _ in KEY_RANGES] + [1 << 32]
    for i, (first, want, first_row, last_row) in enumerate(KEY_RANGES):
        rows = [c for c in ordered if bounds[i] <= key(c) < bounds[i + 1]]
        check(len(rows) == want, "range %d: %d rows, not %d" % (i + 1, len(rows), want))
        check(rows and rows[0] == first_row and rows[-1] == last_row,
              "range %d: rows %s to %s" % (i + 1, u(rows[0]), u(rows[-1])))
    # The first bound is a decimal number between the two-octet and the
    # three-octet keys.
    check(key(0x07FF) < 14000000 < key(0x0800), "first bound")

    def result(c):
        return compat_rows[c][1] if c in compat_rows else None

    for c, want in [
            (0x00A0, " "), (0x00A8, " \u0308"), (0x00BD, "1\u20442"), (0xFB01, "fi"),
            (0xFF21, "A"), (0x3000, " "), (0x2474, "(1)"), (0x2491, "10."), (0x2070, "0"),
            (0x207A, "+"), (0x208D, "("), (0x208E, ")"), (0x20A8, "Rs"), (0x1E9A, "a\u02BE"),
            (0x32FE, "\u30F2"), (0x01C4, "D\u017D"), (0x3300, "\u30A2\u30D1\u30FC\u30C8"),
            (0x0F77, "\u0FB2\u0F81"), (0x00F0, "D"), (0x0111, "d"), (0x01A0, "O"),
            (0x2002, " "), (0x200A, " "), (0xFBF6, "\u0626\u06D0"), (0xFBF8, "\u0626\u06D0"),
            (0xFDFA, "\u0635\u0644\u0649 \u0627\u0644\u0644\u0647 \u0639\u0644\u064A\u0647 "
                     "\u0648\u0633\u0644\u0645")]:
        check(result(c) == want, "%s gives %s, not %s" % (u(c), us(result(c) or ""), us(want)))
    check(len(result(0xFDFA).encode("utf-8")) == 33, "U+FDFA: not 33 octets")
    check(max(len(t) for _, t in compat_rows.values()) == 18, "longest result")
    for c in [0x32FF, 0x00D0, 0x0041, 0x00E9, 0xF900, 0x03F4, 0x2047, 0x0000]:
        check(result(c) is None, "%s must have no compatibility row" % u(c))
    for c, (_, text) in compat_rows.items():
        check(text and not any(ord(ch) < 0x20 for ch in text), "%s: control in result" % u(c))


# --------------------------------------------------------------------------
# Output

def header():
    return ["// Generated by %s from Unicode 3.2.0 (unicodedata.ucd_3_2_0)." % SCRIPT,
            "// Do not edit: change the script and run it again.",
            ""]


def write_decomposition_table():
    lines = header()
    lines.append('inline constexpr std::string_view kDecompositionDataVersion = "3.2.0";')
    lines.append("")
    lines.append("// Precomposed letters as their base letter and combining marks, by code")
    lines.append("// point: %d rows." % len(decompositions))
    lines.append("inline constexpr CodePointRow kDecompositionTable[] = {")
    for name, lo, hi, want in DECOMPOSED_RANGES:
        lines.append("    // %s, %d rows" % (name, want))
        for c in sorted(decompositions):
            if lo <= c <= hi:
                lines.append("    {0x%04X, %s},  // %s -> %s" %
                             (c, cpp_text(decompositions[c]), u(c), us(decompositions[c])))
    lines.append("};")
    return lines


def write_compatibility_table():
    lines = header()
    lines.append('inline constexpr std::string_view kCompatibilityDataVersion = "3.2.0";')
    lines.append("")
    lines.append("// Compatibility decompositions by key (the UTF-8 octets read as one")
    lines.append("// big-endian number): %d rows." % len(compat_rows))
    lines.append("inline constexpr KeyRow kCompatibilityTable[] = {")
    ordered = sorted(compat_rows, key=key)
    bounds = [first for first, _, _, _ in KEY_RANGES] + [1 << 32]
    for i, (first, count, _, _) in enumerate(KEY_RANGES):
        lines.append("    // keys from 0x%X, %d rows" % (first, count))
        for c in ordered:
            if bounds[i] <= key(c) < bounds[i + 1]:
                tag, text = compat_rows[c]
                lines.append("    {0x%X, %s},  // %s <%s> %s" % (key(c), cpp_text(text), u(c), tag,
                                                                us(text)))
    lines.append("};")
    return lines


def main():
    checking = table_generator.check_mode(__doc__)
    check(UCD.unidata_version == "3.2.0", "database version %s" % UCD.unidata_version)
    check_decompositions()
    check_compatibility()
    table_generator.stop_on_failures()
    outputs = {
        "decomposition_table.inc": write_decomposition_table(),
        "compatibility_table.inc": write_compatibility_table(),
    }
    table_generator.write_or_check(outputs, OUT_DIR, SCRIPT, checking)


if __name__ == "__main__":
    main()
