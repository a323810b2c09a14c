#!/usr/bin/python3
"""Writes the MARC-8 to UCS code tables of the record library as C++ source.

Inputs:
  * tools/data/marc8-codetables.xml, the MARC 21 code tables as the Library of
    Congress publishes them (one <characterSet> per graphic set, one <code> per
    position, with the MARC-8 octets, the UCS code point, a combining flag and,
    for a few positions, an alternative code point);
  * Python's unicodedata.ucd_3_2_0: the combining class of each combining mark.

Output, committed; the build never runs this script:
  src/convert/marc8_tables.inc   one row table per graphic set, and the EACC pairs

The record library reads every set as published, with the few changes listed
below under ADDITIONS, ALTERNATIVES and VARIANT_V (each with its reason). Every
figure known about the tables is checked; a mismatch stops the script with a
message and writes nothing.

Usage: gen_marc8_tables.py [--check]
  --check  compare the committed file with a fresh run instead of writing it.
"""

import collections
import os
import unicodedata
import xml.etree.ElementTree as ET

from table_generator import check, u
import table_generator

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
XML_PATH = os.path.join(REPO, "tools", "data", "marc8-codetables.xml")
OUT_DIR = os.path.join(REPO, "src", "convert")
SCRIPT = "tools/gen_marc8_tables.py"


def span(lo, hi):
    return set(range(lo, hi + 1))


# --------------------------------------------------------------------------
# The graphic sets: C++ table name, the ISO codes of the XML character sets
# that make it up, and the number of positions the published table holds.

SETS = [
    # key, C++ name, ISO codes, published positions, title
    ("latin", "kLatinRows", ["42", "45"], 168,
     "Basic Latin (ASCII) and Extended Latin (ANSEL) in one table, G1 octets as published"),
    ("greek_symbols", "kGreekSymbolRows", ["67"], 3, "Greek Symbols"),
    ("subscripts", "kSubscriptRows", ["62"], 14, "Subscripts"),
    ("superscripts", "kSuperscriptRows", ["70"], 14, "Superscripts"),
    ("basic_hebrew", "kBasicHebrewRows", ["32"], 78, "Basic Hebrew, keyed by G0 octets"),
    ("basic_cyrillic", "kBasicCyrillicRows", ["4E"], 94, "Basic Cyrillic, keyed by G0 octets"),
    ("extended_cyrillic", "kExtendedCyrillicRows", ["51"], 42,
     "Extended Cyrillic, keyed by G1 octets"),
    ("basic_arabic", "kBasicArabicRows", ["33"], 83, "Basic Arabic, keyed by G0 octets"),
    ("extended_arabic", "kExtendedArabicRows", ["34"], 92, "Extended Arabic, keyed by G1 octets"),
    ("basic_greek", "kBasicGreekRows", ["53"], 73, "Basic Greek, keyed by G0 octets"),
]

# The published positions of each set, as the record object expects them.
PUBLISHED_POSITIONS = {
    "latin": {0x1B, 0x1D, 0x1E, 0x1F} | span(0x20, 0x7E) | {0x88, 0x89, 0x8D, 0x8E}
    | span(0xA1, 0xAE) | span(0xB0, 0xBA) | {0xBC, 0xBD} | span(0xC0, 0xC8)
    | span(0xE0, 0xFB) | {0xFE},
    "greek_symbols": span(0x61, 0x63),
    "subscripts": {0x28, 0x29, 0x2B, 0x2D} | span(0x30, 0x39),
    "superscripts": {0x28, 0x29, 0x2B, 0x2D} | span(0x30, 0x39),
    "basic_hebrew": span(0x21, 0x4E) | {0x5B, 0x5D} | span(0x60, 0x7D),
    "basic_cyrillic": span(0x21, 0x7E),
    "extended_cyrillic": span(0xC0, 0xCE) | span(0xD0, 0xD3) | {0xDB, 0xDD, 0xDF}
    | span(0xE0, 0xF3),
    "basic_arabic": span(0x21, 0x3F) | span(0x41, 0x5D) - {0x5C} | span(0x60, 0x74)
    | {0x78, 0x79, 0x7A},
    # The code table also carries the two joiners here (8D, 8E); they are read
    # as published, like the same octets of Extended Latin.
    "extended_arabic": span(0xA1, 0xF8) | {0xFD, 0xFE, 0x8D, 0x8E},
    "basic_greek": span(0x21, 0x27) | span(0x30, 0x35) | {0x3B, 0x3F} | span(0x41, 0x5E)
    - {0x43, 0x57} | span(0x61, 0x7E),
}

# Positions that the published tables leave empty and the record object reads.
ADDITIONS = [
    # The 8-bit variants write Greek symbols, superscripts and subscripts as single
    # octets; the record object reads those octets in every form of the Latin table.
    ("latin", 0xAF, 0x03B1, "alpha of the 8-bit variant V"),
    ("latin", 0xBE, 0x2113, "script small l of the 8-bit variant O"),
    ("latin", 0xBF, 0x03B3, "gamma of the 8-bit variant V"),
    ("latin", 0xC9, 0x2079, "superscript nine of the 8-bit variant V"),
    ("latin", 0xCA, 0x207A, "superscript plus of the 8-bit variant V"),
    ("latin", 0xCB, 0x207B, "superscript minus of the 8-bit variant V"),
    ("latin", 0xCC, 0x207D, "superscript left parenthesis of the 8-bit variant V"),
    ("latin", 0xCD, 0x207E, "superscript right parenthesis of the 8-bit variant V"),
] + [
    ("latin", 0xD0 + d, 0x2080 + d, "subscript %d of the 8-bit variant V" % d) for d in range(10)
] + [
    ("latin", 0xDA, 0x208A, "subscript plus of the 8-bit variant V"),
    ("latin", 0xDB, 0x208B, "subscript minus of the 8-bit variant V"),
    ("latin", 0xDC, 0x208D, "subscript left parenthesis of the 8-bit variant V"),
    ("latin", 0xDD, 0x208E, "subscript right parenthesis of the 8-bit variant V"),
    # The blank between words of another script: the code tables count it as
    # Basic Latin, but a run of the script keeps it without an escape back.
    ("basic_hebrew", 0x20, 0x0020, "blank inside a Hebrew run"),
    ("basic_cyrillic", 0x20, 0x0020, "blank inside a Cyrillic run"),
    ("extended_cyrillic", 0xA0, 0x0020, "blank inside an Extended Cyrillic run (G1 form)"),
    ("basic_arabic", 0x20, 0x0020, "blank inside an Arabic run"),
    ("basic_arabic", 0x8E, 0x200C, "zero-width non-joiner inside an Arabic run"),
    ("extended_arabic", 0xA0, 0x0020, "blank inside an Extended Arabic run (G1 form)"),
    ("basic_greek", 0x20, 0x0020, "blank inside a Greek run"),
]

# Positions read by the alternative code point of the code table: the halves of
# the double-wide diacritics stay halves (U+FE20 to U+FE23), which is how the
# combining-mark classes of the record object list them.
ALTERNATIVES = [
    ("latin", 0xEB, 0xFE20, "ligature, first half"),
    ("latin", 0xEC, 0xFE21, "ligature, second half"),
    ("latin", 0xFA, 0xFE22, "double tilde, first half"),
    ("latin", 0xFB, 0xFE23, "double tilde, second half"),
]

# The Latin table read under the 8-bit variant V: these positions replace or
# add to the plain form. V has no position for U+00DF and U+20AC.
VARIANT_V = [
    (0x90, 0x00B0, "degree sign"),
    (0x92, 0x2117, "sound recording copyright"),
    (0x93, 0x00A9, "copyright sign"),
    (0x94, 0x266F, "music sharp sign"),
    (0x95, 0x00BF, "inverted question mark"),
    (0x96, 0x00A1, "inverted exclamation mark"),
    (0xA0, 0x2113, "script small l"),
    (0xBE, 0x03B2, "beta"),
    (0xC0, 0x2070, "superscript zero"),
    (0xC1, 0x00B9, "superscript one"),
    (0xC2, 0x00B2, "superscript two"),
    (0xC3, 0x00B3, "superscript three"),
    (0xC4, 0x2074, "superscript four"),
    (0xC5, 0x2075, "superscript five"),
    (0xC6, 0x2076, "superscript six"),
    (0xC7, 0x2077, "superscript seven"),
    (0xC8, 0x2078, "superscript eight"),
]

# Rows per table after the changes above.
ROW_COUNTS = {
    "latin": 190, "greek_symbols": 3, "subscripts": 14, "superscripts": 14,
    "basic_hebrew": 79, "basic_cyrillic": 95, "extended_cyrillic": 43, "basic_arabic": 85,
    "extended_arabic": 93, "basic_greek": 74,
}

# Positions whose values the record object relies on by name.
TELLING_ROWS = {
    "latin": {0x1B: 0x1B, 0x1F: 0x1F, 0x88: 0x0098, 0x89: 0x009C, 0x8D: 0x200D, 0x8E: 0x200C,
              0xC0: 0x00B0, 0xC1: 0x2113, 0xC7: 0x00DF, 0xC8: 0x20AC, 0xE1: 0x0300,
              0xFE: 0x0313},
    "basic_hebrew": {0x22: 0x05F4, 0x27: 0x05F3, 0x2D: 0x05BE, 0x4E: 0xFB1E, 0x60: 0x05D0,
                     0x7A: 0x05EA, 0x7B: 0x05F0, 0x7D: 0x05F2},
    "basic_cyrillic": {0x40: 0x044E, 0x41: 0x0430, 0x7E: 0x0427},
    "extended_cyrillic": {0xC0: 0x0491, 0xDB: 0x005B, 0xF3: 0x046A},
    "basic_arabic": {0x25: 0x066A, 0x2A: 0x066D, 0x2C: 0x060C, 0x30: 0x0660, 0x39: 0x0669,
                     0x3B: 0x061B, 0x3F: 0x061F, 0x41: 0x0621, 0x5A: 0x063A, 0x60: 0x0640,
                     0x72: 0x0652, 0x73: 0x0671, 0x74: 0x0670, 0x78: 0x066C, 0x79: 0x201D,
                     0x7A: 0x201C},
    "extended_arabic": {0xF2: 0x06CA, 0xF3: 0x06CB, 0xFD: 0x0306, 0xFE: 0x030C},
    "basic_greek": {0x3B: 0x0387, 0x3F: 0x037E, 0x5E: 0x03E0, 0x7E: 0x03E1},
    "greek_symbols": {0x61: 0x03B1, 0x62: 0x03B2, 0x63: 0x03B3},
    "subscripts": {0x28: 0x208D, 0x29: 0x208E, 0x2B: 0x208A, 0x2D: 0x208B, 0x30: 0x2080,
                   0x39: 0x2089},
    "superscripts": {0x28: 0x207D, 0x29: 0x207E, 0x2B: 0x207A, 0x2D: 0x207B, 0x30: 0x2070,
                     0x31: 0x00B9, 0x32: 0x00B2, 0x33: 0x00B3, 0x34: 0x2074, 0x39: 0x2079},
}

# EACC: codes per first octet, and what the targets are.
EACC_COUNT = 15739
EACC_FIRST_OCTETS = {
    0x21: 5470, 0x22: 2579, 0x23: 1708, 0x27: 1559, 0x28: 199, 0x29: 388, 0x2D: 466,
    0x2E: 76, 0x2F: 37, 0x33: 185, 0x34: 19, 0x35: 7, 0x39: 80, 0x3A: 7, 0x3B: 2, 0x3F: 31,
    0x45: 38, 0x46: 2, 0x47: 12, 0x4B: 372, 0x4C: 69, 0x4D: 43, 0x51: 17, 0x52: 1, 0x69: 299,
    0x6F: 2028, 0x70: 45,
}
EACC_TARGET_GROUPS = [
    # name, test, count
    ("CJK unified ideographs", lambda c: 0x4E00 <= c <= 0x9FFF, 13472),
    ("Hangul syllables", lambda c: 0xAC00 <= c <= 0xD7A3, 1965),
    ("kana", lambda c: 0x3040 <= c <= 0x30FF, 173),
    ("Bopomofo and Hangul compatibility jamo", lambda c: 0x3100 <= c <= 0x318F, 37),
    ("CJK symbols and punctuation", lambda c: 0x3000 <= c <= 0x303F, 13),
    ("fullwidth forms", lambda c: 0xFF00 <= c <= 0xFFEF, 12),
    ("CJK extension A", lambda c: 0x3400 <= c <= 0x4DBF, 3),
    # The code table gives three ideographs of extension B (U+212C4, U+2251B,
    # U+22C4D); they are carried as such, not cut to four digits (U+212C, U+2251,
    # U+22C4, which are other characters).
    ("CJK extension B", lambda c: c in (0x212C4, 0x2251B, 0x22C4D), 3),
    ("private use U+E8B0 to U+E8F2", lambda c: 0xE8B0 <= c <= 0xE8F2, 61),
]
EACC_DISTINCT_TARGETS = 15513
EACC_SHARED_TARGETS = 216
EACC_TELLING_ROWS = {0x212320: 0x3000, 0x212321: 0x3000, 0x212328: 0xFF08, 0x213021: 0x4E00,
                     0x212A21: 0xE8D0, 0x6F7723: 0xE8CA, 0x213538: 0x53F0, 0x27542B: 0x53F0,
                     0x27605D: 0x53F0, 0x283B7D: 0x53F0, 0x217559: 0x212C4,
                     0x222A34: 0x2251B, 0x223339: 0x22C4D}


# --------------------------------------------------------------------------
# Reading the code tables

def text_of(code, tag):
    node = code.find(tag)
    return (node.text or "").strip() if node is not None else ""


def read_sets():
    root = ET.parse(XML_PATH).getroot()
    by_iso = collections.defaultdict(list)
    for character_set in root.iter("characterSet"):
        iso = character_set.get("ISOcode")
        for code in character_set.iter("code"):
            by_iso[iso].append({
                "marc": text_of(code, "marc"),
                "ucs": text_of(code, "ucs"),
                "alt": text_of(code, "alt"),
                "combining": text_of(code, "isCombining") == "true",
                "name": " ".join(text_of(code, "name").split()),
            })
    latin_table = root.find("codeTable[@number='1']")
    return by_iso, latin_table.get("date")


def build_single_octet_tables(by_iso):
    tables = {}
    for key, _, isos, published_count, _ in SETS:
        rows = {}
        for iso in isos:
            for code in by_iso[iso]:
                octet = int(code["marc"], 16)
                check(octet not in rows, "%s: octet %02X twice" % (key, octet))
                ucs = int(code["ucs"], 16) if code["ucs"] else None
                rows[octet] = {"ucs": ucs, "origin": "kPublished", "combining": code["combining"],
                               "name": code["name"], "alt": code["alt"]}
        check(len(rows) == published_count,
              "%s: %d published positions, expected %d" % (key, len(rows), published_count))
        check(set(rows) == PUBLISHED_POSITIONS[key],
              "%s: published positions differ: %s" % (
                  key, sorted("%02X" % o for o in set(rows) ^ PUBLISHED_POSITIONS[key])))
        tables[key] = rows

    for key, octet, ucs, reason in ALTERNATIVES:
        row = tables[key].get(octet)
        check(row is not None and row["alt"] and int(row["alt"], 16) == ucs,
              "%s %02X: alternative %s is not the table's" % (key, octet, u(ucs)))
        if row is not None:
            row["ucs"] = ucs
            row["origin"] = "kAlternative"
            row["name"] += " (alternative: %s)" % reason
    for key, octet, ucs, reason in ADDITIONS:
        check(octet not in tables[key], "%s %02X: addition over a published position" % (key, octet))
        tables[key][octet] = {"ucs": ucs, "origin": "kAddition", "combining": False,
                              "name": "added: " + reason, "alt": ""}

    for key, rows in tables.items():
        check(len(rows) == ROW_COUNTS[key],
              "%s: %d rows, expected %d" % (key, len(rows), ROW_COUNTS[key]))
        for octet, row in rows.items():
            check(row["ucs"] is not None, "%s %02X: no code point" % (key, octet))
            if row["ucs"] is not None and row["combining"]:
                check(unicodedata.ucd_3_2_0.combining(chr(row["ucs"])) > 0,
                      "%s %02X: combining in the code table, class 0 in Unicode" % (key, octet))
        for octet, ucs in TELLING_ROWS.get(key, {}).items():
            got = rows.get(octet, {}).get("ucs")
            check(got == ucs, "%s %02X: %s, expected %s" % (key, octet, got and u(got), u(ucs)))

    latin = tables["latin"]
    for octet, ucs, reason in VARIANT_V:
        check(octet not in latin or latin[octet]["ucs"] != ucs,
              "variant V %02X repeats the plain form" % octet)
    check(len(VARIANT_V) == 17, "variant V: %d positions, expected 17" % len(VARIANT_V))
    return tables


def build_eacc(by_iso):
    rows = []
    for code in by_iso["31"]:
        rows.append((int(code["marc"], 16), int(code["ucs"], 16)))
    rows.sort()
    codes = [c for c, _ in rows]
    check(len(rows) == EACC_COUNT, "EACC: %d pairs, expected %d" % (len(rows), EACC_COUNT))
    check(len(set(codes)) == len(codes), "EACC: a code occurs twice")
    check(rows[0][0] == 0x212320 and rows[-1][0] == 0x707771,
          "EACC: codes run from %06X to %06X" % (rows[0][0], rows[-1][0]))
    # Every octet lies in 21-7E, but for the ideographic space 212320 (the
    # table's alternative of 212321).
    for code in codes:
        octets = [(code >> 16) & 0xFF, (code >> 8) & 0xFF, code & 0xFF]
        check(all(0x21 <= o <= 0x7E for o in octets) or code == 0x212320,
              "EACC: code %06X outside 21-7E" % code)
    firsts = collections.Counter(c >> 16 for c in codes)
    check(dict(firsts) == EACC_FIRST_OCTETS, "EACC: codes per first octet differ")
    targets = [t for _, t in rows]
    check(all(0x0800 <= t <= 0xFFFF or t in (0x212C4, 0x2251B, 0x22C4D) for t in targets),
          "EACC: a target outside U+0800-U+FFFF besides the three of extension B")
    for name, test, count in EACC_TARGET_GROUPS:
        got = sum(1 for t in targets if test(t))
        check(got == count, "EACC: %d %s, expected %d" % (got, name, count))
    check(sum(count for _, _, count in EACC_TARGET_GROUPS) == EACC_COUNT, "EACC: groups")
    check(len(set(targets)) == EACC_DISTINCT_TARGETS,
          "EACC: %d distinct targets, expected %d" % (len(set(targets)), EACC_DISTINCT_TARGETS))
    shared = sum(1 for n in collections.Counter(targets).values() if n > 1)
    check(shared == EACC_SHARED_TARGETS,
          "EACC: %d targets reached twice or more, expected %d" % (shared, EACC_SHARED_TARGETS))
    pua = [c for c, t in rows if 0xE000 <= t <= 0xF8FF]
    check(all(0x212A21 <= c <= 0x212A45 or 0x6F7624 <= c <= 0x6F7723 for c in pua),
          "EACC: private-use targets outside 212A21-212A45 and 6F7624-6F7723")
    table = dict(rows)
    for code, ucs in EACC_TELLING_ROWS.items():
        check(table.get(code) == ucs, "EACC %06X: expected %s" % (code, u(ucs)))
    return rows


# --------------------------------------------------------------------------
# Writing

def combining_class(row):
    """The canonical combining class (Unicode 3.2) of a position the code table
    marks as combining; 0 for every other position."""
    return unicodedata.ucd_3_2_0.combining(chr(row["ucs"])) if row["combining"] else 0


def cpp_comment(text):
    return text.replace("*/", "* /").replace("\\", "/")


def write(tables, eacc, date):
    lines = [
        "// Generated by %s from tools/data/marc8-codetables.xml (MARC 21 code tables," % SCRIPT,
        "// Basic and Extended Latin of %s). Do not edit: change the script and run it again." % date,
        "// Rows are ascending by octet; the lookups in marc8_tables.cpp check it at compile time.",
        "",
        "inline constexpr std::string_view kMarc8CodeTablesVersion = \"%s\";" % date,
        "",
    ]
    for key, name, _, _, title in SETS:
        rows = tables[key]
        lines.append("// %s, %d rows" % (title, len(rows)))
        lines.append("inline constexpr Marc8Row %s[] = {" % name)
        for octet in sorted(rows):
            row = rows[octet]
            lines.append("    {0x%02X, 0x%04X, RowOrigin::%s, %d},  // %s" % (
                octet, row["ucs"], row["origin"], combining_class(row), cpp_comment(row["name"])))
        lines.append("};")
        lines.append("")
    lines.append("// The Latin table under the 8-bit variant V: positions replacing or adding to")
    lines.append("// the rows above, %d rows" % len(VARIANT_V))
    lines.append("inline constexpr Marc8Row kLatinVariantVRows[] = {")
    for octet, ucs, name in VARIANT_V:
        lines.append("    {0x%02X, 0x%04X, RowOrigin::kVariantV, 0},  // %s" % (octet, ucs, name))
    lines.append("};")
    lines.append("")
    lines.append("// East Asian (EACC): three-octet code and UCS code point, %d pairs" % len(eacc))
    lines.append("inline constexpr EaccRow kEaccRows[] = {")
    per_line = 5
    for i in range(0, len(eacc), per_line):
        chunk = eacc[i:i + per_line]
        lines.append("    " + " ".join("{0x%06X, 0x%04X}," % row for row in chunk).rstrip())
    lines.append("};")
    return lines


def main():
    checking = table_generator.check_mode(__doc__)
    by_iso, date = read_sets()
    tables = build_single_octet_tables(by_iso)
    eacc = build_eacc(by_iso)
    table_generator.stop_on_failures()
    table_generator.write_or_check({"marc8_tables.inc": write(tables, eacc, date)}, OUT_DIR,
                                   SCRIPT, checking)


if __name__ == "__main__":
    main()
