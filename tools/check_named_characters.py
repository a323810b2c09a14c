#!/usr/bin/env python3
"""Checks the named-character table against the MARC 21 code tables.

Usage: check_named_characters.py MARC8-CODETABLES.XML [named_characters.cpp]

Every row with both a UTF-8 and a MARC-8 form must be a mapping of the code
tables: a single octet of ASCII or of the extended Latin set (ANSEL), or an
escape sequence ESC F c ESC s whose F names the Greek symbol, subscript or
superscript set holding c. The code tables' alternative mappings count too
(the ligature and double tilde halves of the extended Latin set map to U+FE20
to U+FE23 there). Exits 1 on any mismatch.
"""
import codecs
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROW = re.compile(r'^\s*\{NamedChar::k(\w+), "(\w+)", 0x([0-9A-F]+), (.*), (true|false)\},')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def octets(field):
    pieces = LITERAL.findall(field)
    return b''.join(codecs.decode(p, 'unicode_escape').encode('latin-1') for p in pieces)


def split_fields(text):
    fields, depth, current, in_string, escaped = [], 0, '', False, False
    for ch in text:
        if in_string:
            current += ch
            if escaped:
                escaped = False
            elif ch == '\\':
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
            current += ch
        elif ch == ',':
            fields.append(current)
            current = ''
        else:
            current += ch
    fields.append(current)
    return fields


def load_code_tables(path):
    sets = {}
    for charset in ET.parse(path).getroot().iter('characterSet'):
        table = sets.setdefault(int(charset.get('ISOcode'), 16), {})
        for code in charset.iter('code'):
            marc = int(code.findtext('marc').strip(), 16)
            for tag in ('ucs', 'alt'):
                value = (code.findtext(tag) or '').strip()
                if value:
                    table.setdefault(marc, set()).add(int(value, 16))
    return sets


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sets = load_code_tables(sys.argv[1])
    source = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else
                          pathlib.Path(__file__).parent.parent / 'src/charobject/named_characters.cpp')
    rows = [m for m in map(ROW.match, source.read_text().splitlines()) if m]
    checked = bad = 0
    for m in rows:
        name, code_point = m.group(2), int(m.group(3), 16)
        utf8, marc8, _, _ = (octets(f) for f in split_fields(m.group(4)))
        if utf8.decode('utf-8') != chr(code_point):
            print(f'{name}: UTF-8 {utf8.hex()} is not U+{code_point:04X}')
            bad += 1
        if not marc8:
            continue
        if len(marc8) == 1:
            table, octet = sets[0x42] if marc8[0] < 0x80 else sets[0x45], marc8[0]
        elif len(marc8) == 5 and marc8[0] == 0x1B and marc8[3:] == b'\x1bs':
            table, octet = sets.get(marc8[1], {}), marc8[2]
        else:
            print(f'{name}: MARC-8 {marc8.hex()} has no known shape')
            bad += 1
            continue
        checked += 1
        if code_point not in table.get(octet, set()):
            print(f'{name}: MARC-8 {marc8.hex()} does not map to U+{code_point:04X}')
            bad += 1
    print(f'{len(rows)} rows, {checked} MARC-8 forms checked, {bad} mismatches')
    if len(rows) != 116:
        print('expected 116 rows')
        bad += 1
    sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
