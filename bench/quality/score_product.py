#!/usr/bin/env python3
"""Scores the whole product (`anonimiseer`) on an annotated quality set.

    bench/quality/score_product.py --set bench/quality/handwritten/tune.jsonl
    bench/quality/score_product.py --set ... --binary build/bin/anonimiseer --show 30
    bench/quality/score_product.py --set ... --json

All notes go into one text file, separated by a blank line, so that codes are
numbered across the whole set as in real use. `anonimiseer` runs on it with
every filter group on and no lists; its output is aligned back to the input
line by line (the output keeps every line; each bracket code such as
[PERSOON-3] or list pseudonym such as <PERSOON_001> stands for the input text
it replaced), and each replaced piece becomes a predicted annotation with the
tag of its code. The metrics are those of score.py (README.md, "Scoring
rules"). Nothing of the notes is printed beyond what score.py prints.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

import score

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CODE = re.compile(r"\[([A-Z]+)-\d+\]|<([A-Z_]+)_\d{3,}>")
SEPARATOR = "\n"  # each note ends with a line break; one more makes a blank line


def run_product(binary, text):
    if not os.path.isfile(binary):
        raise score.ScoreError(f"anonimiseer not found: {binary}; build it first")
    with tempfile.TemporaryDirectory(prefix="cl_score_") as tmp:
        src = os.path.join(tmp, "set.txt")
        out_dir = os.path.join(tmp, "out")
        os.mkdir(out_dir)
        with open(src, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        # A fresh per-user folder, so the run seeds it from this build's cache.
        env = dict(os.environ, LOCALAPPDATA=os.path.join(tmp, "appdata"))
        proc = subprocess.run([binary, src, "-o", out_dir], capture_output=True, text=True,
                              env=env)
        if proc.returncode != 0:
            raise score.ScoreError(f"anonimiseer failed with status {proc.returncode}: "
                                   f"{proc.stderr.strip()[:300]}")
        outputs = [n for n in os.listdir(out_dir) if "_anonymized_" in n]
        if len(outputs) != 1:
            raise score.ScoreError("anonimiseer wrote no output file")
        with open(os.path.join(out_dir, outputs[0]), encoding="utf-8", newline="") as f:
            return f.read()


def align_line(inp, out, known, use_known=True, bounds=None):
    """(start, end, tag) pieces of `inp` that the codes in `out` replaced, or None.

    A code stands for the same text everywhere in a run, so a code whose text
    is already `known` (code -> text) must match that text; the others match
    the shortest text that lets the whole line match. Where two codes of
    unknown text stand side by side, the border between their texts is put
    on a border of a gold span (`bounds`: offset in `inp` -> the groups of
    the gold spans that start there, as ("start", group), or end there, as
    ("end", group)) if one fits, so that "[ZIEKENHUIS-9] [LOCATIE-37]"
    gives the hospital its whole name and the place its place. Of several
    borders the one where the groups of the codes agree with the gold spans
    wins: in "Woonvoorziening Ons Tweede Thuis Aalsmeer" the place starts at
    "Aalsmeer", not at "Ons". Adds what it learns to `known`.
    """
    bounds = bounds or {}
    parts, codes, raw, pos = [], [], [], 0
    for m in CODE.finditer(out):
        raw.append(out[pos:m.start()])
        parts.append(re.escape(out[pos:m.start()]))
        codes.append(m.group(0))
        pos = m.end()
    if not codes:
        return [] if inp == out else None
    parts.append(re.escape(out[pos:]))
    pattern = parts[0]
    for code, literal in zip(codes, parts[1:]):
        inner = re.escape(known[code]) if use_known and code in known else ".+?"
        pattern += "(" + inner + ")" + literal
    m = re.fullmatch(pattern, inp, re.DOTALL)
    if not m:
        # A code may stand for texts that differ in case or spacing only.
        return align_line(inp, out, known, False, bounds) if use_known else None
    pieces = []
    for i, code in enumerate(codes):
        found = CODE.fullmatch(code)
        pieces.append([m.start(i + 1), m.end(i + 1), (found.group(1) or found.group(2)).lower()])
    fixed = [use_known and code in known for code in codes]
    for i in range(len(codes) - 1):
        sep, a, b = raw[i + 1], pieces[i], pieces[i + 1]
        if fixed[i] or fixed[i + 1] or not sep or not sep.isspace():
            continue
        # The lazy match gave the first code as little as it could; any other
        # occurrence of the separator inside the pair's text is a border too.
        def fit(p):
            """How well a border at p (end of a's text) agrees with the gold."""
            if p not in bounds and p + len(sep) not in bounds:
                return 0
            agree = (("end", score.TAG_GROUP.get(a[2])) in bounds.get(p, ())
                     or ("start", score.TAG_GROUP.get(b[2])) in bounds.get(p + len(sep), ()))
            return 2 if agree else 1
        borders = [p for p in range(a[0] + 1, b[1] - len(sep))
                   if inp.startswith(sep, p) and fit(p) > 0]
        if borders:
            best = max(borders, key=lambda p: (fit(p), -abs(p - a[1])))
            if fit(best) > fit(a[1]):
                a[1] = best
                b[0] = a[1] + len(sep)
    for i, code in enumerate(codes):
        known.setdefault(code, inp[pieces[i][0]:pieces[i][1]])
    # Two codes with only white space between them ("[LOCATIE-2] [LOCATIE-3]"
    # for "1234 AB Plaats") do not show where one replaced text ended: the
    # white space is counted with the first, so no character of either text
    # counts as left readable by a guess of the scorer.
    for a, b in zip(pieces, pieces[1:]):
        if inp[a[1]:b[0]].isspace():
            a[1] = b[0]
    return [tuple(p) for p in pieces]


def predictions(notes, combined, output):
    """Per note id, the annotations in score.py's form; the number of unaligned lines."""
    in_lines = combined.splitlines(keepends=True)
    out_lines = output.splitlines(keepends=True)
    if len(in_lines) != len(out_lines):
        raise score.ScoreError(f"output has {len(out_lines)} lines, input {len(in_lines)}")
    # Borders of the gold spans, in offsets of the combined text, with the
    # groups of the spans that start or end there.
    borders, note_start = {}, 0
    for n in notes:
        for e in n.get("entities", []):
            group = e.get("group") or score.TAG_GROUP.get(e.get("tag"))
            borders.setdefault(note_start + e["start"], set()).add(("start", group))
            borders.setdefault(note_start + e["end"], set()).add(("end", group))
        note_start += len(n["text"]) + len(SEPARATOR)
    # Lines with one code first: they tell which text each code stands for.
    known = {}
    for inp, out in zip(in_lines, out_lines):
        if len(CODE.findall(out)) == 1:
            align_line(inp, out, known)
    spans, offset, unaligned = [], 0, 0
    for inp, out in zip(in_lines, out_lines):
        bounds = {b - offset: g for b, g in borders.items() if offset <= b <= offset + len(inp)}
        pieces = align_line(inp, out, known, bounds=bounds)
        if pieces is None:
            unaligned += 1
            pieces = [(0, len(inp.rstrip("\r\n")), "persoon")]  # count it as all replaced
        spans.extend((offset + s, offset + e, t) for s, e, t in pieces)
        offset += len(inp)
    preds, note_start, k = {}, 0, 0
    for n in notes:
        note_end = note_start + len(n["text"])
        anns = []
        while k < len(spans) and spans[k][0] < note_end:
            s, e, t = spans[k]
            s, e = max(s, note_start), min(e, note_end)
            if s < e:
                anns.append({"start": s - note_start, "end": e - note_start, "tag": t,
                             "text": n["text"][s - note_start:e - note_start]})
            k += 1
        preds[n["id"]] = anns
        note_start = note_end + len(SEPARATOR)
    return preds, unaligned


def main():
    ap = argparse.ArgumentParser(description="Score anonimiseer on an annotated set.")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "anonimiseer"))
    ap.add_argument("--set", default=os.path.join(HERE, "handwritten", "tune.jsonl"))
    ap.add_argument("--show", type=int, default=15, help="examples per list (0: none)")
    ap.add_argument("--json", action="store_true", help="print a machine-readable summary")
    args = ap.parse_args()
    try:
        notes = score.load_set(args.set)
        combined = SEPARATOR.join(n["text"] for n in notes)
        output = run_product(args.binary, combined)
        by_id, unaligned = predictions(notes, combined, output)
        lines = "".join(json.dumps({"id": nid, "annotations": anns}, ensure_ascii=False) + "\n"
                        for nid, anns in by_id.items())
        preds, _ = score.parse_predictions(lines, notes)
    except score.ScoreError as e:
        print(f"score_product.py: {e}", file=sys.stderr)
        return 2
    res = score.score(notes, preds)
    summ = score.summary(res)
    summ["unaligned_lines"] = unaligned
    if args.json:
        json.dump(summ, sys.stdout, ensure_ascii=False, indent=1)
        print()
    else:
        print(f"set: {os.path.relpath(args.set)} ({len(notes)} notes), whole product")
        if unaligned:
            print(f"{unaligned} output lines could not be aligned (counted as fully replaced)")
        score.print_report(summ, res, args.show)
    return 0


if __name__ == "__main__":
    sys.exit(main())
