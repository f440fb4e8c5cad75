#!/usr/bin/env python3
"""Turns the hand-written notes (notes/*.txt, inline marks) into notes.jsonl.

Source format, one or more notes per file:

    ### h-a-001 | rapportage
    % hard: why a span is hard, or why a word is left alone (not part of the text)
    Dhr. ⟦persoon:Jansen⟧ belde op ⟦datum:14 maart 2023⟧ over ⟦!eponiem:Parkinson⟧.
    Afspraak ⟦~datum zonder jaar:9 mei⟧ ...

- "### ID | kind" opens a note; the text runs to the next "###" line, without
  the "%" lines and without blank lines at its end, and ends with one "\n".
- ⟦tag:text⟧ is an entity (tags as in ../README.md); ⟦tag/form:text⟧ adds a
  form (e.g. "datum/zonder_jaar", "persoon/lower").
- ⟦!kind:text⟧ is a trap that must stay untouched; ⟦~kind:text⟧ an ignore span.
- Marks do not nest. Tabs in the text are kept.

Checks (nothing is written when one fails): every mark well formed, known
tags, no nesting, no two spans overlapping, span text equal to the slice,
unique ids, BSNs pass the eleven-test, IBANs pass mod 97, every note has text.

The split: within each source file the notes alternate between "tune"
(1st, 3rd, ...) and "check" (2nd, 4th, ...), so every genre is in both halves.
Tune rules on tune.jsonl only; check.jsonl is for measuring.

With --out FILE the given sources are checked the same way and written to
that one file, in source order and without the split (used for ../drills).
"""
import json
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
TAG_GROUP = {
    "persoon": "names", "locatie": "locations", "ziekenhuis": "institutions",
    "zorginstelling": "institutions", "datum": "dates", "leeftijd": "ages",
    "bsn": "identifiers", "id": "identifiers", "telefoonnummer": "phone_numbers",
    "emailadres": "email_addresses", "url": "urls",
}
MARK = re.compile(r"⟦([^⟦⟧:]*):([^⟦⟧]*)⟧")


def eleven_test(digits):
    if len(digits) != 9:
        return False
    total = sum(int(d) * w for d, w in zip(digits[:8], range(9, 1, -1)))
    return (total - int(digits[8])) % 11 == 0


def iban_ok(text):
    s = re.sub(r"\s", "", text).upper()
    if not re.fullmatch(r"[A-Z]{2}\d{2}[A-Z0-9]{10,30}", s):
        return None  # not an IBAN
    s = s[4:] + s[:4]
    return int("".join(str(int(c, 36)) for c in s)) % 97 == 1


def parse_note(nid, kind, lines, errors, where):
    raw = "\n".join(l for l in lines if not l.startswith("%")).rstrip("\n") + "\n"
    reasons = [l[1:].strip() for l in lines if l.startswith("%")]
    text, ents, traps, ignore = [], [], [], []
    pos = 0
    out_len = 0
    for m in MARK.finditer(raw):
        chunk = raw[pos:m.start()]
        if "⟦" in chunk or "⟧" in chunk:
            errors.append(f"{where} {nid}: stray or nested mark near {chunk[-40:]!r}")
        text.append(chunk)
        out_len += len(chunk)
        head, body = m.group(1), m.group(2)
        if not body or body != body.strip():
            errors.append(f"{where} {nid}: span with outer spaces or empty: {body!r}")
        span = {"start": out_len, "end": out_len + len(body), "text": body}
        if head.startswith("!"):
            span["kind"] = head[1:]
            traps.append(span)
        elif head.startswith("~"):
            span["kind"] = head[1:]
            ignore.append(span)
        else:
            tag, _, form = head.partition("/")
            if tag not in TAG_GROUP:
                errors.append(f"{where} {nid}: unknown tag {tag!r}")
                tag = "persoon"
            span.update(tag=tag, group=TAG_GROUP[tag])
            if form:
                span["form"] = form
            if tag == "bsn" and not eleven_test(re.sub(r"\D", "", body)):
                errors.append(f"{where} {nid}: BSN fails the eleven-test: {body}")
            if tag == "id" and iban_ok(body) is False:
                errors.append(f"{where} {nid}: IBAN check digits wrong: {body}")
            ents.append(span)
        text.append(body)
        out_len += len(body)
        pos = m.end()
    tail = raw[pos:]
    if "⟦" in tail or "⟧" in tail:
        errors.append(f"{where} {nid}: stray or nested mark near {tail[:40]!r}")
    text.append(tail)
    full = "".join(text)
    spans = sorted(ents + traps + ignore, key=lambda s: s["start"])
    for a, b in zip(spans, spans[1:]):
        if b["start"] < a["end"]:
            errors.append(f"{where} {nid}: overlapping spans {a['text']!r} {b['text']!r}")
    for s in spans:
        if full[s["start"]:s["end"]] != s["text"]:
            errors.append(f"{where} {nid}: span text differs from slice: {s['text']!r}")
    if not full.strip():
        errors.append(f"{where} {nid}: empty note")
    note = {"id": nid, "kind": kind, "text": full, "entities": ents, "traps": traps,
            "ignore": ignore}
    if reasons:
        note["reasons"] = reasons
    return note


def read_sources(paths, errors):
    notes = []
    for path in paths:
        cur, lines = None, []
        file_notes = []
        for line in path.read_text(encoding="utf-8").split("\n"):
            if line.startswith("###"):
                if cur:
                    file_notes.append(parse_note(*cur, lines, errors, path.name))
                head = line[3:].strip()
                nid, _, kind = (p.strip() for p in head.partition("|"))
                cur, lines = (nid, kind or "overig"), []
            elif cur:
                lines.append(line)
        if cur:
            file_notes.append(parse_note(*cur, lines, errors, path.name))
        for i, n in enumerate(file_notes):
            n["split"] = "tune" if i % 2 == 0 else "check"
        notes.extend(file_notes)
    ids = [n["id"] for n in notes]
    for d in sorted({i for i in ids if ids.count(i) > 1}):
        errors.append(f"duplicate id {d}")
    return notes


def main():
    import argparse
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="check only, write nothing")
    ap.add_argument("--out", type=Path,
                    help="write all notes of the given sources to this one file, unsplit")
    ap.add_argument("sources", nargs="*", type=Path)
    args = ap.parse_args()
    if args.out and not args.sources:
        ap.error("--out needs the source files to build")
    paths = args.sources or sorted((HERE / "notes").glob("*.txt"))
    errors = []
    notes = read_sources(paths, errors)
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        print(f"{len(errors)} problem(s); nothing written", file=sys.stderr)
        return 1
    n_ent = sum(len(n["entities"]) for n in notes)
    by_group = {}
    for n in notes:
        for e in n["entities"]:
            by_group[e["group"]] = by_group.get(e["group"], 0) + 1
    print(f"{len(notes)} notes, {n_ent} entities, "
          f"{sum(len(n['traps']) for n in notes)} traps: "
          + ", ".join(f"{g} {c}" for g, c in sorted(by_group.items())))
    if args.check:
        return 0
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            for n in notes:
                del n["split"]
                f.write(json.dumps(n, ensure_ascii=False) + "\n")
        return 0
    for split in ("tune", "check"):
        with open(HERE / f"{split}.jsonl", "w", encoding="utf-8") as f:
            for n in notes:
                if n["split"] == split:
                    f.write(json.dumps(n, ensure_ascii=False) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
