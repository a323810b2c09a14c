#!/usr/bin/env python3
"""Fails when a program leaves a public member of the two classes uncalled.

    check_public_members.py INCLUDE_DIR OBJECT

INCLUDE_DIR holds tallyglass/ (an installed prefix's include folder); OBJECT
is the program compiled without optimization, so that every member it calls
stands in its symbol table: undefined when the library defines it, defined
(weak) when the header does. The members are those the installed headers
declare public in marc::Utf8MarcRecordClass and marc::Utf8CharClass, read
from clang's syntax tree of the headers (clang++, or $CLANGXX) with their
mangled names, which GCC and clang share. Deleted members are left out; a public member of a kind
this script does not know (a data member) fails it.
"""

import json
import os
import subprocess
import sys
import tempfile

CLASSES = {
    "Utf8MarcRecordClass": "tallyglass/recordstore/Utf8MarcRecordClass.h",
    "Utf8CharClass": "tallyglass/charobject/Utf8CharClass.h",
}
CALLABLE = {"CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl"}
# Declared public but not called: types.
TYPES = {"EnumDecl", "CXXRecordDecl", "TypedefDecl", "TypeAliasDecl", "StaticAssertDecl"}


def syntax_tree(include_dir, header, class_name):
    """The top-level declarations whose names hold marc::CLASS, as clang dumps them."""
    with tempfile.NamedTemporaryFile("w", suffix=".cpp") as source:
        source.write(f"#include <{header}>\n")
        source.flush()
        dump = subprocess.run(
            [os.environ.get("CLANGXX", "clang++"), "-std=c++20", "-fsyntax-only", "-I", include_dir,
             "-Xclang", "-ast-dump=json", "-Xclang", f"-ast-dump-filter=marc::{class_name}", source.name],
            check=True, capture_output=True, text=True).stdout
    # One JSON object per declaration, each after a line naming it.
    decoder = json.JSONDecoder()
    at = dump.find("{")
    while at != -1:
        node, end = decoder.raw_decode(dump, at)
        yield node
        at = dump.find("{", end)


def public_members(include_dir, class_name, header):
    """(name, mangled names) of each public member of the class."""
    for node in syntax_tree(include_dir, header, class_name):
        if node.get("kind") != "CXXRecordDecl" or node.get("name") != class_name or "inner" not in node:
            continue
        access = "public" if node.get("tagUsed") == "struct" else "private"
        members = []
        for child in node["inner"]:
            kind = child["kind"]
            if kind == "AccessSpecDecl":
                access = child["access"]
            elif access != "public" or child.get("isImplicit") or child.get("explicitlyDeleted"):
                continue
            elif kind in CALLABLE:
                variants = {child["mangledName"]}
                # A constructor or destructor may stand as its base-object variant.
                if kind != "CXXMethodDecl":
                    variants |= {child["mangledName"].replace(f"{c}1E", f"{c}2E") for c in "CD"}
                members.append((child["name"], variants))
            elif kind not in TYPES:
                sys.exit(f"check_public_members: public {kind} {child.get('name')} of {class_name}: "
                         "a kind of member this check does not know")
        return members
    sys.exit(f"check_public_members: no definition of marc::{class_name} in {header}")


def symbols(object_file):
    listing = subprocess.run(["nm", "-P", object_file], check=True, capture_output=True, text=True).stdout
    return {line.split()[0] for line in listing.splitlines() if line.strip()}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    include_dir, object_file = sys.argv[1:]
    present = symbols(object_file)
    missing = []
    counts = []
    for class_name, header in CLASSES.items():
        members = public_members(include_dir, class_name, header)
        counts.append(f"{len(members)} of {class_name}")
        for name, variants in members:
            if not variants & present:
                missing.append(f"{class_name}::{name}")
    program = os.path.basename(object_file)
    if missing:
        print(f"check_public_members: {program} does not call these public members:", file=sys.stderr)
        for name in missing:
            print(f"  {name}", file=sys.stderr)
        sys.exit(1)
    print(f"check_public_members: {program} calls every public member ({', '.join(counts)})")


if __name__ == "__main__":
    main()
