"""Turns note templates into text with gold spans.

A template is plain text with two kinds of marks:
  «a|b|c»   a choice: one alternative is taken at random (alternatives may
            hold placeholders; choices do not nest);
  {key}     a placeholder: Ctx.resolve writes the entity, trap or plain text
            it stands for into the Note, recording its span.
Every span is known because the code that writes a piece records where it
put it; nothing is found back by searching the finished text.
"""

import datetime
import re

from formats import (fmt_date, fmt_age, fmt_age_phrase, fmt_bsn, fmt_phone,
                     fmt_house_number, fmt_postcode, valid_bsn, trap_phrase,
                     TRAPS)
import lexicon as L


class Note:
    def __init__(self):
        self.parts = []
        self.length = 0
        self.entities = []
        self.traps = []
        self.ignore = []

    def add(self, text):
        self.parts.append(text)
        self.length += len(text)

    def tail(self, n=3):
        s = "".join(self.parts[-3:])
        return s[-n:]

    def at_sentence_start(self):
        t = "".join(self.parts[-3:]).rstrip(" \t")
        return t == "" or t[-1] in ".!?:\n" or t.endswith("\t")

    def _span(self, text, store, **fields):
        start = self.length
        self.add(text)
        rec = {"start": start, "end": self.length, "text": text}
        rec.update(fields)
        store.append(rec)

    def ent(self, text, tag, form, **extra):
        group = TAG_GROUP[tag]
        self._span(text, self.entities, tag=tag, group=group, form=form, **extra)

    def trap(self, text, kind):
        self._span(text, self.traps, kind=kind)

    def ign(self, text, kind):
        self._span(text, self.ignore, kind=kind)

    def text(self):
        return "".join(self.parts)


TAG_GROUP = {
    "persoon": "names", "locatie": "locations", "ziekenhuis": "institutions",
    "zorginstelling": "institutions", "datum": "dates", "leeftijd": "ages",
    "bsn": "identifiers", "id": "identifiers", "telefoonnummer": "phone_numbers",
    "emailadres": "email_addresses", "url": "urls",
}

TITLES = {
    "f": ["mevr.", "mw.", "mevrouw", "Mevr.", "Mw.", "mevr", "mw", "Mevrouw"],
    "m": ["dhr.", "de heer", "meneer", "Dhr.", "dhr", "De heer", "Meneer"],
    "dr": ["dr.", "Dr.", "drs.", "dokter", "prof. dr.", "arts"],
}

_PRONOUNS = {"zij": ("zij", "hij"), "ze": ("ze", "hij"), "haar": ("haar", "zijn"),
             "mevr": ("mevrouw", "meneer"), "mw": ("mw.", "dhr."), "pt": ("patiënte", "patiënt"),
             "rel": ("dochter/echtgenote/zus/schoondochter/buurvrouw/nicht",
                     "zoon/echtgenoot/broer/schoonzoon/buurman/neef"),
             "hem": ("haar", "hem"),
             "rel_of": ("moeder/tante/schoonmoeder/oma", "vader/oom/schoonvader/opa")}

ROLES = {"P": "patient", "R": "relative", "S": "nurse", "D": "doctor",
         "G": "gp", "Q": "other", "C": "colleague"}

_CHOICE = re.compile(r"«([^«»]*)»")
_PLACE = re.compile(r"\{([A-Za-z_.]+)\}")


def _slug(s):
    s = s.lower()
    for a, b in (("é", "e"), ("ë", "e"), ("ï", "i"), ("ö", "o"), ("ü", "u"),
                 ("ş", "s"), ("ğ", "g"), ("ı", "i"), ("ç", "c"), ("ł", "l"),
                 ("ń", "n"), ("ó", "o"), ("ś", "s"), ("ż", "z"), ("ą", "a"),
                 ("ę", "e"), ("á", "a"), ("â", "a"), ("'", ""), ("+", "")):
        s = s.replace(a, b)
    return re.sub(r"[^a-z0-9]+", "", s)


class Ctx:
    """The people, places and institutions of one note, made on first use."""

    def __init__(self, rng, gaz, note_date):
        self.rng, self.gaz, self.date = rng, gaz, note_date
        self.people = {}
        self.mentioned = set()
        self.inst = {}
        self.addr = {}
        self.dobs = {}
        self.fixed = {}

    # -- people ----------------------------------------------------------
    def person(self, key):
        if key not in self.people:
            sex = None
            if key == "P" and "P.sex" in self.fixed:
                sex = self.fixed["P.sex"]
            self.people[key] = L.invent_person(self.rng, self.gaz, sex=sex)
        return self.people[key]

    def dob(self, key):
        if key not in self.dobs:
            age = self.rng.choice([self.rng.randint(18, 64), self.rng.randint(65, 99),
                                   self.rng.randint(70, 98)])
            if key == "P" and "P.age" in self.fixed:
                age = self.fixed["P.age"]
            d = self.date - datetime.timedelta(days=365 * age + self.rng.randint(1, 360))
            self.dobs[key] = d
        return self.dobs[key]

    def age(self, key):
        d, n = self.dob(key), self.date
        return n.year - d.year - ((n.month, n.day) < (d.month, d.day))

    def _surname_text(self, p, capital):
        s = p.surname()
        if p.tv and capital:
            s = s[0].upper() + s[1:]
        return s

    def _title(self, note, key, p):
        role = ROLES[key]
        pool = TITLES["dr"] if role in ("doctor", "gp") and self.rng.random() < 0.7 else TITLES[p.sex]
        t = self.rng.choice(pool)
        if note.at_sentence_start():
            t = t[0].upper() + t[1:]
        note.add(t + " ")

    def write_person(self, note, key, form):
        p = self.person(key)
        rng = self.rng
        if form == "name":
            form = rng.choice(["full", "t_last", "ini", "t_ini", "t_full"])
        elif form == "ref":
            if key in self.mentioned:
                form = rng.choice(["t_last", "t_last", "first", "last", "poss", "ini"])
            else:
                form = rng.choice(["full", "t_last", "t_ini"])
        self.mentioned.add(key)
        start_cap = note.at_sentence_start()
        if form in ("t_last", "t_ini", "t_full"):
            self._title(note, key, p)
        if form in ("full", "t_full"):
            text = p.first + " " + p.surname()
        elif form in ("t_last",):
            text = self._surname_text(p, rng.random() < 0.7)
        elif form == "last":
            text = self._surname_text(p, start_cap or rng.random() < 0.7)
        elif form in ("ini", "t_ini"):
            text = p.initials + " " + p.surname()
        elif form == "first":
            text = p.first
        elif form == "lower":
            text = p.first.lower()
        elif form == "caps":
            text = rng.choice([p.first + " " + p.surname(), p.surname(),
                               p.initials + " " + p.surname()]).upper()
        elif form == "hdr":
            style = rng.randrange(4)
            if style == 0:
                text = p.last + ", " + p.initials + (" " + p.tv if p.tv else "")
            elif style == 1:
                text = self._surname_text(p, True) + ", " + p.initials
            elif style == 2:
                text = p.last.upper() + ", " + p.first + (" " + p.tv if p.tv else "")
            else:
                text = self._surname_text(p, True) + ", " + p.first
        elif form == "poss":
            text = rng.choice([p.first, self._surname_text(p, True)])
            note.ent(text, "persoon", form, listed=self.gaz.name_listed(text))
            note.add("'s" if not text.endswith("s") else "'")
            return
        elif form == "sig":
            text = rng.choice([p.first + " " + p.surname(), p.initials + " " + p.surname(),
                               p.first + " " + p.surname()])
        else:
            raise KeyError("person form " + form)
        note.ent(text, "persoon", form, listed=self.gaz.name_listed(text))

    # -- institutions ----------------------------------------------------
    def institution(self, key):
        if key in self.inst:
            return self.inst[key]
        rng = self.rng
        if key == "H":
            v = (rng.choice(L.HOSPITALS), "ziekenhuis")
        elif key == "Z":
            v = (rng.choice(L.GGZ), "zorginstelling")
        elif key == "O":
            v = (rng.choice(L.CARE_ORGS), "zorginstelling")
        elif key == "W":
            word = rng.choice(L.HOME_WORDS)
            kind = rng.choice(L.HOME_KINDS)
            name = kind + " " + rng.choice(["De ", "de ", "", "Het "]) + word if rng.random() < 0.8 else word
            if not name.startswith(kind) and rng.random() < 0.5:
                name = "De " + word
            v = (name, "zorginstelling")
        else:  # K: a general practice or health centre
            kind = rng.choice(L.PRACTICE_KINDS)
            r = rng.random()
            if r < 0.35:
                tail = self.person("G").last if rng.random() < 0.5 else L.invent_person(rng, self.gaz).last
                kind = rng.choice(["Huisartsenpraktijk", "Huisartsenpraktijk", "Huisartsengroep"])
            elif r < 0.7:
                tail = rng.choice(self.gaz.places)
            else:
                tail = "De " + rng.choice(L.HOME_WORDS)
            v = (kind + " " + tail, "zorginstelling")
        self.inst[key] = v
        return v

    # -- addresses -------------------------------------------------------
    def address(self, key):
        if key not in self.addr:
            rng = self.rng
            self.addr[key] = (rng.choice(self.gaz.streets), fmt_house_number(rng),
                              fmt_postcode(rng), rng.choice(self.gaz.places))
        return self.addr[key]

    def write_address(self, note, key, form):
        street, number, pc, place = self.address(key)
        rng = self.rng
        if form == "street":
            note.ent(street + " " + number, "locatie", "street+number", number=number)
        elif form == "pc":
            note.ent(pc[0], "locatie", "postcode:" + pc[1])
        elif form == "place":
            self.write_place(note, place)
        elif form == "addr":
            note.ent(street + " " + number, "locatie", "street+number", number=number)
            note.add(rng.choice([", ", ", ", " ", " te "]) if rng.random() < 0.2 else ", ")
            note.ent(pc[0], "locatie", "postcode:" + pc[1])
            note.add(rng.choice([" ", " ", "  "]))
            self.write_place(note, place, caps=rng.random() < 0.2)
        elif form == "block":
            note.ent(street + " " + number, "locatie", "street+number", number=number)
            note.add("\n")
            note.ent(pc[0], "locatie", "postcode:" + pc[1])
            note.add(rng.choice([" ", "  ", "\t"]))
            self.write_place(note, place, caps=rng.random() < 0.35)
        else:
            raise KeyError("address form " + form)

    def write_place(self, note, place, caps=False):
        note.ent(place.upper() if caps else place, "locatie", "place-caps" if caps else "place")

    # -- the dispatcher --------------------------------------------------
    def resolve(self, note, key):
        rng = self.rng
        head, _, form = key.partition(".")
        if head in ROLES and form in ("full", "t_last", "ini", "t_ini", "t_full", "first",
                                      "last", "lower", "caps", "hdr", "poss", "sig",
                                      "name", "ref"):
            return self.write_person(note, head, form)
        if head in ROLES:
            return self._person_detail(note, head, form)
        if head in ("H", "Z", "O", "W", "K"):
            return self._institution_detail(note, head, form)
        if head == "date":
            return self._date(note, form)
        if head == "t":
            return self._trap(note, form)
        if head == "place":
            return self.write_place(note, rng.choice(self.gaz.places))
        if head == "prov":
            return note.ent(rng.choice(self.gaz.provinces), "locatie", "province")
        if head == "gem":
            return note.ent(rng.choice(self.gaz.municipalities), "locatie", "municipality")
        if head == "postbus":
            note.ent("Postbus " + str(rng.randint(1, 99999)), "locatie", "postbus")
            note.add(", ")
            pc = fmt_postcode(rng)
            note.ent(pc[0], "locatie", "postcode:" + pc[1])
            note.add(" ")
            return self.write_place(note, rng.choice(self.gaz.places))
        if head == "url":
            return note.ent(self._url(), "url", "url")
        if head == "phone":
            text, f = fmt_phone(rng, kind=form or None)
            return note.ent(text, "telefoonnummer", f)
        if head == "id":
            return self._identifier(note, form)
        raise KeyError("unknown placeholder {" + key + "}")

    def _person_detail(self, note, key, form):
        rng = self.rng
        if form in ("street", "pc", "place", "addr", "block"):
            return self.write_address(note, key, form)
        if form == "dob":
            text, f = fmt_date(rng, self.dob(key), birth=True)
            return note.ent(text, "datum", f)
        if form == "age":
            text, f = fmt_age(rng, self.age(key))
            return note.ent(text, "leeftijd", f)
        if form == "agenum":
            n = self.age(key)
            text = rng.choice([str(n), f"{n} jaar", f"{n} jr"])
            return note.ent(text, "leeftijd", "leeftijd: N" if text.isdigit() else "jaar")
        if form == "agephr":
            return fmt_age_phrase(rng, note, self.age(key), self.person(key).sex)
        if form == "bsn":
            text, f = fmt_bsn(rng, valid_bsn(rng))
            return note.ent(text, "bsn", f)
        if form == "id":
            return note.ent(str(rng.randint(10 ** 5, 10 ** 8 - 1)).zfill(rng.choice([6, 7, 8])),
                            "id", "number")
        if form in ("phone", "mobile", "landline"):
            kind = {"phone": None, "mobile": "mobile", "landline": "landline"}[form]
            text, f = fmt_phone(rng, kind=kind)
            return note.ent(text, "telefoonnummer", f)
        if form.lower() in _PRONOUNS:
            word = _PRONOUNS[form.lower()][0 if self.person(key).sex == "f" else 1]
            if form.lower() in ("rel", "rel_of"):
                word = rng.choice(word.split("/"))
            if form[0].isupper():
                word = word[0].upper() + word[1:]
            return note.add(word)
        if form == "email":
            p = self.person(key)
            local = rng.choice([
                _slug(p.first) + "." + _slug(p.surname()),
                _slug(p.initials) + _slug(p.last),
                _slug(p.first) + str(rng.randint(1, 99)),
                _slug(p.first)[0] + "." + _slug(p.surname()),
                _slug(p.last) + "." + _slug(p.first)])
            if key in ("S", "D", "G", "Q", "C") and rng.random() < 0.7:
                host = _slug(self.institution(rng.choice("HZOWK"))[0]) + "." + rng.choice(L.TLDS)
            else:
                host = rng.choice(L.MAIL_HOSTS)
            return note.ent(local + "@" + host, "emailadres", "email")
        raise KeyError("person detail " + form)

    def _institution_detail(self, note, key, form):
        name, tag = self.institution(key)
        rng = self.rng
        if form == "":
            kind = {"H": "hospital", "Z": "ggz", "O": "care-org", "W": "care-home", "K": "gp-practice"}[key]
            if key == "H" and (len(name) <= 5 or name.isupper()):
                kind = "hospital-abbr"
            return note.ent(name, tag, kind)
        if form == "addr":
            street, number, pc, place = rng.choice(self.gaz.streets), fmt_house_number(rng), fmt_postcode(rng), rng.choice(self.gaz.places)
            note.ent(street + " " + number, "locatie", "street+number", number=number)
            note.add(rng.choice(["\n", ", ", " | "]))
            note.ent(pc[0], "locatie", "postcode:" + pc[1])
            note.add(" ")
            return self.write_place(note, place)
        if form == "phone":
            text, f = fmt_phone(rng, kind=rng.choice(["landline", "landline", "service"]))
            return note.ent(text, "telefoonnummer", f)
        if form == "email":
            local = rng.choice(["info", "secretariaat", "poli.psychiatrie", "receptie",
                                "verwijzingen", "zorgbemiddeling", "assistente"])
            return note.ent(local + "@" + _slug(name) + "." + rng.choice(L.TLDS), "emailadres", "email")
        if form == "url":
            return note.ent(self._url(_slug(name)), "url", "url")
        raise KeyError("institution detail " + form)

    def _url(self, host=None):
        rng = self.rng
        host = host or rng.choice(["thuisarts", "zorgportaal", "mijngezondheid", "ggzcentraal",
                                   "dementie", "alzheimer-nederland", "zorgkaartnederland",
                                   "mijnkwartaal", "huisartsdelinde", "zorgdomein"])
        tld = rng.choice(L.TLDS)
        scheme = rng.choice(["https://", "http://", "", "", "https://"])
        www = rng.choice(["www.", "www.", "", "mijn.", "portaal."])
        if not scheme and not www:
            www = "www."
        path = rng.choice(["", "", "/afspraak", "/patienten/herhaalrecept",
                           "/folders/valpreventie.pdf", "/contact", "/zoek?q=wondzorg",
                           "/verwijzing?id=" + str(rng.randint(1000, 99999)) + "&type=ggz",
                           "/nieuws/2023/griepprik", "/login"])
        return scheme + www + host + "." + tld + path

    def _identifier(self, note, form):
        rng = self.rng
        label = rng.choice(["patiëntnummer ", "patiëntnr. ", "Pat.nr: ", "dossiernr. ",
                            "dossiernummer ", "cliëntnummer ", "ZIS-nummer ", "registratienummer ",
                            "patientnummer: ", "MRN ", "cliëntnr ", "Pat.nr. "])
        if note.at_sentence_start():
            label = label[0].upper() + label[1:]
        note.add(label)
        digits = rng.choice([6, 7, 7, 8, 10])
        value = str(rng.randint(10 ** (digits - 1), 10 ** digits - 1))
        if rng.random() < 0.1:
            value = rng.choice(["A", "P", "ZIS"]) + "-" + value
        note.ent(value, "id", "record-number")

    def _date(self, note, form):
        rng = self.rng
        if form in ("", "now", "wd"):
            d = self.date
        elif form == "past":
            d = self.date - datetime.timedelta(days=rng.randint(1, 700))
        elif form == "next":
            d = self.date + datetime.timedelta(days=rng.randint(1, 120))
        elif form == "ym":
            d = self.date - datetime.timedelta(days=rng.randint(30, 1500))
            return note.ent(fmt_date(rng, d, style="month yyyy")[0], "datum", "month yyyy")
        elif form == "noyear":
            d = self.date + datetime.timedelta(days=rng.randint(-60, 60))
            text = fmt_date(rng, d, no_year=True)[0]
            return note.ign(text, "datum zonder jaar")
        elif form == "year":
            note.ign(str(self.date.year - rng.randint(1, 30)), "jaartal")
            return None
        else:
            raise KeyError("date form " + form)
        style = "weekday" if form == "wd" else None
        text, f = fmt_date(rng, d, style=style)
        if note.at_sentence_start() and text[0].islower():
            text = text[0].upper() + text[1:]
        note.ent(text, "datum", f)

    def _trap(self, note, kind):
        kind = kind or self.rng.choice(list(TRAPS))
        for piece, is_trap in trap_phrase(self.rng, kind, note.at_sentence_start()):
            if is_trap:
                note.trap(piece, kind)
            else:
                note.add(piece)


def render(ctx, note, template):
    """Write one template into the note."""
    rng = ctx.rng
    template = _CHOICE.sub(lambda m: rng.choice(m.group(1).split("|")), template)
    pos = 0
    for m in _PLACE.finditer(template):
        if m.start() > pos:
            note.add(template[pos:m.start()])
        ctx.resolve(note, m.group(1))
        pos = m.end()
    if pos < len(template):
        note.add(template[pos:])
