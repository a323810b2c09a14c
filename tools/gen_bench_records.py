#!/usr/bin/env python3
"""Writes a file of realistic UTF-8 MARC 21 bibliographic records in ISO 2709.

Deterministic: the same arguments give the same file, octet for octet. Each
record has 20 to 60 fields: control fields, standard numbers, a main entry,
title, edition, publication, description, notes, subjects, added entries and
linked 880 fields in other scripts, with diacritics both precomposed and as
combining marks. Subfield texts never begin or end with a blank, so a record
read and written back by a library that trims them comes back unchanged.

With --thesis-percent P, about P in a hundred records also carry a
dissertation note (502) written as running text; the other fields are the
same as without it.

Usage: gen_bench_records.py OUTPUT [--count N] [--seed S] [--thesis-percent P]
"""

import argparse
import random

DELIMITER = "\x1f"
FIELD_END = "\x1e"
RECORD_END = "\x1d"

SURNAMES = ["Smith", "Müller", "García Márquez", "Dvořák", "Łukasiewicz", "Ångström",
            "Nguyễn", "Østergård", "Çelik", "Kovačević", "Brontë", "Jiménez", "O'Brien",
            "Hašek", "Schrödinger", "Sienkiewicz", "Žižek", "Ibáñez", "Gödel", "Pérez"]
FORENAMES = ["Anna", "José", "François", "Zoë", "Søren", "Jiří", "Ľudovít", "Renée",
             "Mikołaj", "Ștefan", "Chloé", "Björn", "Inés", "Ramón", "Hélène", "Nikola"]
WORDS = ["history", "theory", "practice", "studies", "music", "opera", "language",
         "literature", "society", "economy", "politics", "science", "nature", "art",
         "architecture", "philosophy", "religion", "education", "culture", "war",
         "peace", "city", "river", "mountain", "island", "empire", "revolution",
         "café", "naïve", "résumé", "façade", "rôle", "über", "señor", "déjà vu",
         "coöperation", "Ægean", "ﬁnance", "Ἰλιάς", "Москва", "Kraków", "Málaga"]
PLACES = ["New York", "London", "Paris", "Berlin", "Kraków", "São Paulo", "México",
          "Zürich", "København", "Praha", "Tōkyō", "Reykjavík"]
PUBLISHERS = ["Penguin Books", "Éditions Gallimard", "Suhrkamp", "Oxford University Press",
              "Wydawnictwo Literackie", "Editorial Anagrama", "Gyldendal", "Iwanami Shoten"]
SUBJECTS = ["Music", "Opera", "Philosophy, Modern", "Economic history", "Art, Baroque",
            "Architecture, Gothic", "Women authors", "Civil rights", "Climatic changes",
            "Ethnology", "Folk songs", "Mathematics", "Physics", "Poetry"]
SUBDIVISIONS = ["History", "20th century", "Criticism and interpretation", "Bibliography",
                "Congresses", "Sources", "Biography", "Dictionaries"]
GEOGRAPHY = ["France", "Poland", "Japan", "Brazil", "Iceland", "Czech Republic", "Việt Nam"]
# Texts for the 880 fields, with the script identification of their $6.
OTHER_SCRIPTS = [
    ("(N", "Война и мир", "Толстой, Лев"),
    ("$1", "東京の歴史", "山田, 太郎"),
    ("(3", "ألف ليلة وليلة", "محمود, أحمد"),
    ("(2", "ספר הזהר", "כהן, משה"),
    ("(S", "Ἱστορίαι", "Ἡρόδοτος"),
]


# Dissertation notes as catalogues write them; a few the recast refuses.
THESIS_NOTES = [
    "Thesis (Ph. D.)--%s, %d.",
    "Thesis (M.A.)--%s, %d.",
    "Thesis (Ph. D.)--%s, June %d.",
    "Thesis (doctoral)--%s, %d.",
    "Thesis (M.S.)--%s.",
    "Dissertation (Dr. phil.)--%s, %d.",
    "Thesis (Ph. D.)--%s [%d]",
    "Originally presented as the author's thesis (Ph. D.)--%s, %d.",
    "Thesis (Ph. D.)--%s, 19uu.",
]
UNIVERSITIES = ["University of Michigan", "Harvard University", "Universität Wien",
                "Université de Montréal", "Uniwersytet Jagielloński", "Columbia University",
                "University of California, Berkeley", "Yale University"]


def thesis_note(rng, year):
    form = rng.choice(THESIS_NOTES)
    place = rng.choice(UNIVERSITIES)
    return form % ((place, year) if form.count("%") == 2 else (place,))


def with_thesis_note(fields, note):
    """The fields with a 502 placed in tag order."""
    at = next((i for i, (tag, _) in enumerate(fields) if tag > "502"), len(fields))
    return fields[:at] + [("502", "  " + subfields(("a", note)))] + fields[at:]


def combining(text, rng):
    """Writes some letters as a base letter and a combining mark."""
    marks = ["\u0301", "\u0300", "\u0308", "\u0302", "\u0327", "\u030c", "\u0303"]
    out = []
    for ch in text:
        out.append(ch)
        if ch in "aeiouy" and rng.random() < 0.04:
            out.append(rng.choice(marks))
    return "".join(out)


def words(rng, low, high):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))


def subfields(*pairs):
    return "".join(DELIMITER + code + text for code, text in pairs if text)


def name(rng):
    return "%s, %s" % (rng.choice(SURNAMES), rng.choice(FORENAMES))


def build_record(number, rng):
    fields = []
    links = []  # (tag of the linked field, occurrence, script, text)

    def add(tag, body):
        fields.append((tag, body))

    year = rng.randint(1850, 2023)
    add("001", "%09d" % (100000000 + number))
    add("003", "OCoLC")
    add("005", "%04d%02d%02d%02d%02d%02d.0" % (rng.randint(1995, 2024), rng.randint(1, 12),
                                               rng.randint(1, 28), rng.randint(0, 23),
                                               rng.randint(0, 59), rng.randint(0, 59)))
    lang = rng.choice(["eng", "fre", "ger", "pol", "spa", "jpn", "rus"])
    add("008", "%02d%02d%02ds%04d    %s           000 0 %s d" % (
        rng.randint(0, 99), rng.randint(1, 12), rng.randint(1, 28), year,
        rng.choice(["nyu", "enk", "fr ", "gw ", "pl ", "ja "]), lang))
    if rng.random() < 0.3:
        add("007", "ta")
    for _ in range(rng.randint(1, 3)):
        add("020", "  " + subfields(("a", "978%010d" % rng.randint(0, 9999999999)),
                                    ("q", rng.choice(["", "hardcover", "paperback"]))))
    add("035", "  " + subfields(("a", "(OCoLC)%d" % rng.randint(1000, 99999999))))
    add("040", "  " + subfields(("a", "DLC"), ("b", "eng"), ("e", "rda"), ("c", "DLC"),
                                ("d", rng.choice(["OCLCQ", "UKMGB", "DNLM"]))))
    add("041", "0 " + subfields(("a", lang), ("h", rng.choice(["eng", "fre", "ger"]))))
    add("050", "00" + subfields(("a", "%s%d" % (rng.choice(["PN", "ML", "QA", "HC", "DK"]),
                                               rng.randint(1, 9999))),
                                ("b", ".%s%d %d" % (rng.choice("ABCDEFGHKLMS"),
                                                    rng.randint(1, 99), year))))
    add("082", "04" + subfields(("a", "%d.%d" % (rng.randint(0, 999), rng.randint(0, 9999))),
                                ("2", "23")))
    linked = rng.random() < 0.6
    occurrence = 0
    main = combining(name(rng), rng)
    if linked:
        occurrence += 1
        script = rng.choice(OTHER_SCRIPTS)
        links.append(("100", occurrence, script[0], "1 " + subfields(
            ("6", "100-%02d/%s" % (occurrence, script[0])), ("a", script[2] + ","),
            ("e", "author."))))
        add("100", "1 " + subfields(("6", "880-%02d" % occurrence), ("a", main + ","),
                                    ("d", "%d-" % (year - rng.randint(20, 80))), ("e", "author.")))
    else:
        add("100", "1 " + subfields(("a", main + ","), ("d", "%d-%d" % (year - 60, year)),
                                    ("e", "author.")))
    title = combining(words(rng, 2, 8).capitalize(), rng)
    if linked:
        occurrence += 1
        script = rng.choice(OTHER_SCRIPTS)
        links.append(("245", occurrence, script[0], "10" + subfields(
            ("6", "245-%02d/%s" % (occurrence, script[0])), ("a", script[1] + " /"),
            ("c", script[2] + ".")), ))
        add("245", "10" + subfields(("6", "880-%02d" % occurrence), ("a", title + " :"),
                                    ("b", words(rng, 2, 6) + " /"), ("c", main + ".")))
    else:
        add("245", "10" + subfields(("a", title + " :"), ("b", words(rng, 2, 6) + " /"),
                                    ("c", "by " + main + ".")))
    if rng.random() < 0.5:
        add("246", "3 " + subfields(("a", words(rng, 2, 5).capitalize())))
    if rng.random() < 0.4:
        add("250", "  " + subfields(("a", "%d. Aufl." % rng.randint(2, 9))))
    add("264", " 1" + subfields(("a", rng.choice(PLACES) + " :"),
                                ("b", rng.choice(PUBLISHERS) + ","), ("c", "%d." % year)))
    add("300", "  " + subfields(("a", "%d pages :" % rng.randint(48, 980)),
                                ("b", "illustrations ;"), ("c", "%d cm" % rng.randint(18, 32))))
    add("336", "  " + subfields(("a", "text"), ("b", "txt"), ("2", "rdacontent")))
    add("337", "  " + subfields(("a", "unmediated"), ("b", "n"), ("2", "rdamedia")))
    add("338", "  " + subfields(("a", "volume"), ("b", "nc"), ("2", "rdacarrier")))
    if rng.random() < 0.4:
        add("490", "1 " + subfields(("a", combining(words(rng, 2, 4).capitalize(), rng) + " ;"),
                                    ("v", "v. %d" % rng.randint(1, 120))))
    for _ in range(rng.randint(1, 5)):
        add("500", "  " + subfields(("a", combining(words(rng, 4, 18).capitalize(), rng) + ".")))
    if rng.random() < 0.5:
        add("504", "  " + subfields(("a", "Includes bibliographical references (pages %d-%d) "
                                          "and index." % (rng.randint(100, 300),
                                                          rng.randint(301, 500)))))
    if rng.random() < 0.4:
        contents = " -- ".join(words(rng, 1, 4).capitalize() for _ in range(rng.randint(3, 12)))
        add("505", "0 " + subfields(("a", contents + ".")))
    if rng.random() < 0.5:
        add("520", "  " + subfields(("a", combining(words(rng, 20, 60).capitalize(), rng) + ".")))
    for _ in range(rng.randint(2, 8)):
        tag = rng.choice(["600", "610", "650", "650", "651", "655"])
        if tag == "600":
            body = "10" + subfields(("a", name(rng) + ","), ("d", "%d-%d." % (year - 90, year - 20)),
                                    ("x", rng.choice(SUBDIVISIONS) + "."))
        elif tag == "651":
            body = " 0" + subfields(("a", rng.choice(GEOGRAPHY)),
                                    ("x", rng.choice(SUBDIVISIONS)),
                                    ("y", "%d-%d." % (year - 50, year)))
        elif tag == "655":
            body = " 7" + subfields(("a", rng.choice(["Novels", "Essays", "Biographies"]) + "."),
                                    ("2", "lcgft"))
        else:
            body = " 0" + subfields(("a", rng.choice(SUBJECTS)), ("z", rng.choice(GEOGRAPHY)),
                                    ("x", rng.choice(SUBDIVISIONS) + "."))
        add(tag, body)
    for _ in range(rng.randint(0, 12)):
        add("700", "1 " + subfields(("a", combining(name(rng), rng) + ","),
                                    ("e", rng.choice(["editor.", "translator.", "illustrator."]))))
    if rng.random() < 0.3:
        add("710", "2 " + subfields(("a", rng.choice(PUBLISHERS) + ","), ("e", "publisher.")))
    if rng.random() < 0.4:
        add("830", " 0" + subfields(("a", words(rng, 2, 4).capitalize() + " ;"),
                                    ("v", "v. %d." % rng.randint(1, 120))))
    for tag, occ, script, body in links:
        add("880", body)
    if rng.random() < 0.3:
        add("856", "41" + subfields(("u", "https://example.org/record/%d" % number),
                                    ("z", "Table of contents")))
    while len(fields) < 20:
        add("500", "  " + subfields(("a", words(rng, 4, 12).capitalize() + ".")))
    return fields[:60]


def iso2709(fields):
    directory = []
    data = []
    offset = 0
    for tag, body in fields:
        octets = (body + FIELD_END).encode("utf-8")
        directory.append("%s%04d%05d" % (tag, len(octets), offset))
        data.append(octets)
        offset += len(octets)
    directory_octets = ("".join(directory) + FIELD_END).encode("ascii")
    base = 24 + len(directory_octets)
    length = base + offset + 1
    leader = "%05dnam a22%05d a 4500" % (length, base)
    return leader.encode("ascii") + directory_octets + b"".join(data) + RECORD_END.encode("ascii")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=2709)
    parser.add_argument("--thesis-percent", type=float, default=0.0)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    # Its own stream, so the other fields do not change with the option.
    thesis_rng = random.Random(args.seed + 502)
    total = 0
    with open(args.output, "wb") as out:
        for number in range(args.count):
            fields = build_record(number, rng)
            if args.thesis_percent > 0 and thesis_rng.random() * 100 < args.thesis_percent:
                fields = with_thesis_note(fields, thesis_note(thesis_rng,
                                                              thesis_rng.randint(1900, 2023)))
            record = iso2709(fields)
            total += len(record)
            out.write(record)
    print("%d records, %d octets" % (args.count, total))


if __name__ == "__main__":
    main()
