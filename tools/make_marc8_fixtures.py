#!/usr/bin/python3
"""Writes the MARC-8 record fixtures of the character-set conversion tests.

The records are Library of Congress samples that Debian's idzebra-2.0-examples
ships as MARCXML (collection-opera-43.xml.gz, collection-namemrc.xml.gz),
read with yaz-marcdump. The LC samples hold no 880 fields, so four of them
get linked 880 fields in another script added here (Greek, Cyrillic, Hebrew
and Arabic, Chinese, Japanese and Korean), with the 066 field that lists the
sets. Every record is then converted to MARC-8 by yaz:

  yaz-marcdump -f UTF-8 -t MARC-8 -l 9=32 -i marc -o marc

Output, committed: tests/convert/data/lc_marc8_records.mrc. Deterministic: a
rerun with the same yaz gives the same file.

Usage: make_marc8_fixtures.py
"""

import gzip
import os
import subprocess
import tempfile
import unicodedata

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = "/usr/share/doc/idzebra-2.0/examples/marcxml"
OUT_PATH = os.path.join(REPO, "tests", "convert", "data", "lc_marc8_records.mrc")

D = "\x1f"


def nfd(text):
    return unicodedata.normalize("NFD", text)


def nfc(text):
    return unicodedata.normalize("NFC", text)


def read_collection(name):
    """The records of an LC sample collection as (leader, [(tag, body)]), in UTF-8."""
    with gzip.open(os.path.join(SAMPLES, name), "rb") as f:
        xml = f.read()
    with tempfile.NamedTemporaryFile(suffix=".xml") as tmp:
        tmp.write(xml)
        tmp.flush()
        data = subprocess.run(["yaz-marcdump", "-i", "marcxml", "-o", "marc", tmp.name],
                              check=True, capture_output=True).stdout
    records = []
    for raw in data.split(b"\x1d")[:-1]:
        base = int(raw[12:17])
        directory = raw[24:base - 1]
        fields = []
        for i in range(0, len(directory), 12):
            tag = directory[i:i + 3].decode()
            length = int(directory[i + 3:i + 7])
            start = int(directory[i + 7:i + 12])
            fields.append((tag, raw[base + start:base + start + length - 1].decode("utf-8")))
        records.append((raw[:24].decode(), fields))
    return records


def build(leader, fields):
    data = b""
    directory = b""
    for tag, body in fields:
        octets = body.encode("utf-8") + b"\x1e"
        directory += tag.encode() + b"%04d%05d" % (len(octets), len(data))
        data += octets
    base = 24 + len(directory) + 1
    record = leader.encode() + directory + b"\x1e" + data + b"\x1d"
    return b"%05d" % len(record) + record[5:12] + b"%05d" % base + record[17:]


def with_880(record, sets, links, parallels):
    """Adds the 066 field, the $6 links of the Latin fields and the 880 fields."""
    leader, fields = record
    out = []
    for tag, body in fields:
        if tag in links:
            body = body[:2] + D + "6880-" + links[tag] + body[2:]
        out.append((tag, body))
        if tag == "040":
            out.append(("066", "  " + "".join(D + "c" + s for s in sets)))
    out += [("880", body) for body in parallels]
    return leader, out


def greek(record):
    # Sophocles: polytonic Greek, whose accents and breathings Basic Greek
    # writes as combining marks.
    return with_880(record, ["(S"], {"100": "01", "245": "02"}, [
        "0 " + D + "6100-01/(S" + D + "a" + nfd("Σοφοκλῆς."),
        "10" + D + "6245-02/(S" + D + "a" + nfd("Ἠλέκτρα /") + D + "c" + nfd("Σοφοκλῆς ; μετάφραση Γιάννης Ρίτσος."),
    ])


def cyrillic(record):
    # Gluck's aria in Russian; Ukrainian names need the extended set.
    return with_880(record, ["(N", "(Q"], {"245": "01", "260": "02", "700": "03"}, [
        "10" + D + "6245-01/(N" + D + "a" + nfc("Ария Орфея") + D + "h[звукозапись] :" + D + "b"
        + nfc("из 3 акта оп. Орфей / муз. Х. Глюка."),
        "  " + D + "6260-02/(N" + D + "a[Москва] :" + D + "b"
        + nfc("Апрелевский завод памяти 1905 г.,") + D + "c[ок. 1940]",
        "1 " + D + "6700-03/(N" + D + "a" + nfc("Козловський, Іван Семенович,") + D + "d1900-1993.",
        "  " + D + "6500-00/(N" + D + "a" + nfc("Ёлка, ґанок, їжак, єнот, Ђорђе, Љубљана, ѣ."),
    ])


def hebrew_arabic(record):
    # A right-to-left title, imprint and notes; pointed Hebrew, Arabic with
    # short vowels and Persian letters of the extended set.
    return with_880(record, ["(2", "(3", "(4"], {"245": "01", "260": "02", "546": "03"}, [
        "00" + D + "6245-01/(2/r" + D + "a" + nfc("אוסף נמירובסקי /") + D + "c"
        + nfc("עריכה: מריה אליס מיליה."),
        "  " + D + "6260-02/(2/r" + D + "a" + nfc("סאו פאולו :") + D + "b"
        + nfc("מוזיאון לאמנות מודרנית,") + D + "c2003.",
        "  " + D + "6546-03/(3/r" + D + "a" + nfc("البرتغالية والانجليزية."),
        "  " + D + "6500-00/(2/r" + D + "a" + nfc("סֵפֶר הַזֹּהַר"),
        "  " + D + "6500-00/(3/r" + D + "a" + nfc("كِتَاب پژوهش، ١٩٩٠؛ گزارش"),
    ])


def east_asian(record):
    # Chinese, Japanese (kanji and kana) and Korean (Hangul) in the EACC set;
    # romanizations with two marks on one letter, decomposed, which is how
    # yaz takes them.
    leader, fields = record
    fields = fields + [("546", "  " + D + "a" + nfd("Pinyin: lǘ, nǚ. Tiếng Việt."))]
    return with_880((leader, fields), ["$1"], {"245": "01", "260": "02"}, [
        "00" + D + "6245-01/$1" + D + "a東京の歴史 /" + D + "c山田太郎著.",
        "  " + D + "6260-02/$1" + D + "a東京 :" + D + "b岩波書店," + D + "c1990.",
        "  " + D + "6500-00/$1" + D + "a한국어 번역. 中華人民共和國。カタカナ（全）",
    ])


def main():
    opera = read_collection("collection-opera-43.xml.gz")
    names = read_collection("collection-namemrc.xml.gz")
    records = [
        opera[6],                 # German and Hungarian diacritics
        greek(opera[13]),         # French diacritics, Greek 880 fields
        cyrillic(opera[22]),      # romanized Russian with ligature halves, Cyrillic 880 fields
        hebrew_arabic(opera[26]),  # Portuguese diacritics, Hebrew and Arabic 880 fields
        east_asian(opera[28]),    # CJK 880 fields
        names[2],                 # macrons, prime, a letter MARC-8 lacks (h with stroke)
        names[16],                # umlaut, macron, dot below
    ]
    # yaz writes MARC-8 from decomposed letters only: the Latin fields are
    # decomposed first (the 880 fields are written in the form each script
    # needs above).
    records = [(leader, [(tag, body if tag == "880" else nfd(body)) for tag, body in fields])
               for leader, fields in records]
    utf8 = b"".join(build(leader, fields) for leader, fields in records)
    marc8 = subprocess.run(
        ["yaz-marcdump", "-f", "UTF-8", "-t", "MARC-8", "-l", "9=32", "-i", "marc", "-o", "marc",
         "/dev/stdin"], input=utf8, check=True, capture_output=True).stdout
    if marc8.count(b"\x1d") != len(records):
        raise SystemExit("yaz-marcdump gave %d records" % marc8.count(b"\x1d"))
    with open(OUT_PATH, "wb") as f:
        f.write(marc8)


if __name__ == "__main__":
    main()
