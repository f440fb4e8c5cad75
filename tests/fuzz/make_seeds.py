#!/usr/bin/env python3
"""Writes the seed corpora of the library, pipeline and list fuzz targets.

The seeds are the shortest notes of each kind in the synthetic quality set
(bench/quality/notes.jsonl), plus a few written here that carry the option
bytes of tests/fuzz/fuzz_input.h or private-use characters, which the
fuzzer would otherwise take long to find. Run it after the quality set
changes and commit the result; the same set gives the same files.

Usage: tests/fuzz/make_seeds.py [--per-kind N]
"""
import argparse
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
NOTES = ROOT / "bench" / "quality" / "notes.jsonl"
SEEDS = ROOT / "tests" / "fuzz" / "seeds"
TARGETS = ("deid_fuzz", "pipeline_fuzz")

# Option bytes (see fuzz_input.h): first byte < 0x08, bit 0 and the second
# byte switch groups off, bits 1 and 2 choose target options.
ALL_ON = b"\x00\x00"
NO_DATES_LOCATIONS = b"\x00\x0a"  # groups 1 (locations) and 3 (dates) off
OPTION_1 = b"\x02\x00"  # deid: groups named as enabled; pipeline: small chunks
OPTION_2 = b"\x04\x00"  # pipeline: lists and whitelist

LISTED = (
    "Overdracht avonddienst\n"
    "Fenna Kloosterboer (Zonnehof) had last van haar Parkinson.\n"
    "Gebeld met Ruud Hagendijk over verhuizing naar De Klaverweide op 9 mei.\n"
    "Dochter Joke komt morgen uit Zwolle, ZWOLLE of zwolle, met mark.\n"
)
PRIVATE_USE = (
    "Mevr. Jan\ue001sen belde om 10.15 uur.\n"
    "\ue000\ue0ff Gezien door dr. \ue010Pieterse, tel. 06-12345678\ue020.\n"
)

EXTRA = {
    "deid_fuzz": {
        "private_use.txt": PRIVATE_USE.encode(),
        "options_enabled_form.txt": OPTION_1 + LISTED.encode(),
        "options_no_dates_locations.txt": NO_DATES_LOCATIONS + LISTED.encode(),
    },
    "pipeline_fuzz": {
        "private_use.txt": PRIVATE_USE.encode(),
        "options_lists.txt": OPTION_2 + LISTED.encode(),
        "options_lists_private_use.txt": OPTION_2 + (LISTED + PRIVATE_USE).encode(),
        "options_small_chunks.txt": OPTION_1 + (LISTED + PRIVATE_USE).encode(),
        "options_no_dates_locations.txt": NO_DATES_LOCATIONS + LISTED.encode(),
    },
}


def shortest_per_kind(per_kind):
    by_kind = {}
    with NOTES.open(encoding="utf-8") as f:
        for line in f:
            note = json.loads(line)
            by_kind.setdefault(note["kind"], []).append(note)
    chosen = []
    for kind in sorted(by_kind):
        notes = sorted(by_kind[kind], key=lambda n: (len(n["text"]), n["id"]))
        chosen.extend(notes[:per_kind])
    return chosen


def list_seeds(notes):
    """List files made of the quality set's own findings: persons, places,
    institutions as lists, in the encodings a user's list may come in."""
    by_tag = {}
    for note in notes:
        for e in note["entities"]:
            by_tag.setdefault(e["tag"], []).append(e["text"])
    seeds = {}
    for tag in ("persoon", "locatie", "zorginstelling"):
        terms = sorted(set(by_tag.get(tag, [])))[:40]
        text = "\n".join(terms) + "\n"
        seeds[f"{tag}.txt"] = text.encode()
        seeds[f"{tag}_bom.txt"] = b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode()
        seeds[f"{tag}_utf16.txt"] = text.encode("utf-16")
        seeds[f"{tag}_cp1252.txt"] = text.encode("cp1252", errors="replace")
    seeds["bad_after_bom.txt"] = b"\xef\xbb\xbfJansen\n\xff\xfe kapot\n"
    seeds["invisible_and_breaks.txt"] = "de\u200b Vries\u2028van\u00ad Dijk\x0bO\u2019Neill\n".encode()
    return seeds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--per-kind", type=int, default=3)
    args = parser.parse_args()
    notes = shortest_per_kind(args.per_kind)
    for target in TARGETS:
        folder = SEEDS / target
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.glob("*.txt"):
            old.unlink()
        for note in notes:
            (folder / f"{note['id']}_{note['kind']}.txt").write_bytes(note["text"].encode())
        for name, data in EXTRA[target].items():
            (folder / name).write_bytes(data)
        print(f"{target}: {len(notes) + len(EXTRA[target])} seeds in {folder.relative_to(ROOT)}")
    with NOTES.open(encoding="utf-8") as f:
        all_notes = [json.loads(line) for line in f]
    folder = SEEDS / "lists_fuzz"
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.txt"):
        old.unlink()
    seeds = list_seeds(all_notes)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)
    print(f"lists_fuzz: {len(seeds)} seeds in {folder.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
