"""How Dutch care notes write dates, ages, phone numbers, BSNs, house numbers
and postcodes, and the trap phrases that look like personal data but are not.
Each formatter returns the text and a short label of the form it chose (the
scorer reports misses per form)."""

import re

MONTHS = ["januari", "februari", "maart", "april", "mei", "juni", "juli",
          "augustus", "september", "oktober", "november", "december"]
MONTHS_SHORT = ["jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep",
                "okt", "nov", "dec"]
WEEKDAYS = ["maandag", "dinsdag", "woensdag", "donderdag", "vrijdag",
            "zaterdag", "zondag"]
WEEKDAYS_SHORT = ["ma", "di", "wo", "do", "vr", "za", "zo"]


def fmt_date(rng, d, style=None, birth=False, no_year=False):
    dd, mm, yyyy, yy = d.day, d.month, d.year, d.year % 100
    if no_year:
        return rng.choice([
            f"{dd} {MONTHS[mm - 1]}", f"{dd} {MONTHS_SHORT[mm - 1]}.",
            f"{WEEKDAYS[d.weekday()]} {dd} {MONTHS[mm - 1]}", f"{dd:02d}-{mm:02d}",
            f"{dd}/{mm}"]), "no-year"
    styles = {
        "dd-mm-yyyy": f"{dd:02d}-{mm:02d}-{yyyy}",
        "d-m-yyyy": f"{dd}-{mm}-{yyyy}",
        "d-m-yy": f"{dd}-{mm}-{yy:02d}",
        "dd/mm/yyyy": f"{dd:02d}/{mm:02d}/{yyyy}",
        "d/m/yyyy": f"{dd}/{mm}/{yyyy}",
        "dd.mm.yyyy": f"{dd:02d}.{mm:02d}.{yyyy}",
        "yyyy-mm-dd": f"{yyyy}-{mm:02d}-{dd:02d}",
        "d month yyyy": f"{dd} {MONTHS[mm - 1]} {yyyy}",
        "d mon. yyyy": f"{dd} {MONTHS_SHORT[mm - 1]}. {yyyy}",
        "d mon yyyy": f"{dd} {MONTHS_SHORT[mm - 1]} {yyyy}",
        "d mon. 'yy": f"{dd} {MONTHS_SHORT[mm - 1]}. '{yy:02d}",
        "d-mon-yyyy": f"{dd}-{MONTHS_SHORT[mm - 1]}-{yyyy}",
        "month yyyy": f"{MONTHS[mm - 1]} {yyyy}",
        "weekday": f"{WEEKDAYS[d.weekday()]} {dd} {MONTHS[mm - 1]} {yyyy}",
        "wd dd-mm-yyyy": f"{WEEKDAYS_SHORT[d.weekday()]} {dd:02d}-{mm:02d}-{yyyy}",
        "d Month yyyy": f"{dd} {MONTHS[mm - 1].capitalize()} {yyyy}",
    }
    if style is None:
        weights = [("dd-mm-yyyy", 8), ("d-m-yyyy", 3), ("d-m-yy", 3), ("dd/mm/yyyy", 2),
                   ("d/m/yyyy", 2), ("dd.mm.yyyy", 2), ("yyyy-mm-dd", 2),
                   ("d month yyyy", 5), ("d mon. yyyy", 2), ("d mon yyyy", 1),
                   ("d mon. 'yy", 1), ("d-mon-yyyy", 1), ("weekday", 2),
                   ("wd dd-mm-yyyy", 1), ("d Month yyyy", 1)]
        if not birth:
            weights.append(("month yyyy", 1))
        style = rng.choices([w[0] for w in weights], [w[1] for w in weights])[0]
    return styles[style], style


def fmt_age(rng, n):
    form = rng.choice(["jaar", "jaar", "jarige", "jr", "jr-compact", "jaar oud", "j"])
    text = {"jaar": f"{n} jaar", "jarige": f"{n}-jarige", "jr": f"{n} jr",
            "jr-compact": f"{n}jr", "jaar oud": f"{n} jaar oud", "j": f"{n} j"}[form]
    return text, form


def fmt_age_phrase(rng, note, n, sex):
    """Writes an age inside a phrase: "een 45-jarige vrouw", "een dame van
    92", "leeftijd: 45"; the span holds the number and its unit word."""
    old = n >= 70
    noun = {"f": ["vrouw", "dame", "patiënte", "mevrouw"] if old else ["vrouw", "patiënte", "jonge vrouw"],
            "m": ["man", "heer", "patiënt", "meneer"] if old else ["man", "patiënt", "jongeman"]}[sex]
    style = rng.randrange(6)
    if style == 0:
        note.add("een ")
        note.ent(f"{n}-jarige", "leeftijd", "jarige")
        note.add(" " + rng.choice(noun))
    elif style == 1:
        note.add("een " + rng.choice(noun) + " van ")
        note.ent(str(n), "leeftijd", "van N")
    elif style == 2:
        note.add("een " + rng.choice(noun) + " van ")
        note.ent(f"{n} jaar", "leeftijd", "van N jaar")
    elif style == 3:
        note.add(rng.choice(["leeftijd: ", "Leeftijd: ", "lft ", "leeftijd "]))
        note.ent(str(n), "leeftijd", "leeftijd: N")
    elif style == 4:
        note.add("een " + rng.choice(noun) + ", ")
        note.ent(f"{n} jaar", "leeftijd", "jaar")
    else:
        note.add(rng.choice(noun) + " (")
        note.ent(rng.choice([f"{n} jr", f"{n}jr", f"{n} jaar"]), "leeftijd", "jr")
        note.add(")")


def valid_bsn(rng):
    while True:
        d = [rng.randint(1, 9)] + [rng.randint(0, 9) for _ in range(7)]
        s = sum(d[i] * (9 - i) for i in range(8))
        last = s % 11
        if last <= 9:
            return "".join(map(str, d)) + str(last)


def fmt_bsn(rng, b):
    form = rng.choice(["plain", "plain", "plain", "dots", "spaces", "4-2-3 spaces"])
    text = {"plain": b, "dots": f"{b[:4]}.{b[4:6]}.{b[6:]}",
            "spaces": f"{b[:3]} {b[3:6]} {b[6:]}", "4-2-3 spaces": f"{b[:4]} {b[4:6]} {b[6:]}"}[form]
    return text, form


AREA2 = ["010", "013", "015", "020", "023", "024", "026", "030", "033", "035",
         "036", "038", "040", "043", "045", "046", "050", "053", "055", "058",
         "070", "071", "072", "073", "074", "075", "076", "077", "078", "079"]
AREA3 = ["0111", "0113", "0114", "0115", "0117", "0118", "0161", "0162", "0164",
         "0165", "0166", "0168", "0172", "0174", "0180", "0181", "0182", "0183",
         "0184", "0186", "0187", "0222", "0223", "0224", "0226", "0227", "0228",
         "0229", "0251", "0252", "0255", "0294", "0297", "0299", "0313", "0314",
         "0315", "0316", "0317", "0318", "0320", "0321", "0341", "0342", "0343",
         "0344", "0345", "0346", "0347", "0348", "0411", "0412", "0413", "0416",
         "0418", "0475", "0478", "0481", "0485", "0486", "0487", "0488", "0492",
         "0493", "0495", "0497", "0499", "0511", "0512", "0513", "0514", "0515",
         "0516", "0517", "0518", "0519", "0521", "0522", "0523", "0524", "0525",
         "0527", "0528", "0529", "0541", "0543", "0544", "0545", "0546", "0547",
         "0548", "0561", "0562", "0566", "0570", "0571", "0572", "0573", "0575",
         "0577", "0578", "0591", "0592", "0593", "0594", "0595", "0596", "0597",
         "0598", "0599"]


def _digits(rng, n):
    return "".join(str(rng.randint(0, 9)) for _ in range(n))


def fmt_phone(rng, kind=None):
    kind = kind or rng.choice(["mobile", "mobile", "landline", "landline", "intl", "service"])
    if kind == "mobile":
        s = _digits(rng, 8)
        s = str(rng.randint(1, 9)) + s[1:]
        forms = {"06-8": f"06-{s}", "06 8": f"06 {s}", "06 4 4": f"06 {s[:4]} {s[4:]}",
                 "06-4 4": f"06-{s[:4]} {s[4:]}", "0610": f"06{s}",
                 "06 - 2 2 2 2": f"06 - {s[:2]} {s[2:4]} {s[4:6]} {s[6:]}",
                 "06-2 2 2 2": f"06-{s[:2]} {s[2:4]} {s[4:6]} {s[6:]}",
                 "+31 6": f"+31 6 {s}", "+31 (0)6": f"+31 (0)6 {s}",
                 "+316": f"+316{s}", "0031 6": f"0031 6 {s}", "+31 6 2 2 2 2": f"+31 6 {s[:2]} {s[2:4]} {s[4:6]} {s[6:]}"}
    elif kind == "landline" or kind == "intl":
        if rng.random() < 0.5:
            a = rng.choice(AREA2)
            s = str(rng.randint(2, 9)) + _digits(rng, 6)
            groups = f"{s[:3]} {s[3:5]} {s[5:]}"
        else:
            a = rng.choice(AREA3)
            s = str(rng.randint(2, 9)) + _digits(rng, 5)
            groups = f"{s[:2]} {s[2:4]} {s[4:]}"
        if kind == "intl":
            forms = {"+31 area": f"+31 {a[1:]} {s}", "+31 (0)area": f"+31 (0){a[1:]} {groups}",
                     "0031 area": f"0031 {a[1:]} {s}", "+31area": f"+31{a[1:]}{s}"}
        else:
            forms = {"area-n": f"{a}-{s}", "area n": f"{a} {s}", "area - groups": f"{a} - {groups}",
                     "area groups": f"{a} {groups}", "(area) groups": f"({a}) {groups}",
                     "(area) n": f"({a}) {s}", "area-groups": f"{a}-{groups}", "solid": f"{a}{s}"}
    else:
        pre = rng.choice(["085", "088", "088", "091", "0800", "0900"])
        if pre in ("0800", "0900"):
            s = _digits(rng, rng.choice([4, 7]))
            forms = {"service-n": f"{pre}-{s}", "service n": f"{pre} {s}",
                     "service groups": f"{pre} {s[:3]} {s[3:]}" if len(s) == 7 else f"{pre} {s}"}
        else:
            s = str(rng.randint(1, 9)) + _digits(rng, 6)
            forms = {"08x-n": f"{pre}-{s}", "08x groups": f"{pre} {s[:3]} {s[3:5]} {s[5:]}",
                     "08x n": f"{pre} {s}", "(08x) groups": f"({pre}) {s[:3]} {s[3:5]} {s[5:]}"}
    key = rng.choice(list(forms))
    return forms[key], kind + ":" + key


def fmt_house_number(rng):
    n = rng.choice([rng.randint(1, 40), rng.randint(1, 40), rng.randint(1, 250)])
    form = rng.choices(["n", "na", "nA", "n a", "n-m", "n bis", "n-hs", "n II", "n-1", "n-III", "n hs", "n-A"],
                       [10, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1])[0]
    return {"n": str(n), "na": f"{n}{rng.choice('abcd')}", "nA": f"{n}{rng.choice('ABC')}",
            "n a": f"{n} {rng.choice('abc')}", "n-m": f"{n}-{n + 2}", "n bis": f"{n} bis",
            "n-hs": f"{n}-hs", "n II": f"{n} {rng.choice(['I', 'II', 'III'])}",
            "n-1": f"{n}-{rng.randint(1, 4)}", "n-III": f"{n}-{rng.choice(['I', 'II', 'III'])}",
            "n hs": f"{n} hs", "n-A": f"{n}-{rng.choice('ABC')}"}[form]


def fmt_postcode(rng):
    digits = str(rng.randint(1000, 9999))
    while True:
        letters = rng.choice("ABCDEGHJKLMNPRSTVWXZ") + rng.choice("ABCDEGHJKLMNPRSTVWXZ")
        if letters not in ("SA", "SD", "SS"):
            break
    form = rng.choices(["1234 AB", "1234AB", "1234 ab"], [6, 3, 1])[0]
    text = {"1234 AB": f"{digits} {letters}", "1234AB": digits + letters,
            "1234 ab": f"{digits} {letters.lower()}"}[form]
    return text, form


# --- traps: text that a detector must leave alone; <...> marks the trap span

TRAPS = {
    "eponiem": [
        "bekend met de ziekte van <Parkinson>", "<Parkinson> sinds enkele jaren",
        "dementie bij de ziekte van <Alzheimer>", "<Alzheimerdementie>, matig stadium",
        "ziekte van <Crohn> in de voorgeschiedenis", "M. <Crohn> rustig",
        "syndroom van <Down>", "<Korsakovsyndroom> na jarenlang alcoholgebruik",
        "syndroom van <Korsakov>", "<Hodgkin>-lymfoom in 2e lijn behandeld",
        "morbus <Hodgkin> in de jeugd", "syndroom van <Cushing> uitgesloten",
        "ziekte van <Graves>", "chorea van <Huntington> in de familie",
        "ziekte van <Ménière> met draaiduizeligheid", "fenomeen van <Raynaud>",
        "syndroom van <Sjögren>", "ziekte van <Addison>", "ziekte van <Bechterew>",
        "syndroom van <Guillain-Barré> doorgemaakt", "encefalopathie van <Wernicke>",
        "stoornis in het autismespectrum (voorheen <Asperger>)",
        "syndroom van <Gilles de la Tourette>", "ziekte van <Kahler>",
        "contractuur van <Dupuytren>", "<Barrett>-oesofagus, surveillance",
        "ziekte van <Lyme> na tekenbeet", "thyreoïditis van <Hashimoto>",
        "ziekte van <Pfeiffer>", "parese van <Bell> links",
        "<Babinski> negatief", "<Lasègue> negatief", "EMV volgens <Glasgow> 15",
        "ziekte van <Paget>", "ziekte van <Parkinson>", "<Alzheimer>",
    ],
    "gewoon_woord": [
        "haalt zelf brood bij de <bakker>", "zoon werkt als <visser>",
        "vader was <boer> in het dorp", "opa was <smit> van beroep",
        "was jarenlang <koster> van de kerk", "huid rond de wond is <wit> en week",
        "vader was <molenaar>", "wandelt graag in het <bos>",
        "zag een <vos> in de tuin", "in de <winter> somberder",
        "werkte als <kok> in een restaurant", "zit graag in de <hoek> van de huiskamer",
        "de <post> wordt door de buurvrouw opgehaald", "toen zij <jong> was",
        "loopt elke dag langs de <dijk>", "kleinzoon is <timmerman>",
        "de <buren> komen dagelijks langs", "doet erg haar <best>",
        "kon de <hoorn> van de telefoon niet vinden", "de tuin grenst aan een <beek>",
        "zat lang in de <zon>", "wordt door <de boer> naast de deur geholpen",
        "kreeg een <roos> van haar kleindochter",
        "is een <groot> deel van de dag op bed", "heeft <hoop> op herstel",
        "<rust> en regelmaat helpen", "de <zorg> is overgedragen",
    ],
    "zinsbegin": [
        "<Zorg> dragen voor voldoende vochtinname.", "<Hoop> dat de nieuwe medicatie aanslaat.",
        "<Rust> op de afdeling.", "<Goed> gegeten en gedronken.", "<Sterk> wisselende stemming.",
        "<Even> gebeld met de apotheek.", "<Heel> vermoeid na de fysiotherapie.",
        "<Wil> graag naar huis.", "<Dan> komt de dochter morgen.", "<Groot> deel van de dag op bed.",
        "<Klein> wondje op de onderarm.", "<Groen> sputum opgehoest.", "<Geel> verkleurde sclerae.",
        "<Post> samen met mevrouw doorgenomen.",
        "<Berg> van wasgoed in de kamer opgeruimd.", "<Bos> bloemen gekregen van familie.",
        "<Roos> op de hoofdhuid, shampoo gegeven.", "<Winterjas> klaargelegd voor de wandeling.",
        "<Zon> scheen, even buiten gezeten.",
    ],
    "maand_dag": [
        "<maandag> gaat zij naar de dagbesteding", "in <maart> wordt het zorgplan geëvalueerd",
        "<dinsdag> en <donderdag> douchen", "eind <juni> terug voor controle",
        "volgende <woensdag> komt de fysiotherapeut", "sinds <januari> slechter ter been",
        "<vrijdag>middag bezoek van de kinderen", "in <december> ging het nog goed",
        "op <zaterdag> geen bezoek gehad", "<zondag> naar de kerkdienst geweest",
        "begin <september> start de training",
    ],
    "medicatie": [
        "<paracetamol 500 mg 4 dd>", "<oxazepam 10 mg zo nodig>", "<metoprolol 50 mg 1 dd>",
        "<haloperidol 1 mg>", "<temazepam 10 mg a.n.>", "<Movicolon 1 sachet>",
        "<2 dd 1 tablet>", "<10 ml lactulose>", "<quetiapine 25 mg>",
        "<lorazepam 1 mg>", "<furosemide 40 mg>", "<Sinemet 125 mg 3 dd>",
        "<Seroquel 50 mg>", "<Risperdal 1 mg>", "<citalopram 20 mg>", "<clozapine 300 mg>",
        "<Fragmin 2500 IE>", "<Pantozol 40 mg>", "<Zyprexa 5 mg>", "<Akineton 2 mg>",
        "<Dafalgan 1 g>", "<Oramorph 5 mg/2,5 ml>", "<Haldol 0,5 mg>",
    ],
    "tijd": ["om <10:30>", "om <14.00 uur>", "rond <8 uur>", "om <23:15>",
             "tussen <13.30> en <14.00 uur>", "om <7.45 uur>", "<06:00>"],
    "kamer": ["<kamer 12>", "<bed 3>", "<kamer 2.14>", "<unit 4>", "<kamer 104>",
              "<bed 12>", "<box 7>", "<kamer 7b>"],
    "duur": ["al <6 jaar> getrouwd", "<3 jaar> geleden", "sinds <2 weken>",
             "al <40 jaar> samen", "<10 jaar> gerookt", "<20 jaar> bij de gemeente gewerkt",
             "sinds <5 dagen>", "al <12 jaar> weduwe", "<2 maanden> geleden gevallen",
             "na <45 jaar> huwelijk"],
    "meetwaarde": ["<Hb 8.1>", "<RR 140/90>", "<pols 72/min>", "<temp 37,8>",
                   "<sat 96%>", "<CRP 45>", "<glucose 7,8 mmol/l>", "<MMSE 24/30>",
                   "<GAF 45>", "<BMI 27>", "<eGFR 58>", "<INR 2.4>", "<gewicht 72 kg>",
                   "<RR 128/76>", "<Hb 7.4 mmol/l>", "<MoCA 21/30>", "<pijnscore 6>",
                   "<VAS 7>", "<NRS 4>"],
    "afdeling": ["<FACT-team>", "afdeling <Interne>", "de <SEH>", "de <IC>",
                 "afdeling <Cardiologie>", "het <wijkteam>", "het <ACT-team>",
                 "de <crisisdienst>", "polikliniek <Geriatrie>", "afdeling <Neurologie>",
                 "de <HAP>", "de <MDL-arts>", "team <Psychose>", "de <PAAZ>",
                 "afdeling <Chirurgie>", "de <CCU>", "de <huisartsenpost>"],
}

_TRAP_MARK = re.compile(r"<([^<>]*)>")


def trap_phrase(rng, kind, sentence_start):
    """The pieces of one trap phrase as (text, is_trap) pairs."""
    phrase = rng.choice(TRAPS[kind])
    if sentence_start and phrase[0].islower():
        phrase = phrase[0].upper() + phrase[1:]
    pieces, pos = [], 0
    for m in _TRAP_MARK.finditer(phrase):
        if m.start() > pos:
            pieces.append((phrase[pos:m.start()], False))
        pieces.append((m.group(1), True))
        pos = m.end()
    if pos < len(phrase):
        pieces.append((phrase[pos:], False))
    return pieces
