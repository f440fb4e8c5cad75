"""Word material for the synthetic care notes: the Debian gazetteers (read
only to sample streets and places, and to tell whether a name is "in the
lists"), hand-written lists of Dutch care institutions, and rules that invent
person names of several origins that are not in those lists.

Everything random goes through the rng the caller passes in, so that the set
is reproducible from the generator's seed.
"""

import os
import re
import sys

FROG_DIR = "/usr/share/frog/nld"

# Particles that are not name words of their own: they are skipped when we
# decide whether a name comes from the lists.
TUSSENVOEGSELS = [
    "van", "van der", "van den", "van de", "de", "den", "der", "ter", "ten",
    "te", "in 't", "van 't", "op de", "in de", "uit den", "'t", "van het",
]
PARTICLES = {"el", "al", "ben", "bou", "ait", "abou", "la", "le", "da", "dos",
             "von"}
PARTICLE_WORDS = set()
for _tv in TUSSENVOEGSELS:
    PARTICLE_WORDS.update(_tv.split())
PARTICLE_WORDS |= PARTICLES


def _read_lines(name):
    path = os.path.join(FROG_DIR, name)
    try:
        with open(path, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()]
    except OSError as e:
        sys.exit(f"gen_notes: cannot read {path} ({e.strerror}); install the "
                 "Debian package frogdata (scripts/setup.sh does)")


class Gazetteers:
    """The Debian lists, loaded once."""

    def __init__(self):
        first = _read_lines("voornamen.ner")
        last = _read_lines("familienamen.ner")
        self.name_words = set()
        for entry in first + last:
            for w in re.split(r"[\s-]+", entry):
                if w:
                    self.name_words.add(w.casefold())
        self.first_names = [n for n in first if re.fullmatch(r"[A-Z][a-zéëèïöü]{2,10}", n)]
        self.surnames = [n for n in last
                         if re.fullmatch(r"((van|de|van der|van den|van de|ter|ten) )?[A-Z][a-zéëïöü]{3,12}", n)]
        suffix = r"(straat|laan|weg|plein|gracht|kade|singel|dijk|hof|pad|dreef|steeg|markt|park|ring|erf)"
        self.streets = [s for s in _read_lines("straten-nld.ner")
                        if re.fullmatch(r"[A-Z][a-zA-Zéëèï' .-]{2,30}" + suffix, s)
                        and "  " not in s]
        self.places = [p for p in _read_lines("plaatsen-nld.ner")
                       if re.fullmatch(r"[A-Z'][A-Za-zâéëèïöüú' -]{2,24}", p)]
        self.municipalities = [g[len("Gemeente "):] for g in _read_lines("gemeenten-nld.ner")
                               if g.startswith("Gemeente ")]
        self.provinces = [p[len("Provincie "):] for p in _read_lines("provincies-nld.ner")
                          if p.startswith("Provincie ")]

    def word_listed(self, word):
        return word.casefold() in self.name_words

    def name_listed(self, name_text):
        """True when any name word of the text (initials, particles and
        titles left out) is in the first-name or surname list."""
        for w in re.split(r"[\s,\-]+", name_text):
            w = w.strip(".'’")
            if len(w) <= 1 or w.casefold() in PARTICLE_WORDS:
                continue
            if re.fullmatch(r"([A-Za-z]\.)+[A-Za-z]?", w):
                continue
            if w.casefold() in self.name_words:
                return True
        return False


# --- names that people in the Netherlands commonly carry (mostly in the lists)

COMMON_FIRST = {
    "f": ["Anna", "Maria", "Johanna", "Petra", "Anouk", "Sanne", "Lotte", "Femke",
          "Ingrid", "Marieke", "Wilma", "Gerda", "Annemiek", "Fatima", "Khadija",
          "Ayşe", "Emine", "Joke", "Truus", "Ria", "Esther", "Daphne", "Naima",
          "Sevda", "Agnieszka", "Kim", "Linda", "Hennie", "Bep", "Greetje",
          "Sjoukje", "Tineke", "Romy", "Fleur", "Priya", "Shanti"],
    "m": ["Jan", "Piet", "Gerrit", "Hendrik", "Willem", "Kees", "Henk", "Johan",
          "Bram", "Daan", "Thijs", "Sander", "Mohammed", "Youssef", "Mustafa",
          "Mehmet", "Ahmet", "Tomasz", "Piotr", "Rob", "Wim", "Cor", "Sjoerd",
          "Jelle", "Ruud", "Erik", "Bas", "Ravi", "Rachid", "Karim", "Harm",
          "Teun", "Jeroen", "Martijn"],
}
COMMON_LAST = [
    "Jansen", "de Vries", "van den Berg", "van Dijk", "Bakker", "Janssen",
    "Visser", "Smit", "Meijer", "de Boer", "Mulder", "de Groot", "Bos", "Vos",
    "Peters", "Hendriks", "van Leeuwen", "Dekker", "Brouwer", "de Wit",
    "Dijkstra", "Smits", "de Graaf", "van der Meer", "van der Linden", "Kok",
    "Jacobs", "de Haan", "Vermeulen", "van den Heuvel", "van der Veen",
    "van den Broek", "de Bruijn", "van der Heijden", "Schouten", "van Beek",
    "Willems", "van Vliet", "Hoekstra", "Koster", "Prins", "Huisman",
    "Kuipers", "Postma", "Molenaar", "Yilmaz", "Kaya", "Demir", "El Amrani",
    "Bouzid", "Kowalski", "Nowak", "Ramdin", "Biharie", "Koopman", "Timmerman",
]

# --- rules that invent names of several origins --------------------------

_SYL = {
    "nl_last_a": ["Hoog", "Breed", "Wester", "Ooster", "Groen", "Brem", "Hazel",
                  "Ekel", "Vinke", "Doorn", "Wolter", "Lamme", "Kruis", "Veen",
                  "Ravel", "Zwaag", "Elzer", "Bolder", "Knol", "Haver", "Snoek",
                  "Wichel", "Tromp", "Harsel", "Ulven", "Gaster", "Lingel",
                  "Dorsel", "Bremer", "Kamper", "Ruiter", "Ottel", "Spaan"],
    "nl_last_b": ["kamp", "veld", "horst", "brink", "beek", "huis", "ink",
                  "stede", "dijk", "broek", "voort", "hof", "schot", "werf",
                  "meijer", "wijk", "lo", "rade", "hage", "stegen", "haar",
                  "hoven", "dorp", "kolk", "mate", "venne"],
    "fy_last_a": ["Wybr", "Sjoer", "Hylk", "Tsjall", "Rink", "Feik", "Ypk",
                  "Jouk", "Durk", "Wiebr", "Oeb", "Hessel", "Folk", "Tjeerd",
                  "Sipk", "Bauk", "Lolk", "Abel", "Gerb", "Jeltj", "Hidd"],
    "fy_last_b": ["ema", "sma", "stra", "inga", "enga", "ama", "ersma", "uma",
                  "ensma", "erda", "ingh"],
    "fy_first": ["Wytske", "Tsjitske", "Hylkje", "Sytske", "Jildou", "Baukje",
                 "Fokje", "Oebele", "Wybren", "Tsjerk", "Ynte", "Rienk", "Hidde",
                 "Ouke", "Auke", "Sjoukje", "Jitske", "Germ", "Hotse", "Doutzen"],
    "fy_first_a": ["Tsjit", "Wyt", "Hylk", "Syt", "Jeld", "Bauk", "Fok", "Oeb",
                   "Wyb", "Tsjer", "Ynt", "Hid", "Sjouk", "Durk", "Jolt",
                   "Lieuw", "Tsjal", "Wopk", "Jolk", "Sjirk"],
    "fy_end_f": ["ske", "je", "tsje", "kje", "ou", "eke", "tje"],
    "fy_end_m": ["ren", "e", "le", "ling", "ke", "de", "o", "er"],
    "sr_first_a": ["Rad", "Ash", "Soek", "Wir", "Kish", "Djoe", "Sun", "Rosh",
                   "Shar", "Dew", "Prem", "Anj", "Ramk", "Saw"],
    "sr_end_f": ["ita", "mani", "ni", "wati", "dei", "ia", "rie"],
    "sr_end_m": ["jen", "wien", "an", "narain", "dath", "esh", "oe", "ko"],
    "ma_first_f": ["Nou", "Sal", "Ikr", "Han", "Ime", "Ham", "Meri", "Zine",
                   "Souf", "Rach", "Fad", "Kaou", "Wid", "Loubn"],
    "ma_first_m": ["Soufi", "Ilya", "Mouh", "Abde", "Bila", "Achr", "Hamz",
                   "Zakar", "Nour", "Yass", "Oussa", "Tari", "Hich"],
    "ma_end_f": ["ra", "ima", "ae", "iya", "ouda", "ima", "ina", "ae"],
    "ma_end_m": ["ane", "ssine", "ssir", "lah", "rif", "ouane", "ame", "q"],
    "ma_last": ["Ouazz", "Bouzamb", "Khattab", "Amrab", "Azzouz", "Harch",
                "Boujd", "Tahir", "Ouaal", "Moussaou", "Mokadd", "Bakkal",
                "Rifaa", "Temsam", "Akhann", "Zaroual", "Haddouch"],
    "ma_last_end": ["i", "ani", "ati", "ouni", "aoui", "ali", "adi", "ouchi"],
    "tr_first_f": ["Yıl", "Gül", "Şen", "Elif", "Dil", "Özl", "Ceyl", "Nur",
                   "Ebr", "Hati", "Sevg", "Tül"],
    "tr_first_m": ["Mert", "Emr", "Bur", "Oğu", "Yus", "Kem", "Ceng", "Hak",
                   "Serk", "Vol", "Erd", "Tolg"],
    "tr_end_f": ["dız", "sen", "nur", "han", "çin", "em", "ay", "iye"],
    "tr_end_m": ["ay", "han", "can", "al", "em", "ur", "iz", "kan"],
    "tr_last_a": ["Kara", "Yıldı", "Öz", "Ak", "Çelen", "Demir", "Kurt",
                  "Aydo", "Koç", "Ars", "Bozk", "Gün", "Taşd", "Erol"],
    "tr_last_b": ["oğlu", "dağ", "kaya", "soy", "türk", "ören", "tepe", "alp",
                  "göz", "başı", "yurt", "el"],
    "sr_first": ["Sharda", "Roshni", "Ashwien", "Rajesh", "Soekarni",
                 "Wiranto", "Marlon", "Glenn", "Shirley", "Ingrid", "Radjen",
                 "Sunita", "Kishan", "Djoeminah", "Rinia"],
    "sr_last_a": ["Ramsar", "Jagess", "Doelw", "Sastrod", "Kartor", "Pahlad",
                  "Mahab", "Soekh", "Brunings", "Wongsop", "Lachm", "Tjon",
                  "Kasanpaw", "Dwarka"],
    "sr_last_b": ["ansing", "ar", "ijt", "ikromo", "edjo", "singh", "ier",
                  "oe", "ira", "ossie", "ansingh", "irodjo"],
    "pl_first_f": ["Małgorz", "Agniesz", "Katarz", "Dorot", "Joann", "Ewel",
                   "Beat", "Wiesław", "Grażyn", "Halin"],
    "pl_first_m": ["Krzyszt", "Grzeg", "Tadeus", "Jarosław", "Mariu",
                   "Zbigni", "Wojci", "Przemy", "Łuk", "Bogus"],
    "pl_end_f": ["ata", "ka", "ina", "ena"],
    "pl_end_m": ["orz", "ek", "an", "usz", "ir"],
    "pl_last_a": ["Wróbl", "Kaczm", "Szczep", "Zieliń", "Grabow", "Jabłoń",
                  "Przyb", "Wiśni", "Dąbr", "Kowalcz", "Pietrz", "Sobcz",
                  "Żuraw", "Michal", "Stępn"],
    "pl_last_b": ["ewicz", "ski", "czyk", "arek", "owski", "iak", "ecki",
                  "yński", "ewski", "uk"],
    "nl_first_f": ["Wil", "Jan", "Gee", "Ger", "Hen", "Aal", "Lie", "Trui",
                   "Mien", "Hil", "Ria", "Dien", "Tjit"],
    "nl_first_m": ["Wob", "Gerr", "Hen", "Jor", "Kor", "Lam", "Ber", "Ev",
                   "Rem", "Tij", "Wub", "Hark", "Egb", "Lub"],
    "nl_first_end_m": ["ke", "it", "dert", "bert", "mer", "rik", "ko", "ert", "bo"],
    "nl_first_end_f": ["tje", "ke", "nie", "dina", "trude", "mina", "lijn"],
}

ORIGINS = ["nl", "nl", "nl", "fy", "ma", "tr", "sr", "pl"]


def _pick(rng, key):
    return rng.choice(_SYL[key])


def _invent_last(rng, origin):
    if origin == "nl":
        tv = rng.choice(["", "", "", "van", "van der", "van de", "de", "ter", "van den", "in 't"])
        core = _pick(rng, "nl_last_a") + _pick(rng, "nl_last_b")
        return tv, core
    if origin == "fy":
        return "", _pick(rng, "fy_last_a") + _pick(rng, "fy_last_b")
    if origin == "ma":
        tv = rng.choice(["", "", "El", "Ben", "Ait"])
        return "", ((tv + " ") if tv else "") + _pick(rng, "ma_last") + _pick(rng, "ma_last_end")
    if origin == "tr":
        return "", _pick(rng, "tr_last_a") + _pick(rng, "tr_last_b")
    if origin == "sr":
        return "", _pick(rng, "sr_last_a") + _pick(rng, "sr_last_b")
    return "", _pick(rng, "pl_last_a") + _pick(rng, "pl_last_b")


def _invent_first(rng, origin, sex):
    if origin == "fy":
        return _pick(rng, "fy_first_a") + _pick(rng, "fy_end_" + sex)
    if origin == "ma":
        return _pick(rng, "ma_first_" + sex) + _pick(rng, "ma_end_" + sex)
    if origin == "tr":
        return _pick(rng, "tr_first_" + sex) + _pick(rng, "tr_end_" + sex)
    if origin == "sr":
        return _pick(rng, "sr_first_a") + _pick(rng, "sr_end_" + sex)
    if origin == "pl":
        return _pick(rng, "pl_first_" + sex) + _pick(rng, "pl_end_" + sex)
    if sex == "f":
        return _pick(rng, "nl_first_f") + _pick(rng, "nl_first_end_f")
    return _pick(rng, "nl_first_m") + _pick(rng, "nl_first_end_m")


def split_tv(surname):
    for tv in sorted(TUSSENVOEGSELS, key=len, reverse=True):
        if surname.lower().startswith(tv + " "):
            return surname[:len(tv)].lower(), surname[len(tv) + 1:]
    return "", surname


class Person:
    """One person of a note: first name, initials, tussenvoegsel and surname
    (which may be a hyphenated double name)."""

    def __init__(self, sex, first, tv, last, origin, listed, initials):
        self.sex, self.first, self.tv, self.last = sex, first, tv, last
        self.origin, self.listed, self.initials = origin, listed, initials

    def surname(self):
        return (self.tv + " " if self.tv else "") + self.last


def _initials(rng, first):
    more = rng.choice(["", "", "", "M.", "J.", "P.", "H.", "A.M.", "C.", "W.J."])
    return first[0].upper() + "." + more


def invent_person(rng, gaz, sex=None, from_lists=None, origin=None):
    """A person; from_lists False gives a name of which no name word is in
    the Debian lists, True one whose names are common (in the lists)."""
    sex = sex or rng.choice("fm")
    if from_lists is None:
        from_lists = rng.random() < 0.4
    if from_lists:
        first = rng.choice(COMMON_FIRST[sex])
        last = rng.choice(COMMON_LAST) if rng.random() < 0.6 else rng.choice(gaz.surnames)
        tv, core = split_tv(last)
        if rng.random() < 0.08:
            core = core + "-" + split_tv(rng.choice(COMMON_LAST))[1]
        return Person(sex, first, tv, core, "lists", True, _initials(rng, first))
    origin = origin or rng.choice(ORIGINS)
    for _ in range(200):
        first = _invent_first(rng, origin, sex)
        tv, core = _invent_last(rng, origin)
        if rng.random() < 0.1:
            core = core + "-" + _invent_last(rng, origin)[1]
        if not gaz.name_listed(first + " " + core):
            return Person(sex, first, tv, core, origin, False, _initials(rng, first))
    raise RuntimeError("could not invent an unlisted name for " + origin)


# --- institutions ---------------------------------------------------------

HOSPITALS = [
    "UMCG", "LUMC", "AMC", "VUmc", "Amsterdam UMC", "UMC Utrecht", "UMCU",
    "Erasmus MC", "Radboudumc", "Maastricht UMC+", "MUMC+", "Rijnstate",
    "Gelre ziekenhuizen", "Isala", "Maasstad Ziekenhuis", "Franciscus Gasthuis",
    "OLVG", "Spaarne Gasthuis", "Rode Kruis Ziekenhuis", "Dijklander Ziekenhuis",
    "Noordwest Ziekenhuisgroep", "Zaans Medisch Centrum", "Flevoziekenhuis",
    "Tergooi MC", "Meander Medisch Centrum", "St. Antonius Ziekenhuis",
    "Diakonessenhuis", "Ziekenhuis Gelderse Vallei", "Ziekenhuis Rivierenland",
    "Canisius Wilhelmina Ziekenhuis", "CWZ", "Maasziekenhuis Pantein",
    "Sint Maartenskliniek", "Jeroen Bosch Ziekenhuis", "JBZ", "ETZ",
    "Elisabeth-TweeSteden Ziekenhuis", "Amphia", "Bravis ziekenhuis",
    "Catharina Ziekenhuis", "Máxima MC", "Anna Ziekenhuis", "Elkerliek",
    "VieCuri", "Laurentius Ziekenhuis", "Zuyderland", "Medisch Spectrum Twente",
    "MST", "ZGT", "Deventer Ziekenhuis", "Saxenburgh", "Treant",
    "Martini Ziekenhuis", "Ommelander Ziekenhuis Groningen",
    "Wilhelmina Ziekenhuis Assen", "Medisch Centrum Leeuwarden", "MCL",
    "Antonius Sneek", "Tjongerschans", "Nij Smellinghe", "Haaglanden MC",
    "HMC", "HagaZiekenhuis", "Reinier de Graaf", "LangeLand", "Groene Hart Ziekenhuis",
    "Alrijne", "Ikazia", "IJsselland Ziekenhuis", "Van Weel-Bethesda Ziekenhuis",
    "ZorgSaam", "Adrz", "Albert Schweitzer ziekenhuis", "ASz",
    "Beatrixziekenhuis", "Slingeland Ziekenhuis", "St Jansdal",
    "Ziekenhuis Amstelland", "BovenIJ", "Antoni van Leeuwenhoek", "AVL",
    "Prinses Máxima Centrum", "Wilhelmina Kinderziekenhuis", "WKZ",
    "Sophia Kinderziekenhuis", "St. Jans Gasthuis", "Frisius MC", "Gelre Apeldoorn",
    "Ziekenhuis Tjongerschans", "Rivas Zorggroep", "SJG Weert",
]
GGZ = [
    "GGZ inGeest", "Arkin", "Parnassia", "GGZ Noord-Holland-Noord", "GGz Centraal",
    "Pro Persona", "GGZ Oost Brabant", "Dimence", "Mediant", "Lentis",
    "GGZ Friesland", "Yulius", "Altrecht", "Reinier van Arkel", "GGZ Delfland",
    "Emergis", "Mondriaan", "GGZ Breburg", "Vincent van Gogh", "GGZ Drenthe",
    "Accare", "Karakter", "Levvel", "De Bascule", "Jellinek", "Tactus",
    "Novadic-Kentron", "Brijder", "GGZ Rivierduinen", "Antes", "Eleos", "Impegno",
]
CARE_ORGS = [
    "Buurtzorg", "Cordaan", "Vivium", "Amsta", "Laurens", "Tante Louise",
    "Careyn", "Zonnehuisgroep Vlaardingen", "Zorggroep Sint Maarten",
    "Thuiszorg West-Brabant", "Zuidoostzorg", "Sensire", "Icare", "Allerzorg",
    "Zorgspectrum", "Amaris", "De Zorgcirkel", "Omring", "Vitalis WoonZorg Groep",
    "Zorggroep Noordwest-Veluwe", "Zorgbalans", "Meriant", "Rivierduinen",
    "Cello", "Ipse de Bruggen", "Philadelphia Zorg", "Zideris", "'s Heeren Loo",
]
HOME_WORDS = ["Horst", "Linde", "Akkers", "Wingerd", "Hofstede", "Klaverweide",
              "Bongerd", "Essenburgh", "Meerwijck", "Wilgenhof", "Rozenhof",
              "Hooge Weide", "Sterrenhof", "Ruwaard", "Valkenhorst", "Lindenhof",
              "Vlinderhof", "Marke", "Weerdstede", "Eikenburg", "Schutse",
              "Zonnewende", "Kievitshof", "Ekkerstee", "Griffioen", "Noorderhaven"]
HOME_KINDS = ["Woonzorgcentrum", "Verpleeghuis", "Zorgcentrum", "Verpleeg- en verzorgingshuis",
              "Woonzorgcentrum", "Zorgcentrum", "Revalidatiecentrum", "Hospice"]
PRACTICE_KINDS = ["Huisartsenpraktijk", "Gezondheidscentrum", "Huisartsenpraktijk",
                  "Huisartsengroep", "Medisch Centrum", "Huisartsenpost"]
TLDS = ["nl", "nl", "nl", "com", "eu"]
MAIL_HOSTS = ["gmail.com", "hotmail.com", "ziggo.nl", "kpnmail.nl", "live.nl",
              "outlook.com", "planet.nl", "home.nl", "xs4all.nl", "hetnet.nl"]
