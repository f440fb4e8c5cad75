#!/usr/bin/env python3
"""A deliberately naive stand-in for deid-annotate, to see the scorer's
numbers move: every capitalised word that does not start a sentence is a
person, plus a handful of plain patterns (postcodes, numeric dates, mobile
numbers, e-mail addresses, URLs, nine-digit numbers). Same JSON Lines
interface as deid-annotate."""

import json
import re
import sys

PATTERNS = [
    ("emailadres", re.compile(r"[\w.+-]+@[\w-]+(?:\.[\w-]+)+")),
    ("url", re.compile(r"(?:https?://|www\.)[^\s,;]+[^\s,;.]")),
    ("telefoonnummer", re.compile(r"\b06[- ]?\d{8}\b")),
    ("datum", re.compile(r"\b\d{1,2}-\d{1,2}-\d{2,4}\b")),
    ("locatie", re.compile(r"\b\d{4} ?[A-Z]{2}\b")),
    ("bsn", re.compile(r"\b\d{9}\b")),
    ("persoon", re.compile(r"(?<![.!?:\n]\s)(?<!^)\b[A-Z][a-zë]+\b")),
]


def annotate(text):
    taken = bytearray(len(text))
    out = []
    for tag, rx in PATTERNS:
        for m in rx.finditer(text):
            s, e = m.span()
            if any(taken[s:e]):
                continue
            taken[s:e] = b"\1" * (e - s)
            out.append({"start": s, "end": e, "tag": tag, "text": text[s:e]})
    return sorted(out, key=lambda a: a["start"])


def main():
    failed = False
    for lineno, line in enumerate(sys.stdin, 1):
        try:
            obj = json.loads(line)
            result = {"id": obj["id"], "annotations": annotate(obj["text"])}
        except (ValueError, KeyError, TypeError):
            print(f"fake_annotate: line {lineno}: not an object with id and text", file=sys.stderr)
            failed = True
            continue
        print(json.dumps(result, ensure_ascii=False))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
