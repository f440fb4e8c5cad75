#!/usr/bin/env python3
"""Writes the detection-quality set: synthetic Dutch care notes with gold
spans for every piece of personal data, trap spans that must stay
unannotated, and ignore spans (dates without a year, bare years).

    bench/quality/gen_notes.py                      # writes bench/quality/notes.jsonl
    bench/quality/gen_notes.py --count 400 --seed 20240611 --out FILE
    bench/quality/gen_notes.py --dense OUT.txt --size-mb 2

The set is reproducible: the same seed gives the same file. After writing,
the generator checks its own spans (each span's text equals the slice, no
spans overlap) and prints the share of person names outside the Debian
name lists; it exits non-zero when a check fails.
"""

import argparse
import datetime
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import lexicon  # noqa: E402
import templates as T  # noqa: E402
from render import Ctx, Note, render  # noqa: E402

SEED = 20240611


def _bodies(rng, pool, lo, hi, sep=" "):
    return sep.join(rng.sample(pool, rng.randint(lo, hi)))


def compose(rng, kind):
    """The template text of one note of the given kind."""
    if kind == "rapportage":
        sep = rng.choice([" ", "\n", " "])
        return (rng.choice(T.NURSE_HEAD) + _bodies(rng, T.NURSE_BODY, 3, 7, sep)
                + rng.choice(T.NURSE_CLOSE))
    if kind == "soap":
        return (rng.choice(T.SOAP_HEAD) + rng.choice(T.SOAP_S) + "\n" + rng.choice(T.SOAP_O)
                + "\n" + rng.choice(T.SOAP_E) + "\n" + rng.choice(T.SOAP_P))
    if kind == "verwijsbrief":
        return rng.choice(T.GP_LETTER).replace("{BODY}", _bodies(rng, T.GP_BODY, 1, 1))
    if kind == "ontslagbrief":
        return rng.choice(T.DISCHARGE).replace("{DBODY}", _bodies(rng, T.DISCHARGE_BODY, 2, 3))
    if kind == "psychiatrie":
        return rng.choice(T.PSYCH).replace("{PBODY}", _bodies(rng, T.PSYCH_BODY, 2, 3, rng.choice([" ", "\n\n"])))
    if kind == "intake":
        return rng.choice(T.INTAKE).replace("{IBODY}", _bodies(rng, T.INTAKE_BODY, 1, 3))
    if kind == "teambericht":
        return rng.choice(T.TEAM).replace("{TBODY}", _bodies(rng, T.TEAM_BODY, 1, 2))
    raise KeyError(kind)


def make_note(rng, gaz, index):
    kinds = list(T.KINDS)
    kind = rng.choices(kinds, [T.KINDS[k] for k in kinds])[0]
    day = datetime.date(2019, 1, 1) + datetime.timedelta(days=rng.randint(0, 6 * 365))
    ctx = Ctx(rng, gaz, day)
    note = Note()
    render(ctx, note, compose(rng, kind))
    return {"id": f"q{index:04d}", "kind": kind, "text": note.text(),
            "entities": note.entities, "traps": note.traps, "ignore": note.ignore}


def verify(notes, gaz):
    """Checks the spans; returns a list of problems (empty when all is well)."""
    problems = []
    for n in notes:
        text = n["text"]
        spans = [("entity", e) for e in n["entities"]] + [("trap", t) for t in n["traps"]] \
            + [("ignore", g) for g in n["ignore"]]
        for what, s in spans:
            if text[s["start"]:s["end"]] != s["text"]:
                problems.append(f"{n['id']}: {what} {s['start']}-{s['end']} is "
                                f"{text[s['start']:s['end']]!r}, inserted {s['text']!r}")
            if s["start"] >= s["end"] or s["text"] != s["text"].strip():
                problems.append(f"{n['id']}: {what} {s['text']!r} is empty or has outer spaces")
        spans.sort(key=lambda x: x[1]["start"])
        for (wa, a), (wb, b) in zip(spans, spans[1:]):
            if b["start"] < a["end"]:
                problems.append(f"{n['id']}: {wa} {a['text']!r} overlaps {wb} {b['text']!r}")
        for e in n["entities"]:
            if e["tag"] == "persoon" and e.get("listed") != gaz.name_listed(e["text"]):
                problems.append(f"{n['id']}: list flag of {e['text']!r} is wrong")
    return problems


def composition(notes):
    groups, tags, traps, kinds, ignore = {}, {}, {}, {}, 0
    names = unlisted = 0
    for n in notes:
        kinds[n["kind"]] = kinds.get(n["kind"], 0) + 1
        ignore += len(n["ignore"])
        for e in n["entities"]:
            groups[e["group"]] = groups.get(e["group"], 0) + 1
            tags[e["tag"]] = tags.get(e["tag"], 0) + 1
            if e["tag"] == "persoon":
                names += 1
                unlisted += not e["listed"]
        for t in n["traps"]:
            traps[t["kind"]] = traps.get(t["kind"], 0) + 1
    return {"notes": len(notes), "kinds": kinds, "groups": groups, "tags": tags,
            "traps": traps, "ignore": ignore, "names": names,
            "names_outside_lists": unlisted,
            "share_outside_lists": unlisted / names if names else 0.0}


def write_dense(path, size_mb, seed, gaz):
    """Plain text of notes packed with entities, for throughput benchmarks."""
    rng = random.Random(seed + 1)
    limit = int(size_mb * 1024 * 1024)
    written, i = 0, 0
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        while written < limit:
            n = make_note(rng, gaz, i)
            chunk = n["text"] + "\n\n"
            data = chunk.encode("utf-8")
            if written + len(data) > limit:
                data = data[:limit - written].decode("utf-8", "ignore").encode("utf-8")
            f.write(data.decode("utf-8"))
            written += len(data)
            i += 1
    return written, i


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--count", type=int, default=400)
    ap.add_argument("--seed", type=int, default=SEED)
    ap.add_argument("--out", default=os.path.join(HERE, "notes.jsonl"))
    ap.add_argument("--dense", metavar="OUT.txt", help="write a dense plain-text corpus instead")
    ap.add_argument("--size-mb", type=float, default=2.0)
    args = ap.parse_args()

    gaz = lexicon.Gazetteers()
    if args.dense:
        size, count = write_dense(args.dense, args.size_mb, args.seed, gaz)
        print(f"wrote {args.dense}: {size} bytes, {count} notes")
        return 0

    rng = random.Random(args.seed)
    notes = [make_note(rng, gaz, i + 1) for i in range(args.count)]
    problems = verify(notes, gaz)
    for p in problems[:30]:
        print("check failed:", p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} span problems; nothing written", file=sys.stderr)
        return 1
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        for n in notes:
            f.write(json.dumps(n, ensure_ascii=False) + "\n")
    c = composition(notes)
    print(f"wrote {args.out}: {c['notes']} notes")
    print("kinds:   " + ", ".join(f"{k} {v}" for k, v in sorted(c["kinds"].items())))
    print("groups:  " + ", ".join(f"{k} {v}" for k, v in sorted(c["groups"].items())))
    print("tags:    " + ", ".join(f"{k} {v}" for k, v in sorted(c["tags"].items())))
    print("traps:   " + ", ".join(f"{k} {v}" for k, v in sorted(c["traps"].items())))
    print(f"ignore spans: {c['ignore']}")
    print(f"person names outside the Debian lists: {c['names_outside_lists']} of {c['names']} "
          f"({100 * c['share_outside_lists']:.1f} %)")
    if c["share_outside_lists"] < 0.5:
        print("fewer than half of the person names are outside the lists", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
