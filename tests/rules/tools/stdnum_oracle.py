#!/usr/bin/python3
"""Answers for standard numbers, one line in, one line out, from python3-stdnum.

Each input line is a number as written (hyphens allowed). Each output line
holds five fields separated by a tab: whether the number is a valid ISBN-10,
a valid ISBN-13, a valid ISSN and a valid ten-character ISMN (1 or 0), and its
ISBN-10 when it is a valid 978 ISBN-13 ("-" otherwise). Exits 3 when the module is absent.
"""
import sys

try:
    from stdnum import isbn, ismn, issn
except ImportError:
    sys.exit(3)


def valid_isbn(number, length):
    try:
        return len(isbn.compact(number)) == length and isbn.is_valid(number)
    except Exception:
        return False


for line in sys.stdin:
    number = line.rstrip("\n")
    ten = "-"
    if valid_isbn(number, 13) and isbn.compact(number).startswith("978"):
        ten = isbn.to_isbn10(isbn.compact(number))
    ten_ismn = number.upper().startswith("M") and ismn.is_valid(number)
    print("%d\t%d\t%d\t%d\t%s" % (valid_isbn(number, 10), valid_isbn(number, 13),
                                  issn.is_valid(number), ten_ismn, ten))
