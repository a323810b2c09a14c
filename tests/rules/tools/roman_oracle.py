#!/usr/bin/python3
"""Writes every value 1 to 3999 and its Roman numeral as python3-roman gives it.

Each line: the value, a blank, the numeral. Exits 3 when the module is absent.
"""
import sys

try:
    import roman
except ImportError:
    sys.exit(3)

for value in range(1, 4000):
    numeral = roman.toRoman(value)
    assert roman.fromRoman(numeral) == value
    print(value, numeral)
