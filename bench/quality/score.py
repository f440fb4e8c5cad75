#!/usr/bin/env python3
"""Scores a de-identifier on the detection-quality set.

    bench/quality/score.py                          # runs build/bin/deid-annotate
    bench/quality/score.py --binary PATH [--show N] [--json]
    bench/quality/score.py --predictions OUT.jsonl  # reads saved output instead

The annotator reads JSON Lines {"id","text"} on standard input and writes
{"id","annotations":[{"start","end","tag","text"}]} per line, offsets in code
points. Per group the scorer prints the gold count, precision, recall and the
leak rate; then trap false positives by kind, the misses and leaks by form,
and the most frequent false positives, each with a short context. The
matching rules are in bench/quality/README.md.
"""

import argparse
import json
import os
import subprocess
import sys
from collections import Counter, defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

TAG_GROUP = {
    "persoon": "names", "locatie": "locations", "ziekenhuis": "institutions",
    "zorginstelling": "institutions", "datum": "dates", "leeftijd": "ages",
    "bsn": "identifiers", "id": "identifiers", "telefoonnummer": "phone_numbers",
    "emailadres": "email_addresses", "url": "urls",
}
GROUPS = ["names", "locations", "institutions", "dates", "ages", "identifiers",
          "phone_numbers", "email_addresses", "urls"]
LEAK_TARGET = {g: 0.03 if g == "names" else 0.02 for g in GROUPS}
PRECISION_TARGET = 0.9


class ScoreError(Exception):
    pass


def load_set(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    except OSError as e:
        raise ScoreError(f"cannot read the quality set {path}: {e.strerror}; "
                         "regenerate it with bench/quality/gen_notes.py")


def run_annotator(binary, extra_args, notes):
    if not os.path.isfile(binary):
        raise ScoreError(f"annotator not found: {binary}\n"
                         "Build it first (cmake --build build --target deid-annotate) "
                         "or pass --binary PATH or --predictions FILE.")
    if not os.access(binary, os.X_OK):
        raise ScoreError(f"annotator is not executable: {binary}")
    payload = "".join(json.dumps({"id": n["id"], "text": n["text"]}, ensure_ascii=False) + "\n"
                      for n in notes)
    try:
        proc = subprocess.run([binary] + extra_args, input=payload.encode("utf-8"),
                              capture_output=True, timeout=900)
    except subprocess.TimeoutExpired:
        raise ScoreError(f"annotator {binary} did not finish within 900 s")
    except OSError as e:
        raise ScoreError(f"cannot start annotator {binary}: {e.strerror}")
    if proc.returncode != 0:
        err = proc.stderr.decode("utf-8", "replace").strip().splitlines()[:10] or ["(nothing on standard error)"]
        raise ScoreError(f"annotator {binary} exited with status {proc.returncode}:\n  "
                         + "\n  ".join(err))
    return proc.stdout.decode("utf-8")


def parse_predictions(output, notes):
    by_id = {n["id"]: n for n in notes}
    preds, problems = {}, []
    for lineno, line in enumerate(output.splitlines(), 1):
        if not line.strip():
            continue
        try:
            obj = json.loads(line)
            nid = obj["id"]
            anns = obj["annotations"]
        except (ValueError, KeyError, TypeError) as e:
            raise ScoreError(f"annotator output line {lineno} is not a valid result: {e}")
        if nid not in by_id:
            raise ScoreError(f"annotator output line {lineno} has unknown id {nid!r}")
        text = by_id[nid]["text"]
        spans = []
        for a in anns:
            s, e, tag = a.get("start"), a.get("end"), a.get("tag")
            if not (isinstance(s, int) and isinstance(e, int) and 0 <= s < e <= len(text)):
                problems.append(f"{nid}: annotation {a!r} has offsets outside the text")
                continue
            if "text" in a and a["text"] != text[s:e]:
                problems.append(f"{nid}: annotation text {a['text']!r} is not the slice {text[s:e]!r}")
            spans.append({"start": s, "end": e, "tag": tag,
                          "group": TAG_GROUP.get(tag, "other:" + str(tag))})
        preds[nid] = spans
    missing = [n["id"] for n in notes if n["id"] not in preds]
    if missing:
        raise ScoreError(f"annotator gave no result for {len(missing)} notes (first: {missing[0]})")
    return preds, problems


def overlaps(a, b):
    return a["start"] < b["end"] and b["start"] < a["end"]


def context(text, start, end, width=40):
    left = text[max(0, start - width):start]
    right = text[end:end + width]
    s = left + "⟦" + text[start:end] + "⟧" + right
    return s.replace("\n", "⏎").replace("\t", "→")


def score(notes, preds):
    g = {k: Counter() for k in GROUPS}
    other = Counter()
    misses, leaks, fps = [], [], []
    by_form = defaultdict(Counter)
    traps = defaultdict(Counter)
    trap_hits = []
    names_split = Counter()
    for n in notes:
        text, gold, ps = n["text"], n["entities"], preds[n["id"]]
        covered = bytearray(len(text))
        for p in ps:
            covered[p["start"]:p["end"]] = b"\1" * (p["end"] - p["start"])
        for e in gold:
            grp = e["group"]
            form = e.get("form", "?")
            hit = any(p["group"] == grp and overlaps(p, e) for p in ps)
            leaked = 0 in covered[e["start"]:e["end"]]
            g[grp]["gold"] += 1
            g[grp]["recalled"] += hit
            g[grp]["leaked"] += leaked
            by_form[(grp, form)]["gold"] += 1
            by_form[(grp, form)]["missed"] += not hit
            by_form[(grp, form)]["leaked"] += leaked
            if grp == "names":
                side = "outside lists" if not e.get("listed") else "in lists"
                names_split[side + " gold"] += 1
                names_split[side + " leaked"] += leaked
            if not hit:
                misses.append((grp, form, n, e))
            elif leaked:
                leaks.append((grp, form, n, e))
        for p in ps:
            grp = p["group"]
            row = g[grp] if grp in g else other
            if any(overlaps(p, e) and e["group"] == grp for e in gold):
                row["tp"] += 1
                continue
            if any(overlaps(p, s) for s in n.get("ignore", [])):
                row["ignored"] += 1
                continue
            row["fp"] += 1
            what = [t["kind"] for t in n.get("traps", []) if overlaps(p, t)]
            what += ["gold " + e["group"] for e in gold if overlaps(p, e)]
            fps.append((p, n, what[0] if what else "nothing"))
        for t in n.get("traps", []):
            hit = [p for p in ps if overlaps(p, t)]
            traps[t["kind"]]["total"] += 1
            traps[t["kind"]]["flagged"] += bool(hit)
            if hit:
                trap_hits.append((t, n, hit[0]["tag"]))
    return {"groups": g, "other": other, "misses": misses, "leaks": leaks, "fps": fps,
            "by_form": by_form, "traps": traps, "trap_hits": trap_hits,
            "names_split": names_split}


def ratio(a, b):
    return a / b if b else None


def summary(res):
    rows = {}
    tot = Counter()
    for grp in GROUPS:
        c = res["groups"][grp]
        tot.update(c)
        rows[grp] = {"gold": c["gold"], "predicted": c["tp"] + c["fp"],
                     "precision": ratio(c["tp"], c["tp"] + c["fp"]),
                     "recall": ratio(c["recalled"], c["gold"]),
                     "leak_rate": ratio(c["leaked"], c["gold"])}
    tot.update(res["other"])
    rows["overall"] = {"gold": tot["gold"], "predicted": tot["tp"] + tot["fp"],
                       "precision": ratio(tot["tp"], tot["tp"] + tot["fp"]),
                       "recall": ratio(tot["recalled"], tot["gold"]),
                       "leak_rate": ratio(tot["leaked"], tot["gold"])}
    traps = {k: dict(v) for k, v in sorted(res["traps"].items())}
    ns = res["names_split"]
    names = {side: {"gold": ns[side + " gold"], "leak_rate": ratio(ns[side + " leaked"], ns[side + " gold"])}
             for side in ("in lists", "outside lists")}
    checks = []
    for grp in GROUPS:
        r = rows[grp]
        if r["leak_rate"] is not None:
            checks.append((f"leak rate {grp} <= {LEAK_TARGET[grp]:.0%}", r["leak_rate"] <= LEAK_TARGET[grp]))
        if r["precision"] is not None or r["gold"]:
            checks.append((f"precision {grp} >= {PRECISION_TARGET}",
                           (r["precision"] or 0.0) >= PRECISION_TARGET))
    checks.append(("no medical eponym flagged", traps.get("eponiem", {}).get("flagged", 0) == 0))
    return {"groups": rows, "other_tags_predicted": res["other"]["fp"] + res["other"]["tp"],
            "traps": traps, "names": names,
            "targets": [{"target": t, "met": ok} for t, ok in checks]}


def fmt(x, pct=False):
    if x is None:
        return "-"
    return f"{100 * x:5.1f} %" if pct else f"{x:.3f}"


def print_report(summ, res, show):
    print(f"{'group':<16}{'gold':>6}{'pred':>6}{'precision':>11}{'recall':>9}{'leak rate':>11}")
    for grp in GROUPS + ["overall"]:
        r = summ["groups"][grp]
        print(f"{grp:<16}{r['gold']:>6}{r['predicted']:>6}{fmt(r['precision']):>11}"
              f"{fmt(r['recall']):>9}{fmt(r['leak_rate'], True):>11}")
    if summ["other_tags_predicted"]:
        print(f"(annotations with an unknown tag: {summ['other_tags_predicted']}, counted as false positives)")
    for side, r in summ["names"].items():
        print(f"names {side}: {r['gold']} gold, leak rate {fmt(r['leak_rate'], True)}")
    print("\ntrap false positives (traps overlapped by any annotation):")
    for kind, c in summ["traps"].items():
        print(f"  {kind:<14}{c.get('flagged', 0):>5} of {c['total']}")
    print("\ntargets:")
    for t in summ["targets"]:
        print(f"  [{'ok' if t['met'] else 'FAIL'}] {t['target']}")
    if show <= 0:
        return
    print(f"\nmisses and leaks by form (worst {show}):")
    forms = sorted(res["by_form"].items(), key=lambda kv: (-kv[1]["leaked"], -kv[1]["missed"]))
    for (grp, form), c in forms[:show]:
        if not c["leaked"] and not c["missed"]:
            break
        print(f"  {grp:<16}{form:<24} missed {c['missed']:>4}, leaked {c['leaked']:>4} of {c['gold']}")
    _examples("missed (no annotation of the same group overlaps)", res["misses"], show)
    _examples("leaked in part (found, but a character stays unannotated)", res["leaks"], show)
    print(f"\nfalse positives, most frequent texts (top {show}):")
    fp_count = Counter()
    fp_example = {}
    for p, n, what in res["fps"]:
        key = (p["tag"], n["text"][p["start"]:p["end"]].casefold(), what)
        fp_count[key] += 1
        fp_example.setdefault(key, context(n["text"], p["start"], p["end"]))
    for key, cnt in fp_count.most_common(show):
        tag, _, what = key
        print(f"  {cnt:>4}× {tag:<15} on {what:<20} {fp_example[key]}")
    if res["trap_hits"]:
        print(f"\nflagged traps (first {show}):")
        for t, n, tag in res["trap_hits"][:show]:
            print(f"  {t['kind']:<14} as {tag:<15} {context(n['text'], t['start'], t['end'])}")


def _examples(title, items, show):
    if not items:
        return
    print(f"\n{title}: {len(items)}, examples:")
    seen = Counter()
    for grp, form, n, e in items:
        if seen[(grp, form)] >= 2 or sum(seen.values()) >= show:
            continue
        seen[(grp, form)] += 1
        print(f"  {grp:<16}{form:<22} {n['id']}  {context(n['text'], e['start'], e['end'])}")


def main():
    ap = argparse.ArgumentParser(description="Score a de-identifier on the quality set.")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "deid-annotate"))
    ap.add_argument("--arg", action="append", default=[], help="extra argument for the annotator (repeatable)")
    ap.add_argument("--set", default=os.path.join(HERE, "notes.jsonl"))
    ap.add_argument("--predictions", help="read annotator output from this file instead of running it")
    ap.add_argument("--show", type=int, default=15, help="examples per list (0: none)")
    ap.add_argument("--json", action="store_true", help="print a machine-readable summary")
    args = ap.parse_args()
    try:
        notes = load_set(args.set)
        if args.predictions:
            try:
                with open(args.predictions, encoding="utf-8") as f:
                    output = f.read()
            except OSError as e:
                raise ScoreError(f"cannot read predictions {args.predictions}: {e.strerror}")
        else:
            output = run_annotator(args.binary, args.arg, notes)
        preds, problems = parse_predictions(output, notes)
    except ScoreError as e:
        print(f"score.py: {e}", file=sys.stderr)
        return 2
    res = score(notes, preds)
    summ = summary(res)
    summ["contract_problems"] = len(problems)
    if args.json:
        json.dump(summ, sys.stdout, ensure_ascii=False, indent=1)
        print()
    else:
        print(f"set: {os.path.relpath(args.set)} ({len(notes)} notes)")
        if problems:
            print(f"{len(problems)} annotations break the output contract, e.g. {problems[0]}")
        print_report(summ, res, args.show)
    return 0


if __name__ == "__main__":
    sys.exit(main())
