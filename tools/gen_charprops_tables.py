#!/usr/bin/python3
"""Writes the constant tables of the character properties as C++ source.

Inputs:
  * Python's unicodedata.ucd_3_2_0: general categories and decomposition
    mappings of the Unicode Character Database 3.2.0;
  * /usr/share/unicode/DerivedAge.txt and /usr/share/unicode/UnicodeData.txt
    (Debian package unicode-data): which code points Unicode 3.0 had, the
    simple case mappings, and the combining marks of later versions.

Outputs, committed; the build never runs this script:
  src/charprops/category_tables.inc     general category, eleven range tables
  src/charprops/later_mark_tables.inc   the combining marks of UnicodeData.txt
                                        that the category tables give no category
  src/charprops/case_tables.inc         simple lower- and upper-case mappings
  src/charprops/letter_norm_tables.inc  comparison forms of "Lu" and "Ll" letters

The data is that of Unicode 3.0: later characters get no category (unless a
range row of 3.0 characters spans them) and no case form; only the trimming
of a blank that carries a mark asks for the later marks. Every figure we know
about the tables is checked below; a mismatch stops the script with a message
and writes nothing.

Usage: gen_charprops_tables.py [--check]
  --check  compare the committed files with a fresh run instead of writing them.
"""

import os
import unicodedata

from table_generator import check, cpp_text, failures, key, u
import table_generator

UCD = unicodedata.ucd_3_2_0
UNICODE_DIR = "/usr/share/unicode"
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(REPO, "src", "charprops")
SCRIPT = "tools/gen_charprops_tables.py"

# --------------------------------------------------------------------------
# Inputs


def read_ranges(path):
    """Lines "XXXX..YYYY ; value" or "XXXX ; value" of a UCD property file."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cps, value = [part.strip() for part in line.split(";")[:2]]
            if ".." in cps:
                lo, hi = (int(x, 16) for x in cps.split(".."))
            else:
                lo = hi = int(cps, 16)
            yield lo, hi, value


def version_of(path):
    with open(path, encoding="utf-8") as f:
        first = f.readline()
    # "# DerivedAge-15.0.0.txt"
    return first.strip().lstrip("# ").split("-", 1)[1].rsplit(".txt", 1)[0]


AGE_PATH = os.path.join(UNICODE_DIR, "DerivedAge.txt")
UNICODE_DATA_PATH = os.path.join(UNICODE_DIR, "UnicodeData.txt")
AGE_VERSION = version_of(AGE_PATH)

in_unicode_3_0 = set()
for lo, hi, value in read_ranges(AGE_PATH):
    major, minor = (int(x) for x in value.split(".")[:2])
    if (major, minor) <= (3, 0):
        in_unicode_3_0.update(range(lo, hi + 1))


# --------------------------------------------------------------------------
# General category

# Table name (by its first code point) and the code points it takes.
CATEGORY_TABLES = [
    ("0000", 0x0000, 0x0080),
    ("0080", 0x0080, 0x0200),
    ("0200", 0x0200, 0x0903),
    ("0903", 0x0903, 0x1E00),
    ("1E00", 0x1E00, 0x2000),
    ("2000", 0x2000, 0x2F00),
    ("2F00", 0x2F00, 0x3280),
    ("3280", 0x3280, 0xA3B3),
    ("A3B3", 0xA3B3, 0xFD00),
    ("FD00", 0xFD00, 0xFF01),
    ("FF01", 0xFF01, 0x10000),
]

# Code points whose value departs from the rule. Each takes part in runs with
# the value given here.
CATEGORY_EXCEPTIONS = {
    0x06DD: "Me",
    0x0B83: "Mc",
    0x0BE6: "Nd",  # assigned later; completes the row of Tamil digits
    0x16EE: "No", 0x16EF: "No", 0x16F0: "No",
    0x17D7: "Po",
    0x17DC: "Po",
    0x180B: "Cf", 0x180C: "Cf", 0x180D: "Cf",
}
for _c in range(0xFA2E, 0xFA6B):  # the compatibility ideographs run on to U+FA6A
    CATEGORY_EXCEPTIONS[_c] = "Lo"
CATEGORY_WITHOUT_ROW = {0xFFFC, 0xFFFD}


def category_value(c):
    """The value of an entry, or None for a code point that is no entry."""
    if c in CATEGORY_WITHOUT_ROW:
        return None
    if c in CATEGORY_EXCEPTIONS:
        return CATEGORY_EXCEPTIONS[c]
    if c not in in_unicode_3_0 or c > 0xFFFF:
        return None
    category = UCD.category(chr(c))
    if category == "Cn":
        return None
    if UCD.decomposition(chr(c)).startswith("<"):
        return "ZZ"
    return category


def build_category_tables():
    tables = []
    for name, lo, hi in CATEGORY_TABLES:
        entries = [(c, category_value(c)) for c in range(lo, hi)]
        entries = [(c, val) for c, val in entries if val is not None]
        rows = []
        i = 0
        while i < len(entries):
            first, val = entries[i]
            j = i
            if val != "ZZ":  # a "ZZ" entry is always a row of its own
                while j + 1 < len(entries) and entries[j + 1][1] == val:
                    j += 1
            if j - i + 1 >= 3:
                rows.append((first, entries[j][0], val))
            else:
                rows.extend((c, c, v) for c, v in entries[i:j + 1])
            i = j + 1
        tables.append((name, lo, hi, rows))
    return tables


category_tables = build_category_tables()
all_category_rows = [row for _, _, _, rows in category_tables for row in rows]


def categories_by_code_point():
    """What a lookup of each code point below U+10000 gives, as the rows say.
    Keys ascend with code points, so a row holds the code points between its ends."""
    result = [""] * 0x10000
    for first, last, val in all_category_rows:
        result[first:last + 1] = [val] * (last - first + 1)
    return result


category_by_cp = categories_by_code_point()


def check_category_tables():
    # Every table's rows ascend, stay disjoint and stay inside the table.
    for name, lo, hi, rows in category_tables:
        previous = -1
        for first, last, _ in rows:
            check(key(first) > previous, "table %s: rows out of order at %s" % (name, u(first)))
            check(lo <= first <= last < hi, "table %s: row %s outside" % (name, u(first)))
            check(key(last) >= key(first), "table %s: row %s backwards" % (name, u(first)))
            previous = key(last)

    def is_entry(c):
        return category_value(c) is not None

    # Range rows of the first six tables that also answer for code points that
    # are no entries: 55 of them.
    covering = [(f, l, v) for name, lo, hi, rows in category_tables[:6] for f, l, v in rows
                if l > f and any(not is_entry(c) for c in range(f, l + 1))]
    check(len(covering) == 55,
          "range rows over non-entries below U+2F00: %d, not 55" % len(covering))
    for row in [(0x0233, 0x02AD, "Ll"), (0x0300, 0x0362, "Mn"), (0x05F3, 0x061F, "Po"),
                (0x07A6, 0x0902, "Mn"), (0x1100, 0x135A, "Lo"), (0x13A0, 0x166C, "Lo"),
                (0x232B, 0x244A, "So"), (0x2670, 0x2767, "So"), (0x2794, 0x2E9E, "So")]:
        check(row in covering, "missing range row %s-%s %s" % (u(row[0]), u(row[1]), row[2]))
    for f, l, v in [(0x1100, 0x135A, "Lo")]:
        ethiopic_gaps = [c for c in range(0x1200, l + 1) if not is_entry(c)]
        check(len(ethiopic_gaps) == 30, "Ethiopic gaps in U+1100-U+135A: %d" % len(ethiopic_gaps))

    # Range rows of the last five tables that answer for non-entries, and the
    # range rows that hold entries only.
    covering_high = [(f, l, v) for name, lo, hi, rows in category_tables[6:] for f, l, v in rows
                     if l > f and any(not is_entry(c) for c in range(f, l + 1))]
    check(covering_high == [(0x3400, 0xA3B2, "Lo"), (0xA490, 0xA4C6, "So"), (0xFB2A, 0xFB4E, "Lo")],
          "range rows over non-entries from U+2F00: %s" % covering_high)
    ranges_high = sorted((f, l) for name, lo, hi, rows in category_tables[6:] for f, l, v in rows
                         if l > f)
    want_ranges_high = sorted([
        (0x3400, 0xA3B2), (0xA490, 0xA4C6), (0xFB2A, 0xFB4E), (0xF900, 0xFA6A),
        (0x2FF0, 0x2FFB), (0x3001, 0x3003), (0x3021, 0x3029), (0x302A, 0x302F), (0x3031, 0x3035),
        (0x3041, 0x3094), (0x30A1, 0x30FA), (0x30FC, 0x30FE), (0x3105, 0x312C), (0x31A0, 0x31B7),
        (0xA3B3, 0xA48C), (0xAC00, 0xD7A3), (0xD800, 0xDFFF), (0xE000, 0xF8FF), (0xFE20, 0xFE23),
        (0xFFF9, 0xFFFB)])
    check(ranges_high == want_ranges_high, "range rows from U+2F00 differ: %s" %
          [(u(f), u(l)) for f, l in sorted(set(ranges_high) ^ set(want_ranges_high))])

    # The last row of the tables that end on unlisted code points.
    check(category_tables[3][3][-1] == (0x18A9, 0x18A9, "Mn"), "last row of table 0903")
    check(category_tables[5][3][-1] == (0x2EF3, 0x2EF3, "ZZ"), "last row of table 2000")
    check(category_tables[0][3][0][0] == 0 and category_tables[0][3][-1][1] == 0x7F and
          all(category_by_cp[c] for c in range(0x80)), "table 0000 must list every key")
    check(all(category_by_cp[c] for c in range(0x80, 0x200)), "table 0080 must list every key")

    # What the tables from U+2F00 up give, code point by code point.
    listed = {}

    def give(value, *spans):
        for span in spans:
            lo, hi = span if isinstance(span, tuple) else (span, span)
            for c in range(lo, hi + 1):
                listed[c] = value

    give("ZZ", (0x2F00, 0x2FD5))
    give("So", (0x2FF0, 0x2FFB))
    give("ZZ", 0x3000, 0x3036, (0x3038, 0x303A))
    give("Po", (0x3001, 0x3003))
    give("So", 0x3004, 0x3012, 0x3013, 0x3020, 0x3037, 0x303E, 0x303F)
    give("Lm", 0x3005, (0x3031, 0x3035))
    give("Lo", 0x3006)
    give("Nl", 0x3007, (0x3021, 0x3029))
    give("Ps", 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D)
    give("Pe", 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x301E,
         0x301F)
    give("Pd", 0x301C, 0x3030)
    give("Mn", (0x302A, 0x302F))
    give("Lo", (0x3041, 0x3094))
    give("Mn", 0x3099, 0x309A)
    give("ZZ", 0x309B, 0x309C)
    give("Lm", 0x309D, 0x309E)
    give("Lo", (0x30A1, 0x30FA))
    give("Pc", 0x30FB)
    give("Lm", (0x30FC, 0x30FE))
    give("Lo", (0x3105, 0x312C))
    give("ZZ", (0x3131, 0x318E))
    give("So", 0x3190, 0x3191)
    give("ZZ", (0x3192, 0x319F))
    give("Lo", (0x31A0, 0x31B7))
    give("ZZ", (0x3200, 0x321C), (0x3220, 0x3243), (0x3260, 0x327B))
    give("So", 0x327F)
    give("ZZ", (0x3280, 0x32B0), (0x32C0, 0x32CB), (0x32D0, 0x32FE))
    give("ZZ", (0x3300, 0x3376), (0x337B, 0x33DD), (0x33E0, 0x33FE))
    give("Lo", (0x3400, 0xA3B2))
    give("Lo", (0xA3B3, 0xA48C))
    give("So", (0xA490, 0xA4C6))
    give("Lo", (0xAC00, 0xD7A3))
    give("Cs", (0xD800, 0xDFFF))
    give("Co", (0xE000, 0xF8FF))
    give("Lo", (0xF900, 0xFA6A))
    give("ZZ", (0xFB00, 0xFB06), (0xFB13, 0xFB17), (0xFB20, 0xFB29), 0xFB4F)
    give("Lo", 0xFB1D, 0xFB1F, (0xFB2A, 0xFB4E))
    give("Mn", 0xFB1E)
    give("ZZ", (0xFB50, 0xFBB1), (0xFBD3, 0xFCFF))
    give("ZZ", (0xFD00, 0xFD3D), (0xFD50, 0xFD8F), (0xFD92, 0xFDC7), (0xFDF0, 0xFDFB))
    give("Ps", 0xFD3E)
    give("Pe", 0xFD3F)
    give("Mn", (0xFE20, 0xFE23))
    give("ZZ", (0xFE30, 0xFE44), (0xFE49, 0xFE52), (0xFE54, 0xFE66), (0xFE68, 0xFE6B))
    give("ZZ", (0xFE70, 0xFE72), 0xFE74, (0xFE76, 0xFEFC))
    give("Cf", 0xFEFF)
    give("ZZ", (0xFF01, 0xFF5E), (0xFF61, 0xFFBE), (0xFFC2, 0xFFC7), (0xFFCA, 0xFFCF),
         (0xFFD2, 0xFFD7), (0xFFDA, 0xFFDC), (0xFFE0, 0xFFE6), (0xFFE8, 0xFFEE))
    give("Cf", (0xFFF9, 0xFFFB))
    differ = [c for c in range(0x2F00, 0x10000) if listed.get(c, "") != category_by_cp[c]]
    check(not differ, "tables from U+2F00 differ from the listing at %d code points, first %s" %
          (len(differ), ", ".join("%s %r/%r" % (u(c), category_by_cp[c], listed.get(c, ""))
                                  for c in differ[:5])))

    # Single values where a later database would give something else, and the
    # edge cases that the tables are known by.
    expected = {
        0x0000: "Cc", 0x0041: "Lu", 0x005F: "Pc", 0x0024: "Sc", 0x007E: "Sm", 0x005E: "Sk",
        0x0060: "Sk", 0x007F: "Cc", 0x0080: "Cc", 0x00A0: "ZZ", 0x00A8: "ZZ", 0x00AA: "ZZ",
        0x00B2: "ZZ", 0x00BC: "ZZ", 0x0132: "ZZ", 0x01C4: "ZZ", 0x01C5: "ZZ", 0x00C0: "Lu",
        0x00DF: "Ll", 0x0233: "Ll", 0x0237: "Ll", 0x0241: "Ll", 0x024F: "Ll", 0x0220: "",
        0x0221: "", 0x0660: "Nd", 0x03F4: "", 0x07C0: "Mn", 0x0800: "Mn", 0x0902: "Mn",
        0x0903: "Mc", 0x0904: "", 0x0BE6: "Nd", 0x0BE7: "Nd", 0x0F0D: "Po", 0x0F12: "Po",
        0x18A9: "Mn", 0x18AA: "", 0x1E00: "Lu", 0x1E9B: "Ll", 0x1FFE: "ZZ", 0x2000: "Zs",
        0x2002: "ZZ", 0x2028: "Zl", 0x2029: "Zp", 0x2070: "ZZ", 0x2160: "ZZ", 0x2126: "Lu",
        0x20AC: "Sc", 0x20AF: "Sc", 0x20B0: "", 0x27C0: "So", 0x2900: "So", 0x2E9A: "So",
        0x2E9F: "ZZ", 0x2EF3: "ZZ", 0x2EF4: "", 0x2EFF: "", 0xFCFF: "ZZ", 0xFD00: "ZZ",
        0x00A7: "So", 0x00B6: "So", 0x00AD: "Pd", 0x0294: "Ll", 0x02B9: "Sk", 0x02BA: "Sk",
        0x02C6: "Sk", 0x02CF: "Sk", 0x02EC: "Sk", 0x0374: "Sk", 0x05BE: "Po", 0x06DE: "Me",
        0x0F14: "So", 0x10D0: "Lo", 0x10F6: "Lo", 0x13A0: "Lo", 0x13F4: "Lo", 0x1369: "Nd",
        0x1371: "Nd", 0x166D: "Po", 0x17B4: "Mc", 0x17B5: "Mc", 0x1885: "Lo", 0x1886: "Lo",
        0x200B: "Zs", 0x2118: "So", 0x2132: "So", 0x2183: "Nl", 0x2308: "Sm", 0x230B: "Sm",
        0x06DD: "Me", 0x0B83: "Mc", 0x16EE: "No", 0x16F0: "No", 0x17D7: "Po", 0x17DC: "Po",
        0x180B: "Cf", 0x180D: "Cf", 0x302E: "Mn", 0x302F: "Mn", 0x30FB: "Pc", 0xA015: "Lo",
        0xFFFC: "", 0xFFFD: "",
    }
    for c, want in expected.items():
        check(category_by_cp[c] == want, "%s gives %r, not %r" % (u(c), category_by_cp[c], want))
    # Keys that are no UTF-8 character but lie inside a range row.
    for k, want in [(0xDFC0, "Mn"), (0xE390C0, "Lo"), (0x80, ""), (0xBF, ""), (0xC0, ""),
                    (0xF8, ""), (0xC080, "")]:
        got = ""
        for first, last, val in all_category_rows:
            if key(first) <= k <= key(last):
                got = val
        check(got == want, "key %X gives %r, not %r" % (k, got, want))


# --------------------------------------------------------------------------
# Case mappings: the simple mappings of the current data whose character and
# mapped character both belong to Unicode 3.0, with Unicode 3.0's own mapping
# of U+03F2 (later versions map it to U+03F9, which 3.0 lacks).


def read_case_mappings():
    lower, upper = {}, {}
    with open(UNICODE_DATA_PATH, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            c = int(fields[0], 16)
            if fields[12]:
                upper[c] = int(fields[12], 16)
            if fields[13]:
                lower[c] = int(fields[13], 16)
    return lower, upper


def build_case_tables():
    lower, upper = read_case_mappings()
    kept = lambda m: {c: d for c, d in m.items()
                      if c in in_unicode_3_0 and d in in_unicode_3_0 and c <= 0xFFFF}
    lower, upper = kept(lower), kept(upper)
    upper[0x03F2] = 0x03A3
    return lower, upper


lower_case, upper_case = build_case_tables()


def check_case_tables():
    check(len(lower_case) == 696, "lower-case rows: %d, not 696" % len(lower_case))
    check(len(upper_case) == 706, "upper-case rows: %d, not 706" % len(upper_case))

    def count(mapping, lo, hi):
        return sum(1 for c in mapping if lo <= c <= hi)

    for lo, hi, want in [(0x0000, 0x007F, 26), (0x0080, 0x00FF, 30), (0x0100, 0x017F, 63),
                         (0x0180, 0x024F, 93), (0x0370, 0x03FF, 44), (0x0400, 0x04FF, 115),
                         (0x0530, 0x058F, 38), (0x1E00, 0x1EFF, 120), (0x1F00, 0x1FFF, 96),
                         (0x2100, 0x214F, 3), (0x2150, 0x218F, 16), (0x2460, 0x24FF, 26),
                         (0xFF00, 0xFFEF, 26)]:
        got = count(lower_case, lo, hi)
        check(got == want, "lower-case rows %s-%s: %d, not %d" % (u(lo), u(hi), got, want))
    for lo, hi, want in [(0x0000, 0x007F, 26), (0x0080, 0x00FF, 32), (0x0100, 0x017F, 63),
                         (0x0180, 0x024F, 74), (0x0250, 0x02AF, 19), (0x0300, 0x036F, 1),
                         (0x0370, 0x03FF, 52), (0x0400, 0x04FF, 115), (0x0530, 0x058F, 38),
                         (0x1E00, 0x1EFF, 121), (0x1F00, 0x1FFF, 97), (0x2150, 0x218F, 16),
                         (0x2460, 0x24FF, 26), (0xFF00, 0xFFEF, 26)]:
        got = count(upper_case, lo, hi)
        check(got == want, "upper-case rows %s-%s: %d, not %d" % (u(lo), u(hi), got, want))

    shorter = lambda m: sorted(c for c, d in m.items() if len(chr(d).encode()) < len(chr(c).encode()))
    check(shorter(lower_case) == [0x0130, 0x2126, 0x212A, 0x212B], "shorter lower-case results")
    check(shorter(upper_case) == [0x0131, 0x017F, 0x1FBE], "shorter upper-case results")
    longer = lambda m: [c for c, d in m.items() if len(chr(d).encode()) > len(chr(c).encode())]
    check(not longer(lower_case) and not longer(upper_case), "a case result grows")

    for c, d in [(0x0130, 0x0069), (0x0178, 0x00FF), (0x01C4, 0x01C6), (0x01C5, 0x01C6),
                 (0x01F6, 0x0195), (0x01F7, 0x01BF), (0x1F88, 0x1F80), (0x1FBC, 0x1FB3),
                 (0x2126, 0x03C9), (0x212A, 0x006B), (0x212B, 0x00E5), (0x0181, 0x0253)]:
        check(lower_case.get(c) == d, "lower case of %s" % u(c))
    for c in [0x0220, 0x03F4, 0x1E9E, 0x10A0, 0x13A0, 0x2C00, 0x00D7, 0x00DF]:
        check(c not in lower_case, "%s must have no lower-case row" % u(c))
    for c, d in [(0x00B5, 0x039C), (0x00FF, 0x0178), (0x0131, 0x0049), (0x017F, 0x0053),
                 (0x01C5, 0x01C4), (0x01C6, 0x01C4), (0x0345, 0x0399), (0x1FBE, 0x0399),
                 (0x03C2, 0x03A3), (0x03F2, 0x03A3), (0x1E9B, 0x1E60), (0x1F80, 0x1F88),
                 (0x1FB3, 0x1FBC), (0x1FE5, 0x1FEC), (0x01DD, 0x018E)]:
        check(upper_case.get(c) == d, "upper case of %s" % u(c))
    for c in [0x00DF, 0x0149, 0x01F0, 0x1F88, 0xFB00, 0x0180, 0x019E, 0x10D0, 0x2C30, 0xA641,
              0x00F7]:
        check(c not in upper_case, "%s must have no upper-case row" % u(c))


# --------------------------------------------------------------------------
# Comparison forms of letters. "unchanged" rows of the capitals' table are left
# out (an unlisted capital comes back unchanged); the small letters' table lists
# every letter that is kept in some form (an unlisted one is dropped).


def base_letter(c):
    """First character of the full canonical decomposition of c."""
    while True:
        decomposition = UCD.decomposition(chr(c))
        if not decomposition or decomposition.startswith("<"):
            return c
        c = int(decomposition.split()[0], 16)


def capital(c):
    return upper_case.get(c, c)


def build_small_letter_norms():
    rows = {}
    for c in range(ord("a"), ord("z") + 1):
        rows[c] = chr(c - 32)
    rows.update({0x00DF: "SS", 0x00E6: "AE", 0x00F0: "D", 0x00F8: "O", 0x00FE: "TH",
                 0x0111: "D", 0x0131: "I", 0x0138: "K", 0x0142: "L", 0x0153: "OE",
                 0x01A1: "O", 0x01B0: "U"})
    for c in range(0x03B1, 0x03CA):
        rows[c] = capital(c)
    for c in [0x0390, 0x03AC, 0x03AD, 0x03AE, 0x03AF, 0x03B0, 0x03CA, 0x03CB, 0x03CC, 0x03CD,
              0x03CE]:
        rows[c] = capital(base_letter(c))
    rows[0x03DB] = 0x03A3
    rows[0x03D7] = 0x03D7
    rows[0x03F3] = 0x03F3
    for c in [0x03DD, 0x03DF, 0x03E1] + list(range(0x03E3, 0x03F0, 2)):
        rows[c] = c - 1
    for c in range(0x0430, 0x0450):
        rows[c] = c - 0x20
    rows[0x0439] = 0x0418
    rows[0x0450] = 0x0415
    # Like U+0450, the small io goes to its base letter's capital, U+0415.
    rows[0x0451] = 0x0415
    for c in range(0x0452, 0x0460):
        rows[c] = c - 0x50
    rows.update({0x0453: 0x0413, 0x0457: 0x0406, 0x045C: 0x041A, 0x045D: 0x0418,
                 0x045E: 0x0423})
    for c in list(range(0x0463, 0x0482, 2)) + list(range(0x048F, 0x04C0, 2)):
        rows[c] = c - 1
    rows[0x0477] = 0x0474
    rows[0x04C2] = 0x04C1
    for c in [0x04C4, 0x04C8, 0x04CC]:
        rows[c] = c - 1
    rows.update({0x04D1: 0x0410, 0x04D3: 0x0410, 0x04D7: 0x0415, 0x04DB: 0x04D8,
                 0x04DD: 0x0416, 0x04DF: 0x0417, 0x04E3: 0x0418, 0x04E5: 0x0418,
                 0x04E7: 0x041E, 0x04EB: 0x04E8, 0x04ED: 0x042D, 0x04EF: 0x0423,
                 0x04F1: 0x0423, 0x04F3: 0x0423, 0x04F5: 0x0427, 0x04F9: 0x042B,
                 0x04D5: 0x04D4, 0x04D9: 0x04D8, 0x04E1: 0x04E0, 0x04E9: 0x04E8})
    for c in range(0x0561, 0x0587):
        rows[c] = c - 0x30
    return rows


def build_capital_letter_norms():
    rows = {}
    for span in [(0x00C0, 0x00C5), (0x00C7, 0x00D6), (0x00D9, 0x00DD)]:
        for c in range(span[0], span[1] + 1):
            rows[c] = ""
    rows.update({0x00C6: "AE", 0x00D8: "O", 0x00DE: "TH"})
    for c in range(0x0100, 0x017E):
        decomposition = UCD.decomposition(chr(c))
        if category_by_cp[c] == "Lu" and decomposition and not decomposition.startswith("<"):
            rows[c] = base_letter(c)
    rows.update({0x0110: "D", 0x0126: "H", 0x0141: "L", 0x014A: "NG", 0x0152: "OE",
                 0x0166: "T"})
    for c in ([0x01A0, 0x01AF, 0x01CD, 0x01CF, 0x01D1, 0x01D3, 0x01D5, 0x01D7, 0x01D9, 0x01DB,
               0x01DE, 0x01E0, 0x01E6, 0x01E8, 0x01EA, 0x01EC, 0x01F4, 0x01F8, 0x01FA] +
              list(range(0x0200, 0x0217, 2)) + [0x0218, 0x021A, 0x021E, 0x0226, 0x0228]):
        rows[c] = base_letter(c)
    for text, cps in [("B", [0x0181, 0x0182]), ("C", [0x0187]), ("D", [0x0189, 0x018A, 0x018B]),
                      ("E", [0x018E, 0x0190]), ("F", [0x0191]), ("G", [0x0193, 0x01E4]),
                      ("I", [0x0197]), ("K", [0x0198]), ("M", [0x019C]), ("N", [0x019D]),
                      ("O", [0x0186, 0x019F, 0x01FE]), ("OI", [0x01A2]), ("P", [0x01A4]),
                      ("YR", [0x01A6]), ("T", [0x01AC, 0x01AE]), ("V", [0x01B2]),
                      ("Y", [0x01B3]), ("Z", [0x01B5, 0x0224]), ("AE", [0x01E2, 0x01FC])]:
        for c in cps:
            rows[c] = text
    for c in [0x0184, 0x018F, 0x0194, 0x0196, 0x01A7, 0x01A9, 0x01B1, 0x01B7, 0x01B8, 0x01BC,
              0x01EE, 0x01F6, 0x01F7, 0x021C, 0x0222, 0x022A, 0x022C, 0x022E, 0x0230, 0x0232]:
        rows[c] = ""
    rows.update({0x0386: 0x0391, 0x0388: 0x0395, 0x0389: 0x0397, 0x038A: 0x0399,
                 0x038C: 0x039F, 0x038E: 0x03A5, 0x038F: 0x03A9, 0x03D3: 0x03A5,
                 0x03D4: 0x03A5})
    rows[0x0400] = 0x0415
    # Like U+0400, the capital io goes to its base letter, U+0415.
    rows[0x0401] = 0x0415
    rows.update({0x0407: 0x0406, 0x040C: 0x041A, 0x040D: 0x0418, 0x040E: 0x0423,
                 0x0476: 0x0474, 0x047C: 0x0460, 0x04C1: 0x0416, 0x04D0: 0x0410,
                 0x04D2: 0x0410, 0x04D6: 0x0415, 0x04DA: 0x04D8, 0x04DC: 0x0416,
                 0x04DE: 0x0417, 0x04E2: 0x0418, 0x04E4: 0x0418, 0x04E6: 0x041E,
                 0x04EA: 0x04E8, 0x04EC: 0x042D, 0x04EE: 0x0423, 0x04F0: 0x0423,
                 0x04F2: 0x0423, 0x04F4: 0x0427, 0x04F8: 0x042B})
    dropped = (list(range(0x10A0, 0x10C6)) + list(range(0x1E00, 0x1E95, 2)) +
               list(range(0x1EA0, 0x1EF9, 2)) +
               [c for lo, hi in [(0x1F08, 0x1F0F), (0x1F18, 0x1F1D), (0x1F28, 0x1F2F),
                                 (0x1F38, 0x1F3F), (0x1F48, 0x1F4D), (0x1F68, 0x1F6F),
                                 (0x1FB8, 0x1FBB), (0x1FC8, 0x1FCB), (0x1FD8, 0x1FDB),
                                 (0x1FE8, 0x1FEC), (0x1FF8, 0x1FFB)]
                for c in range(lo, hi + 1)] +
               [0x1F59, 0x1F5B, 0x1F5D, 0x1F5F, 0x2126, 0x212A, 0x212B])
    for c in dropped:
        rows[c] = ""
    return rows


def as_text(result):
    return result if isinstance(result, str) else chr(result)


def reachable(rows, category):
    """Only letters that the category tables give this category reach a table."""
    return {c: as_text(r) for c, r in rows.items() if category_by_cp[c] == category}


small_letter_norms = reachable(build_small_letter_norms(), "Ll")
capital_letter_norms = reachable(build_capital_letter_norms(), "Lu")


def check_letter_norms():
    def ll(c):
        return small_letter_norms.get(c, "")

    def lu(c):
        return capital_letter_norms.get(c, chr(c))

    for c, want in [(0x0061, "A"), (0x00DF, "SS"), (0x0131, "I"), (0x00E9, ""), (0x0101, ""),
                    (0x00E6, "AE"), (0x00FE, "TH"), (0x014B, ""), (0x03AC, "\u0391"),
                    (0x03CA, "\u0399"), (0x03C2, "\u03A3"), (0x03C3, "\u03A3"),
                    (0x0451, "\u0415"), (0x0439, "\u0418"), (0x0453, "\u0413"),
                    (0x04C2, "\u04C1"), (0x04C8, "\u04C7"), (0x0493, "\u0492"),
                    (0x03EF, "\u03EE"), (0x0461, ""), (0x0561, "\u0531"), (0x015F, ""),
                    (0x021B, ""), (0x0219, ""), (0x0390, "\u0399"), (0x03B0, "\u03A5"),
                    (0x03CC, "\u039F"), (0x03CE, "\u03A9"), (0x0457, "\u0406"),
                    (0x045E, "\u0423"), (0x0452, "\u0402"), (0x0477, "\u0474")]:
        check(ll(c) == want, "small letter %s gives %r, not %r" % (u(c), ll(c), want))
    for c, want in [(0x0041, "A"), (0x00C9, ""), (0x0112, "E"), (0x01FA, "A"), (0x0100, "A"),
                    (0x00C6, "AE"), (0x00DE, "TH"), (0x014A, "NG"), (0x0386, "\u0391"),
                    (0x03AA, "\u03AA"), (0x0401, "\u0415"), (0x0419, "\u0419"),
                    (0x0403, "\u0403"), (0x04C1, "\u0416"), (0x04C7, "\u04C7"),
                    (0x0460, "\u0460"), (0x10A0, ""), (0x1E00, ""), (0x0218, "S"),
                    (0x01D5, "U"), (0x01DE, "A"), (0x01E0, "A"), (0x01EC, "O"), (0x0130, "I"),
                    (0x0531, "\u0531"), (0x2126, ""), (0x1FEC, "")]:
        check(lu(c) == want, "capital %s gives %r, not %r" % (u(c), lu(c), want))
    # Base letters that the rules promise to be ASCII letters.
    for c, r in capital_letter_norms.items():
        if 0x0100 <= c <= 0x0233:
            check(r == "" or r.isascii(), "capital %s gives a non-ASCII letter" % u(c))
    # The mapped letters of both tables are capitals or ASCII texts.
    for table in (small_letter_norms, capital_letter_norms):
        for c, r in table.items():
            check(r == "" or r.isascii() or category_by_cp[ord(r)] == "Lu" or r == chr(c),
                  "%s gives a text that is no capital" % u(c))


# --------------------------------------------------------------------------
# Later marks: the combining marks of UnicodeData.txt that no category row
# holds. A blank in front of one is its base, as in front of any mark.

def build_later_mark_rows():
    marks = []
    with open(UNICODE_DATA_PATH, encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            c, category = int(fields[0], 16), fields[2]
            if category in ("Mn", "Mc", "Me") and (c > 0xFFFF or category_by_cp[c] == ""):
                marks.append((c, category))
    # Runs of one category over consecutive code points of one length in
    # UTF-8: their keys ascend, so a row holds the code points between its ends.
    rows = []
    for c, category in marks:
        if rows and rows[-1][1] == c - 1 and rows[-1][2] == category and \
                len(chr(c).encode("utf-8")) == len(chr(rows[-1][0]).encode("utf-8")):
            rows[-1] = (rows[-1][0], c, category)
        else:
            rows.append((c, c, category))
    return rows


later_mark_rows = build_later_mark_rows()


def check_later_mark_rows():
    previous = -1
    for first, last, _ in later_mark_rows:
        check(key(first) > previous, "later marks: rows out of order at %s" % u(first))
        previous = key(last)
    held = {c for first, last, _ in later_mark_rows for c in range(first, last + 1)}
    # The marks of the Combining Diacritical Marks Supplement and Extended,
    # and marks beyond U+FFFF, which no category row holds.
    for c in (0x1AB0, 0x1DC0, 0x1DC4, 0x1DFF, 0x20EB, 0x1D167, 0x1E000, 0xE0100):
        check(c in held, "later marks: %s missing" % u(c))
    # Marks and letters of Unicode 3.0 are not in them.
    for c in (0x0300, 0x0306, 0x0903, 0x20DD, 0x0041, 0x1D00):
        check(c not in held, "later marks: %s held" % u(c))


# --------------------------------------------------------------------------
# Output


def header(inputs):
    return ["// Generated by %s from %s." % (SCRIPT, inputs),
            "// Do not edit: change the script and run it again.",
            "// Keys are the UTF-8 octets of a character read as one big-endian number.",
            ""]


def write_category_rows(name, rows, comment):
    lines = ["// %s, %d rows" % (comment, len(rows)),
             "inline constexpr CategoryRow %s[] = {" % name]
    for first, last, val in rows:
        span = u(first) if first == last else "%s-%s" % (u(first), u(last))
        lines.append("    {0x%X, 0x%X, \"%s\"},  // %s" % (key(first), key(last), val, span))
    lines.append("};")
    lines.append("")
    return lines


def write_category_tables():
    lines = header("Unicode 3.2.0 (unicodedata.ucd_3_2_0) and DerivedAge.txt %s" % AGE_VERSION)
    lines.append('inline constexpr std::string_view kCategoryDataVersion = "3.2.0";')
    lines.append("")
    for name, lo, hi, rows in category_tables:
        reach = "%s-%s" % (u(lo), u(hi - 1)) if hi < 0x10000 else "%s and above" % u(lo)
        lines += write_category_rows("kCategoryTable" + name, rows, reach)
    return lines


def write_later_mark_tables():
    lines = header("UnicodeData.txt %s and the category tables" % AGE_VERSION)
    lines.insert(1, "// The combining marks that no row of the category tables holds.")
    lines += write_category_rows("kLaterMarkTable", later_mark_rows, "Later marks")
    return lines


def write_mapping(name, mapping, comment):
    lines = ["// %s, %d rows" % (comment, len(mapping)),
             "inline constexpr MappingRow %s[] = {" % name]
    for c in sorted(mapping, key=key):
        result = mapping[c]
        text = result if isinstance(result, str) else chr(result)
        target = " " + "".join(u(ord(ch)) for ch in text) if text and not text.isascii() else ""
        lines.append("    {0x%X, %s},  // %s%s" % (key(c), cpp_text(text), u(c),
                                                  " ->" + target if target else ""))
    lines.append("};")
    lines.append("")
    return lines


def write_case_tables():
    lines = header("UnicodeData.txt and DerivedAge.txt %s" % AGE_VERSION)
    lines.insert(1, "// The simple case mappings of Unicode 3.0.")
    lines += write_mapping("kLowerCaseTable", lower_case, "Upper-case and title-case letters")
    lines += write_mapping("kUpperCaseTable", upper_case, "Small and title-case letters")
    return lines


def write_letter_norm_tables():
    lines = header("Unicode 3.2.0 (unicodedata.ucd_3_2_0) and DerivedAge.txt %s" % AGE_VERSION)
    lines.insert(1, "// Base letters from the 3.2.0 decompositions, capitals from the case tables.")
    lines += write_mapping("kNormCategoryLuTable", capital_letter_norms,
                           "Capitals that do not stay as they are")
    lines += write_mapping("kNormCategoryLlTable", small_letter_norms,
                           "Small letters that are kept in some form")
    return lines


def main():
    checking = table_generator.check_mode(__doc__)
    check_category_tables()
    check_case_tables()
    check_letter_norms()
    check_later_mark_rows()
    table_generator.stop_on_failures()
    outputs = {
        "category_tables.inc": write_category_tables(),
        "case_tables.inc": write_case_tables(),
        "letter_norm_tables.inc": write_letter_norm_tables(),
        "later_mark_tables.inc": write_later_mark_tables(),
    }
    table_generator.write_or_check(outputs, OUT_DIR, SCRIPT, checking)


if __name__ == "__main__":
    main()
