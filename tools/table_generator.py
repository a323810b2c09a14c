"""What the table generators under tools/ share: the checks they collect, the
notation of code points and keys, C++ string literals, and the writing of the
output files (or, with --check, their comparison with a fresh run).

A generator collects every failed check with check(), then calls
stop_on_failures() before it builds its output, and hands the output to
write_or_check(); nothing is written when a check failed.
"""

import os
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def u(c):
    return "U+%04X" % c


def key(c):
    """The UTF-8 octets of code point c read as one big-endian number."""
    return int.from_bytes(chr(c).encode("utf-8", "surrogatepass"), "big")


HEX_DIGITS = "0123456789abcdefABCDEF"


def cpp_text(text):
    """A C++ string literal of the UTF-8 octets of `text`. A hexadecimal escape
    is never followed by a hexadecimal digit inside one literal, which would
    read as part of the escape: the literal is split there instead."""
    out = []
    escaped = False
    for octet in text.encode("utf-8", "surrogatepass"):
        ch = chr(octet)
        if 0x20 <= octet < 0x7F and ch not in "\"\\":
            if escaped and ch in HEX_DIGITS:
                out.append('" "')
            out.append(ch)
            escaped = False
        else:
            out.append("\\x%02X" % octet)
            escaped = True
    return '"' + "".join(out) + '"'


def check_mode(usage):
    """True for --check, false without arguments; anything else stops with `usage`."""
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit(usage)
    return sys.argv[1:] == ["--check"]


def stop_on_failures():
    if failures:
        for message in failures:
            print("error: " + message, file=sys.stderr)
        sys.exit(1)


def write_or_check(outputs, out_dir, script, checking):
    """Writes each file of `outputs` (name: list of lines) into `out_dir`, or,
    when checking, fails unless every committed file equals a fresh run."""
    stale = []
    for name, lines in outputs.items():
        path = os.path.join(out_dir, name)
        text = "\n".join(lines).rstrip("\n") + "\n"
        if checking:
            try:
                with open(path, encoding="utf-8") as f:
                    current = f.read()
            except OSError:
                current = None
            if current != text:
                stale.append(name)
        else:
            os.makedirs(out_dir, exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if stale:
        print("error: out of date, rerun %s: %s" % (script, ", ".join(stale)), file=sys.stderr)
        sys.exit(1)
