#!/usr/bin/python3
"""Writes a large catalogue-like UTF-8 text with precomposed letters (NFC).

Deterministic: the same arguments give the same file, octet for octet. One
heading or note per line: names, titles and subjects in Latin scripts with
their diacritics precomposed (Latin-1, Latin Extended-A and -B, Latin Extended
Additional as romanized Arabic, Sanskrit and Vietnamese use them), with some
Greek, Cyrillic, Hebrew and CJK, dates, punctuation and typographic dashes and
quotation marks.

Usage: gen_catalogue_text.py OUTPUT [--megabytes N] [--seed S]
"""

import argparse
import random
import unicodedata

NAMES = ["Dvořák, Antonín", "Janáček, Leoš", "Müller-Lüdenscheidt, Jürgen", "Łukasiewicz, Jan",
         "Ångström, Anders Jonas", "Nguyễn Du", "Trần Hưng Đạo", "Østergård, Søren",
         "Çelik, Ayşe", "Kovačević, Dušan", "Brontë, Charlotte", "Ibáñez, Vicente Blasco",
         "Gödel, Kurt", "Pérez Galdós, Benito", "Ṭabarī", "Ibn Ḥazm, ʻAlī ibn Aḥmad",
         "Kālidāsa", "Śaṅkarācārya", "Ḥāfiẓ", "Žižek, Slavoj", "Sienkiewicz, Henryk",
         "Ștefănescu, Ioan", "Ğazali", "Ǧubrān, Ḫalīl", "Ó Súilleabháin, Eoghan Rua",
         "Þórðarson, Þórbergur", "Strauß, Richard", "Göncz, Árpád", "Wałęsa, Lech"]
TITLES = ["Symfonie č. 9, e moll", "Z nového světa", "Příběhy z dějin", "Œuvres complètes",
          "Études et mélanges", "À la recherche du temps perdu", "Über die Grundlagen",
          "Słownik języka polskiego", "Truyện Kiều", "Tārīkh al-rusul wa-al-mulūk",
          "Meghadūta", "Dīwān", "Ǧāmiʻ al-bayān", "Ṭawq al-ḥamāma", "Ísafold", "Ὀδύσσεια",
          "Ἰλιάς", "Война и мир", "Преступление и наказание", "Мёртвые души", "ספר הזהר",
          "שירים עבריים", "東京大学出版会", "源氏物語", "紅樓夢", "Dějiny české literatury",
          "Gramática de la lengua española", "Naïve art — a survey", "Façades of Lisboa"]
SUBJECTS = ["Music — History and criticism", "Literature, Medieval", "Philosophy, Islamic",
            "Vietnamese poetry", "Sanskrit drama", "Arabic language — Grammar",
            "Czech Republic — History", "Poland — Politics and government", "Ethnology",
            "Folk songs, Icelandic", "Greek literature", "Russian fiction", "Hebrew poetry"]
PLACES = ["Praha", "Kraków", "København", "Zürich", "São Paulo", "Hà Nội", "Bayrūt",
          "Reykjavík", "Москва", "Αθήνα", "ירושלים", "東京", "México", "Málaga"]
PUBLISHERS = ["Éditions Gallimard", "Nakladatelství Academia", "Wydawnictwo Literackie",
              "Dār al-Maʻārif", "Nhà xuất bản Văn học", "Suhrkamp", "Издательство «Наука»"]


def line(rng):
    kind = rng.random()
    year = rng.randint(1500, 2024)
    if kind < 0.35:
        return "%s, %d-%d. %s / %s. — %s : %s, %d." % (
            rng.choice(NAMES), year - 60, year, rng.choice(TITLES), rng.choice(NAMES),
            rng.choice(PLACES), rng.choice(PUBLISHERS), year)
    if kind < 0.6:
        return "“%s” — %s ; %s." % (rng.choice(TITLES), rng.choice(SUBJECTS), rng.choice(PLACES))
    if kind < 0.8:
        return "%s — %s — %d–%d" % (rng.choice(SUBJECTS), rng.choice(PLACES), year, year + 25)
    return "Includes bibliographical references (p. %d–%d) and index … %s ‘%s’." % (
        rng.randint(100, 300), rng.randint(301, 500), rng.choice(NAMES), rng.choice(TITLES))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--megabytes", type=int, default=16)
    parser.add_argument("--seed", type=int, default=2709)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    limit = args.megabytes * 1000000
    written = 0
    with open(args.output, "wb") as out:
        while written < limit:
            octets = (unicodedata.normalize("NFC", line(rng)) + "\n").encode("utf-8")
            out.write(octets)
            written += len(octets)
    print("%d octets" % written)


if __name__ == "__main__":
    main()
