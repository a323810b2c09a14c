#!/usr/bin/env python3
"""Writes before-and-after (.bna) files for the review program.

Each record pair is two lines of RTF in the record RTF vocabulary: font 0 for
text, font 1 for tags, "\\par " between display lines, the subfield delimiter
as "\\u8225?" and its code, characters from 128 up as "\\u" code point "?".
The records are small but realistic MARC 21 authority and bibliographic
records; the "after" line shows the kind of change an RDA conversion makes.

    tools/make_sample_bna.py examples/sample.bna          # 40 pairs
    tools/make_sample_bna.py --fixture tests/reviewapp/data/four_pairs.bna

The output is the same on every run.
"""
import sys

HEAD = ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial Unicode MS;}"
        "{\\f1\\fmodern Courier New;}}\\pard\\plain\\f0\\fs20 \\f1\\fs20 ")


def escape(text):
    out = []
    for ch in text:
        cp = ord(ch)
        if ch == "\\":
            out.append("\\u92?")
        elif ch == "{":
            out.append("\\u123 ")
        elif ch == "}":
            out.append("\\u125 ")
        elif cp < 128:
            out.append(ch)
        elif cp > 0xFFFF:
            cp -= 0x10000
            out.append("\\u%d?\\u%d?" % (0xD800 + (cp >> 10), 0xDC00 + (cp & 0x3FF)))
        else:
            out.append("\\u%d?" % cp)
    return "".join(out)


def rtf_line(leader, type_code, header, fields):
    """leader: 24 characters; type_code: leader/06 ("z" authority);
    header: the rest of the fixed-field line; fields: (tag, value) for
    control fields, (tag, indicators, [(code, text), ...]) for data fields."""
    parts = [HEAD, "LDR \\f0 ", escape(leader),
             "\\par Type:     ", type_code, "  ", escape(header), "\\f0"]
    for field in fields:
        if len(field) == 2:
            tag, value = field
            parts.append("\\par  \\f1 %s \\f0 %s" % (tag, escape(value)))
        else:
            tag, ind, subfields = field
            data = "".join("\\u8225?%s %s" % (code, escape(text)) for code, text in subfields)
            parts.append("\\par  \\f1 %s:%s: \\f0 %s" % (tag, ind, data))
    parts.append("\\par }")
    return "".join(parts)


# --- Authority records -------------------------------------------------------

AUTHORITIES = [
    ("n  79021234 ", "Dvořák, Antonín,", "1841-1904", "Prague (Czech Republic)", "Composers"),
    ("n  80036674 ", "Lorca, Federico García,", "1898-1936", "Granada (Spain)", "Poets"),
    ("n  50034328 ", "Müller, Wilhelm,", "1794-1827", "Dessau (Germany)", "Poets"),
    ("n  79063845 ", "Ibsen, Henrik,", "1828-1906", "Skien (Norway)", "Dramatists"),
    ("n  82128376 ", "Agnon, Shmuel Yosef,", "1887-1970", "Buchach (Ukraine)", "Novelists"),
    ("n  80126356 ", "Kawabata, Yasunari,", "1899-1972", "Osaka (Japan)", "Novelists"),
    ("n  79139459 ", "Brontë, Charlotte,", "1816-1855", "Thornton (England)", "Novelists"),
    ("n  79148397 ", "Łukasiewicz, Jan,", "1878-1956", "Lwów (Ukraine)", "Logicians"),
]

NONLATIN = {
    "Agnon, Shmuel Yosef,": "עגנון, שמואל יוסף",
    "Kawabata, Yasunari,": "川端康成",
}


def authority_pair(number, lccn, name, dates, place, occupation):
    control = lccn.strip()
    birth, death = dates.split("-")
    before = [("001", control), ("003", "DLC"), ("005", "20120314070512.0"),
              ("008", "790312n| azannaabn          |a aaa      "),
              ("010", "  ", [("a", lccn)]),
              ("040", "  ", [("a", "DLC"), ("b", "eng"), ("c", "DLC"), ("d", "DLC")]),
              ("100", "1 ", [("a", name), ("d", dates)]),
              ("670", "  ", [("a", "His Works, %s" % birth)])]
    after = list(before[:5])
    after.append(("040", "  ", [("a", "DLC"), ("b", "eng"), ("e", "rda"), ("c", "DLC"), ("d", "DLC")]))
    after.append(("046", "  ", [("f", birth), ("g", death), ("2", "edtf")]))
    after.append(("100", "1 ", [("a", name), ("d", dates)]))
    after.append(("370", "  ", [("a", place)]))
    after.append(("374", "  ", [("a", occupation), ("2", "lcsh")]))
    if name in NONLATIN:
        after.append(("400", "1 ", [("a", NONLATIN[name] + ","), ("d", dates)]))
    after.append(("670", "  ", [("a", "His Works, %s" % birth)]))
    leader = "00000cz  a2200000n  4500"
    header = "Upd status: a  Enc lvl: n  Source: c  Rules: c" 
    after_header = "Upd status: a  Enc lvl: n  Source: c  Rules: z"
    return (rtf_line(leader, "z", header, before), rtf_line(leader, "z", after_header, after))


# --- Bibliographic records ---------------------------------------------------

BOOKS = [
    ("  2004012345", "Smetana, Bedřich,", "Má vlast :", "cyklus symfonických básní /", "Praha :", "Editio Supraphon,", "1980.", "1 score (231 p.) :", "ill. ;", None),
    ("  2009345678", "García Márquez, Gabriel,", "Cien años de soledad /", None, "[S.l.] :", "Sudamericana,", "1967.", "471 p. ;", None, None),
    ("  2011567890", "Agnon, Shmuel Yosef,", "Sipur pashut /", None, "Yerushalayim :", "Schocken,", "1935.", "254 p. ;", None, ("245", "סיפור פשוט /")),
    ("  2015123456", "Murakami, Haruki,", "Noruwei no mori /", None, "Tōkyō :", "Kōdansha,", "1987.", "2 v. ;", None, ("245", "ノルウェイの森 /")),
    ("  2002398765", "Lagerlöf, Selma,", "Nils Holgerssons underbara resa genom Sverige /", None, "Stockholm :", "Bonnier,", "1906.", "xi, 312 p. :", "ill., maps ;", None),
    ("  2018054321", "Zhang, Ailing,", "Qing cheng zhi lian /", None, "Taibei Shi :", "Huang guan,", "1991.", "180 p. ;", None, ("245", "傾城之戀 /")),
    ("  2007011223", "Žižek, Slavoj,", "Das Unbehagen im Subjekt /", None, "Wien :", "Passagen,", "1998.", "237 p. ;", None, None),
    ("  2013087766", "Ørsted, Hans Christian,", "Aanden i naturen /", None, "Kjøbenhavn :", "Høst,", "1850.", "2 v. in 1 ;", None, None),
]


def rda_extent(extent):
    return (extent.replace(" p.", " pages").replace("2 v.", "2 volumes")
            .replace("1 score (231 pages)", "1 score (231 pages)"))


def book_pair(number, lccn, author, title, remainder, place, publisher, date, extent, other, nonlatin):
    control = "%09d" % (number * 7919 + 104729)
    title_sub = [("a", title)] + ([("b", remainder)] if remainder else []) + [("c", "%s." % author.rstrip(","))]
    before = [("001", control), ("003", "DLC"), ("005", "20190102083015.0"),
              ("008", "190102s%s    xx            000 1 und d" % date.strip(".")),
              ("010", "  ", [("a", lccn)]),
              ("040", "  ", [("a", "DLC"), ("c", "DLC")]),
              ("100", "1 ", [("a", author), ("d", "1900-")]),
              ("245", "10", title_sub),
              ("260", "  ", [("a", place), ("b", publisher), ("c", date)]),
              ("300", "  ", [("a", extent)] + ([("b", other)] if other else []) + [("c", "21 cm.")])]
    if nonlatin:
        before.append(("880", "10", [("6", "245-01"), ("a", nonlatin[1])]))
    after = list(before[:5])
    after.append(("040", "  ", [("a", "DLC"), ("b", "eng"), ("e", "rda"), ("c", "DLC")]))
    after.append(("100", "1 ", [("a", author), ("d", "1900-"), ("e", "author.")]))
    after.append(("245", "10", title_sub))
    rda_place = "[Place of publication not identified] :" if place == "[S.l.] :" else place
    after.append(("264", " 1", [("a", rda_place), ("b", publisher), ("c", date)]))
    rda_other = other.replace("ill.", "illustrations") if other else None
    after.append(("300", "  ", [("a", rda_extent(extent))] + ([("b", rda_other)] if rda_other else [])
                  + [("c", "21 cm.")]))
    after.append(("336", "  ", [("a", "text"), ("b", "txt"), ("2", "rdacontent")]))
    after.append(("337", "  ", [("a", "unmediated"), ("b", "n"), ("2", "rdamedia")]))
    after.append(("338", "  ", [("a", "volume"), ("b", "nc"), ("2", "rdacarrier")]))
    if nonlatin:
        after.append(("880", "10", [("6", "245-01"), ("a", nonlatin[1])]))
    leader = "00000cam a2200000 a 4500"
    header_before = "ELvl:    Srce:    Audn:    Ctrl:    Lang: und  Desc: a"
    header_after = "ELvl:    Srce:    Audn:    Ctrl:    Lang: und  Desc: i"
    return (rtf_line(leader, "a", header_before, before), rtf_line(leader, "a", header_after, after))


def pairs(count):
    result = []
    for number in range(count):
        if number % 2 == 0:
            row = AUTHORITIES[(number // 2) % len(AUTHORITIES)]
            result.append(authority_pair(number, *row))
        else:
            row = BOOKS[(number // 2) % len(BOOKS)]
            result.append(book_pair(number, *row))
    return result


def write(path, count):
    with open(path, "w", encoding="ascii", newline="") as out:
        for before, after in pairs(count):
            out.write(before + "\r\n" + after + "\r\n")


def main(argv):
    if len(argv) == 2:
        write(argv[1], 40)
    elif len(argv) == 3 and argv[1] == "--fixture":
        write(argv[2], 4)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
