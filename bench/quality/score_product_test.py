#!/usr/bin/env python3
"""Checks how score_product.py aligns the product's codes with the input.

    python3 bench/quality/score_product_test.py

Side-by-side codes do not show where one replaced text ends; the scorer puts
the border on a border of the gold spans, where the groups of the codes
agree with the gold. A wrong border moves a whole name from one group to the
other and so changes per-group recall and precision.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import score_product  # noqa: E402


def borders(text, spans):
    """The bounds argument of align_line for gold spans (text, group) of `text`."""
    out = {}
    for piece, group in spans:
        start = text.index(piece)
        out.setdefault(start, set()).add(("start", group))
        out.setdefault(start + len(piece), set()).add(("end", group))
    return out


def pieces(inp, out, gold):
    found = score_product.align_line(inp, out, {}, bounds=borders(inp, gold))
    return [(inp[s:e].strip(), tag) for s, e, tag in found]


class SideBySideCodes(unittest.TestCase):
    CASES = [
        ("hospital and its site",
         "Opname in Alrijne Ziekenhuis Leiderdorp.\n",
         "Opname in [ZIEKENHUIS-9] [LOCATIE-37].\n",
         [("Alrijne Ziekenhuis", "institutions"), ("Leiderdorp", "locations")],
         [("Alrijne Ziekenhuis", "ziekenhuis"), ("Leiderdorp", "locatie")]),
        ("kind word outside the gold name: the place starts at the place",
         "Woonvoorziening Ons Tweede Thuis Aalsmeer, zo 13-7\n",
         "[ZORGINSTELLING-1] [LOCATIE-1], zo 13-7\n",
         [("Ons Tweede Thuis", "institutions"), ("Aalsmeer", "locations")],
         [("Woonvoorziening Ons Tweede Thuis", "zorginstelling"), ("Aalsmeer", "locatie")]),
        ("two pairs on one line",
         "MST Enschede en ZGT Almelo\n",
         "[ZIEKENHUIS-1] [LOCATIE-2] en [ZIEKENHUIS-3] [LOCATIE-4]\n",
         [("MST", "institutions"), ("Enschede", "locations"), ("ZGT", "institutions"),
          ("Almelo", "locations")],
         [("MST", "ziekenhuis"), ("Enschede", "locatie"), ("ZGT", "ziekenhuis"),
          ("Almelo", "locatie")]),
        ("person and place with a name of two words",
         "Dhr. Jan de Vries Zwolle\n",
         "Dhr. [PERSOON-1] [LOCATIE-1]\n",
         [("Jan de Vries", "names"), ("Zwolle", "locations")],
         [("Jan de Vries", "persoon"), ("Zwolle", "locatie")]),
    ]

    def test_border_follows_the_gold_groups(self):
        for name, inp, out, gold, expected in self.CASES:
            with self.subTest(name):
                self.assertEqual(pieces(inp, out, gold), expected)

    def test_known_code_keeps_its_text(self):
        known = {"[LOCATIE-1]": "Zwolle"}
        inp = "Arkin Zwolle\n"
        found = score_product.align_line(inp, "[ZORGINSTELLING-1] [LOCATIE-1]\n", known)
        self.assertEqual([inp[s:e].strip() for s, e, _ in found], ["Arkin", "Zwolle"])


if __name__ == "__main__":
    unittest.main()
