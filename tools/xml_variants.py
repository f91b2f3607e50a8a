#!/usr/bin/env python3
"""Broken variants of real XML files, to see what the reader makes of damage.

    xml_variants.py OUT_DIR FILE...   (or the names one a line on stdin)

Writes about 35 variants of each file into OUT_DIR and their names on stdout, ready
for "xml_check compare -v". Each name says how it was damaged: cut short, a flipped
bit, a quote or a '>' dropped, "--" in a comment or a damaged "-->", a NUL byte, a
blank after '<' or '</', the blank between two attributes dropped, the declaration
damaged or declaring UTF-16, "]]>" in a text. The same files and seed give the same
variants.
"""
import os
import random
import sys

SEED = 53


def positions(data, byte):
    return [i for i, c in enumerate(data) if c == byte]


def variants(data, rng):
    size = len(data)
    out = []
    for _ in range(6):
        out.append(("cut", data[: rng.randrange(1, size)]))
    for _ in range(6):
        at = rng.randrange(size)
        out.append(("flip", data[:at] + bytes([data[at] ^ (1 << rng.randrange(8))]) + data[at + 1 :]))
    quotes = positions(data, ord('"')) + positions(data, ord("'"))
    for _ in range(4):
        if quotes:
            at = rng.choice(quotes)
            out.append(("quote", data[:at] + data[at + 1 :]))
    closes = positions(data, ord(">"))
    for _ in range(5):
        if closes:
            at = rng.choice(closes)
            out.append(("gt", data[:at] + data[at + 1 :]))
    # Comments: "--" inside one, or its end damaged so that it runs on.
    ends = [i for i in range(size - 2) if data[i : i + 3] == b"-->"]
    for _ in range(4):
        if ends:
            at = rng.choice(ends)
            how = rng.randrange(3)
            if how == 0:
                out.append(("dashes", data[:at] + b" -- " + data[at:]))
            elif how == 1:
                out.append(("dashes", data[: at + 2] + data[at + 3 :]))
            else:
                out.append(("dashes", data[:at] + b"- ->" + data[at + 3 :]))
        else:
            at = rng.choice(closes) + 1 if closes else 0
            out.append(("dashes", data[:at] + b"<!-- a -- b -->" + data[at:]))
    for _ in range(5):
        at = rng.randrange(size)
        if rng.randrange(2):
            out.append(("nul", data[:at] + b"\0" + data[at:]))
        else:
            out.append(("nul", data[:at] + b"\0" + data[at + 1 :]))
    # Damage a hand-edit makes: a blank after '<' or '</', two attributes run together.
    opens = [i for i in range(size - 1) if data[i] == ord("<") and chr(data[i + 1]).isalpha()]
    if opens:
        at = rng.choice(opens)
        out.append(("blank_open", data[: at + 1] + b" " + data[at + 1 :]))
    shuts = [i for i in range(size - 1) if data[i : i + 2] == b"</"]
    if shuts:
        at = rng.choice(shuts)
        out.append(("blank_close", data[: at + 2] + b" " + data[at + 2 :]))
    joins = [i for i in range(1, size - 1) if data[i] == ord(" ") and data[i - 1] in b"\"'" and chr(data[i + 1]).isalpha()]
    if joins:
        at = rng.choice(joins)
        out.append(("joined", data[:at] + data[at + 1 :]))
    # The declaration: run into its version, written in capitals, declaring UTF-16.
    if data.startswith(b"<?xml "):
        how = rng.randrange(3)
        if how == 0:
            out.append(("declaration", b"<?xml" + data[6:]))
        elif how == 1:
            out.append(("declaration", b"<?XML " + data[6:]))
        else:
            end = data.find(b"?>")
            out.append(("declaration", b'<?xml version="1.0" encoding="UTF-16"' + data[end:]))
    texts = [i for i in range(1, size) if data[i - 1] == ord(">") and chr(data[i]).isalnum()]
    if texts:
        at = rng.choice(texts)
        out.append(("cdata_end", data[:at] + b"]]>" + data[at:]))
    return out


def main():
    folder = sys.argv[1]
    names = sys.argv[2:] or [line.strip() for line in sys.stdin if line.strip()]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(SEED)
    for index, name in enumerate(names):
        with open(name, "rb") as file:
            data = file.read()
        if len(data) < 2:
            continue
        for number, (kind, text) in enumerate(variants(data, rng)):
            path = os.path.join(folder, "%03d_%02d_%s.xml" % (index, number, kind))
            with open(path, "wb") as file:
                file.write(text)
            print(path)


if __name__ == "__main__":
    main()
