"""Note templates by kind. See render.py for the «choice» and {placeholder}
marks. Person keys: P patient, R relative, S nurse, D doctor, G general
practitioner, Q another professional, C colleague. Institution keys: H
hospital, Z mental-health organisation, O care organisation, W care home,
K general practice. {t.KIND} writes a trap phrase."""

# -- nursing reports -------------------------------------------------------

NURSE_HEAD = [
    "Overdracht {date.wd}\n{t.kamer} – {P.hdr}:\n",
    "Wijkverpleging {O}, cliënt {P.ini}, {P.addr}\n{date} – {S.first}:\n",
    "{S.sig} | {date} | {P.last}\n",
    "Rapportage {date} {t.tijd} – {S.first}« (EVV)| (vpk)| (verzorgende IG)|»:\n",
    "{date.wd}, «dagdienst|avonddienst|nachtdienst» ({S.sig})\n",
    "Datum: {date}\tDienst: «vroeg|laat|nacht»\tMedewerker: {S.full}\n",
    "{date} «D|A|N»-dienst, {S.first}:\n",
    "Cliënt: {P.hdr}\tKamer: {t.kamer}\n{date} – ",
    "{P.caps} – rapportage {date}\n",
    "Dagrapportage {date.noyear}, {S.first}\n",
]
NURSE_BODY = [
    "{P.Mevr} heeft goed geslapen en is {t.tijd} zelf opgestaan.",
    "{P.t_last} was vannacht onrustig, {t.medicatie} gegeven met effect.",
    "{P.ref} klaagt over pijn in de rug, {t.medicatie} gegeven.",
    "{P.Zij} vertelt dat «haar|zijn» {R.rel} {R.full} morgen op bezoek komt.",
    "{R.Rel} {R.t_last} belde {t.tijd} en vroeg naar het welzijn van {P.haar} «moeder|vader|partner».",
    "{t.zinsbegin} {P.Mevr} at de helft van de broodmaaltijd.",
    "Wond aan het onderbeen verzorgd volgens wondbeleid, {P.Zij} gaf aan dat het minder pijn doet.",
    "{P.first} zat vanmiddag in de huiskamer en deed mee aan het zingen.",
    "{P.Mevr} vertelt over vroeger: {t.gewoon_woord}.",
    "Controles: {t.meetwaarde}, {t.meetwaarde}.",
    "{t.maand_dag}, «afgesproken met|doorgegeven aan» {R.first}.",
    "Bij de ochtendzorg geholpen, {P.ze} was wat suf. {t.meetwaarde}.",
    "Afspraak bij de tandarts op {date.next} {t.tijd}, {R.rel} {R.first} gaat mee.",
    "Voorgeschiedenis: {t.eponiem}.",
    "{P.Zij} wil graag terug naar «haar|zijn» oude huis aan de {P.street} in {P.place}.",
    "Verhuisd naar {t.kamer}, {P.ze} herkent de nieuwe plek nog niet.",
    "{P.first}'s bril is gemaakt, «opgehaald|bezorgd» door {R.ref}.",
    "Valincident {t.tijd} bij de badkamer; {D.t_last} «geïnformeerd|gebeld», geen letsel.",
    "Geen ontlasting sinds 3 dagen, {t.medicatie} gestart in overleg met {D.t_last}.",
    "{P.Mevr} was boos op {S.first} omdat de thee te laat kwam.",
    "Vanavond bezoek gehad van {R.full} en «de kleinkinderen|haar man|zijn vrouw».",
    "Gevraagd of {P.ze} vaker wil douchen; {t.maand_dag}.",
    "Vocht-/voedingslijst bijgehouden. {t.zinsbegin}",
    "{P.Mevr} heeft «opnieuw|weer» gevraagd naar «haar|zijn» poes.",
    "{S.first} heeft met {P.lower} de krant gelezen.",
    "{t.zinsbegin} In het gesprek met {R.first} kwam naar voren: {t.duur}.",
    "Wijkverpleging: bezoek aan huis, {P.street} te {P.place}. {P.Mevr} deed zelf open.",
    "{P.poss} dochter belde vanuit {place} met vragen over de medicatie ({t.medicatie}).",
    "Gesprek met {P.lower} over de verhuizing; {P.ze} wil niet naar {W}.",
    "{P.Mevr} is verhuisd van {place} naar {P.place}, nieuwe huisarts is {G.t_ini}.",
    "Steunkousen aangetrokken. {t.zinsbegin} {P.Zij} vroeg naar {R.first}.",
    "Bloedsuiker {t.tijd}: {t.meetwaarde}. {D.t_last} gaf akkoord voor {t.medicatie}.",
    "{P.caps} weigert vandaag de zorg. Overleg met {C.full} (teamleider).",
    "{R.Rel} {R.first} heeft de sleutel van de woning aan de {P.street}; bellen via {R.phone}.",
    "Afspraak gemaakt bij {H}, polikliniek, op {date.next} {t.tijd}. Vervoer via de Regiotaxi.",
    "{P.first} had vannacht {t.duur} niet zo goed geslapen als nu, zegt {P.ze} zelf.",
    "Schoenen van {P.first} liggen bij de receptie van {W}.",
    "De pedicure komt {date.noyear} voor {P.t_last}.",
    "{t.maand_dag}; {P.Mevr} heeft er zin in.",
    "Gebeld met apotheek {place} over {t.medicatie}, wordt {date.noyear} geleverd.",
]
NURSE_CLOSE = ["", "", "\n– {S.first}", "\nGr. {S.first}", "\n{S.sig}, EVV"]

# -- SOAP notes (general practice, out-of-hours, ward round) ------------------

SOAP_HEAD = [
    "Consult {date} – {D.t_last}\n", "{K}\nConsult d.d. {date}\n",
    "Patiënt: {P.hdr} ({P.age}), geb. {P.dob}\n",
    "{date} visite {G.t_ini}\n", "HAP-consult {date} {t.tijd}\n",
]
SOAP_S = [
    "S: {P.Mevr} belt zelf, klaagt over duizeligheid. Woont alleen in {P.place}. Vorige week gezien door {G.t_last}.",
    "S: via {R.rel} ({R.phone}): {P.first} is sinds gisteren verward. {t.maand_dag}.",
    "S: controle bloeddruk. {t.zinsbegin}",
    "S: {P.agephr}, «komt|belt» met {P.haar} {R.rel} i.v.m. «koorts|hoesten|buikpijn|duizeligheid» sinds 3 dagen.",
    "S: pt. vertelt over de thuissituatie ({t.duur}). Bekend met {t.eponiem}.",
    "S: «klachten|pijn» nemen toe, {P.ze} slaapt slecht. Gebruikt {t.medicatie}.",
    "S: {R.rel} {R.full} maakt zich zorgen, {P.mevr} vergeet veel.",
    "S: {t.zinsbegin} Verder geen klachten.",
]
SOAP_O = [
    "O: {t.meetwaarde}, {t.meetwaarde}, {t.meetwaarde}. Buik soepel.",
    "O: alert, goed aanspreekbaar. {t.meetwaarde}. Pulm: VAG, geen bijgeluiden.",
    "O: {t.meetwaarde}. Wond rustig, geen roodheid.",
    "O: MMSE afgenomen: {t.meetwaarde}.",
]
SOAP_E = [
    "E: «virale infectie|UWI|exacerbatie COPD|delier» e.c.i. DD {t.eponiem}.",
    "E: «cognitieve achteruitgang|valneiging|decompensatio cordis», {t.eponiem} bekend.",
    "E: geen aanwijzingen voor ernstige pathologie.",
]
SOAP_P = [
    "P: doorverwezen naar {Z}, aanmelding via {Z.email}. {t.maand_dag}.",
    "P: recept {t.medicatie}, apotheek {place}. Bij geen verbetering op {date.next} terug.",
    "P: {t.medicatie}, controle over 1 week. Bij verslechtering bellen: {K.phone}.",
    "P: verwijzing naar {H} (afdeling Geriatrie), aanvraag via {url}.",
    "P: overleg met {Q.t_ini} (specialist ouderengeneeskunde) van {O}.",
    "P: {t.medicatie}. Uitleg gegeven, zie ook {url}. Terug op {date.next}.",
    "P: afspraak {date.noyear} {t.tijd} bij {G.t_last}.",
]

# -- letters from the general practitioner ------------------------------------

GP_LETTER = [
    "{K}\n{K.addr}\nTel. {K.phone}\n«E-mail|Email|Mail»: {K.email}\n\n"
    "Aan: {H}, afdeling «Neurologie|Interne geneeskunde|Geriatrie|Cardiologie»\n"
    "Betreft: {P.hdr}, geb. {P.dob}\nBSN: {P.bsn}\nAdres: {P.addr}\n\n"
    "Geachte collega,\n\n"
    "Hierbij verwijs ik {P.agephr} naar uw polikliniek in verband met {BODY}\n\n"
    "Met collegiale groet,\n\n{G.t_ini}\nhuisarts\n",

    "{date}\n\nGeachte {D.t_last},\n\nGraag uw aandacht voor {P.t_ini} ({P.age}), wonende {P.addr}, "
    "in verband met {BODY}\n\nPatiënt is telefonisch bereikbaar op {P.phone}.\n\n"
    "Vriendelijke groet,\n{G.sig}\n{K}\n{K.url}\n",

    "VERWIJSBRIEF\n\nVerwijzer:\t{G.t_ini}, {K}\nAGB-code:\t{id}\nPatiënt:\t{P.caps}\n"
    "Geboortedatum:\t{P.dob}\nVerzekerd bij:\t«VGZ|CZ|Zilveren Kruis|Menzis», polisnr. {P.id}\n"
    "Datum verwijzing:\t{date}\n\nReden: {BODY}\n",
]
GP_BODY = [
    "toenemende geheugenklachten sinds {date.ym}. {R.Rel} {R.full} ziet dat {P.ze} de weg kwijtraakt in {P.place}. "
    "In de familie komt {t.eponiem} voor. Medicatie: {t.medicatie}, {t.medicatie}.",
    "pijn op de borst bij inspanning. {t.meetwaarde}, {t.meetwaarde}. Sociaal: {t.duur}. "
    "{P.first} werkte als buschauffeur in {gem}.",
    "een zwelling in de hals die {P.ze} sinds {date.past} opmerkt. DD {t.eponiem}. Graag uw beoordeling.",
    "recidiverende vallen. {P.Mevr} woont alleen aan de {P.street}, {P.pc} {P.place}; thuiszorg door {O}.",
    "buikpijn en wisselend defecatiepatroon. {t.eponiem}? {t.meetwaarde}. Eerder gezien in {H} op {date.past}.",
]

# -- discharge letters --------------------------------------------------------

DISCHARGE = [
    "{H}\n{H.addr}\n\n{K}\nT.a.v. {G.t_ini}\n{K.addr}\n\n{date}\n\n"
    "Betreft: {P.t_ini}, geboren {P.dob}, {P.addr}\nPatiëntnummer: {P.id}\n\n"
    "Geachte collega,\n\nUw «patiënt|patiënte» werd van {date.past} tot {date} opgenomen op {t.afdeling}. {DBODY}\n\n"
    "Met vriendelijke groet,\n\n{D.t_ini}, «internist|geriater|cardioloog|longarts» i.o.\n"
    "Secretariaat: {H.phone}\n",

    "ONTSLAGBRIEF\n{H} – {t.afdeling}\n\nNaam: {P.hdr}\nGeb.datum: {P.dob}\n{id}\n"
    "Opname: {date.past}\tOntslag: {date}\n\n{DBODY}\n\nBeleid: {t.medicatie}; controle {date.next} op de polikliniek. "
    "Bij vragen kunt u bellen met {D.t_last}, {H.phone}.\n",

    "Geachte {G.t_last},\n\nOp {date.wd} werd {P.agephr} via {t.afdeling} opgenomen. {DBODY} "
    "Thuiszorg via {O} is «hervat|opgestart»; {R.rel} {R.full} ({R.phone}) is op de hoogte.\n\n"
    "Hoogachtend,\n{D.sig}\n",
]
DISCHARGE_BODY = [
    "Reden van opname was een «pneumonie|urosepsis|heupfractuur|delier». Voorgeschiedenis: {t.eponiem}, "
    "hypertensie. Lab: {t.meetwaarde}, {t.meetwaarde}. Na behandeling knapte {P.ze} op.",
    "Tijdens de opname verbleef {P.ze} op {t.kamer}. {t.zinsbegin} Ontslag naar {W} in {P.place}.",
    "{P.Mevr} was bij opname gedesoriënteerd. Bekend met {t.eponiem}. Medicatie bij ontslag: "
    "{t.medicatie}, {t.medicatie}.",
    "Wij hebben {P.haar} {R.rel}, {R.t_full}, op {date.past} gesproken. Revalidatie volgt in {W}.",
]

# -- psychiatric notes --------------------------------------------------------

PSYCH = [
    "Verslag {Z}, {t.afdeling}\nDatum: {date}\nBehandelaar: {D.t_ini}, psychiater\n\n"
    "Cliënt: {P.hdr}, {P.age}\n\n{PBODY}\n",
    "Aanwezig: {P.first}, {S.full} (SPV), {D.t_last} (psychiater)\n\n{PBODY}\n\nVolgende afspraak {date.next} {t.tijd}.\n",
    "Crisisbeoordeling {date.wd} {t.tijd}\nVerwezen door: {G.t_last}, {K}\nAdres cliënt: {P.addr}\n\n{PBODY}\n",
    "{P.caps} ({P.dob}) – behandelplanbespreking {date}\n\n{PBODY}\n\nOpgesteld door {S.sig}, {Z}\n",
]
PSYCH_BODY = [
    "{P.Zij} is opgegroeid in {place} ({prov}) en woont nu met {P.haar} {R.rel} aan de {P.street}. {t.duur}.",
    "Contact met {P.haar} ambulant begeleider {Q.full} van {O} ({Q.phone}). {t.zinsbegin}",
    "Beschikking rechterlijke machtiging afgegeven op {date.past}; advocaat mr. {Q.last}. {t.meetwaarde}.",
    "{P.first} heeft {t.duur} geen contact met vader {R.first}. Vertelt over de {t.gewoon_woord}.",
    "{P.Mevr} vertelt dat {P.ze} sinds {date.ym} weer stemmen hoort. Slaapt slecht, {t.medicatie}. "
    "{P.Zij} woont samen met {R.rel} {R.first} in {P.place}. {t.meetwaarde}.",
    "{P.first} is vandaag somber, praat over {P.haar} overleden {R.rel} {R.full}. Geen concrete suïcidale plannen. "
    "Afgesproken dat {t.afdeling} «dagelijks|twee keer per week» langsgaat.",
    "Psychiatrisch onderzoek: helder bewustzijn, georiënteerd. Affect vlak. {t.zinsbegin} "
    "Differentiaal diagnostisch: {t.eponiem}. {t.medicatie}.",
    "{P.Zij} gebruikt dagelijks cannabis; {t.duur}. {R.Rel} {R.t_last} belde {t.tijd}, bezorgd. "
    "Overleg met {Q.t_ini} (verslavingsarts, {Z}).",
    "Na ontslag uit {H} (PAAZ) op {date.past} is {P.first} teruggekeerd naar {P.haar} woning aan de {P.street}. "
    "{t.maand_dag}.",
    "Signaleringsplan besproken met {P.first} en {R.rel} {R.first}. Vroege signalen: slecht slapen, {t.gewoon_woord}.",
]

# -- intake forms -------------------------------------------------------------

INTAKE = [
    "Aanmelding {Z}\nCliënt\t\t{P.hdr}\nGeboren\t\t{P.dob}\nAdres\t\t{P.addr}\nTelefoon\t{P.mobile}\n"
    "BSN\t\t{P.bsn}\nHuisarts\t{K}, {K.addr}\nPostadres\t{postbus}\n\n{IBODY}\n",
    "INTAKEFORMULIER {O}\n\nNaam:\t{P.hdr}\nAdres:\t{P.street}\nPostcode:\t{P.pc}\nWoonplaats:\t{P.place}\n"
    "Geboortedatum:\t{P.dob}\nBSN:\t{P.bsn}\nTelefoon:\t{P.phone}\nE-mail:\t{P.email}\n"
    "Huisarts:\t{G.t_ini}, {K}\nContactpersoon:\t{R.full} ({R.rel}), {R.phone}\n\n"
    "Hulpvraag: {IBODY}\n",

    "Intake {date}\n-------------\nNaam: {P.t_full}\nAdres: {P.block}\nGeboortedatum: {P.dob} ({P.age})\n"
    "BSN: {P.bsn}\nTel: {P.phone}\nEerste contactpersoon: {R.t_full}, tel. {R.phone}\n\n{IBODY}\n",

    "Naam patiënt: {P.caps}\nGeb.: {P.dob}\nBurgerservicenummer: {P.bsn}\n{id}\nWoonadres: {P.addr}\n"
    "Verwijzer: {G.t_ini} ({K}, {K.phone})\n\nAnamnese: {IBODY}\n",

    "Naam\t{P.hdr}\nLeeftijd\t{P.agenum}\nAdres\t{P.addr}\nTelefoon\t{P.phone}\nBSN\t{P.bsn}\n"
    "Wonend in\t{gem}, provincie {prov}\n\n{IBODY}\n",
]
INTAKE_BODY = [
    "{P.Mevr} wil graag ondersteuning thuis. Woont sinds {date.year} in {P.place}. {t.duur}. "
    "Bekend met {t.eponiem}. Medicatie: {t.medicatie}.",
    "{P.first} is verwezen vanwege somberheid en slaapproblemen. {P.Zij} werkte tot {date.ym} bij de gemeente. "
    "{t.zinsbegin}",
    "Wonen: zelfstandig, «flat|eengezinswoning|aanleunwoning» met lift. {t.gewoon_woord}. {R.Rel} {R.first} doet de boodschappen.",
    "Eerder in behandeling geweest bij {Z} ({date.past} tot {date.past}). {t.meetwaarde}.",
]

# -- team messages, e-mails, phone notes, multidisciplinary meetings ---------

TEAM = [
    "Beste zorgverleners,\n\nNamens mijn {P.rel_of} {P.t_last} wil ik jullie bedanken. {TBODY}\n\nHartelijke groet,\n{R.full}\n{R.block}\n{R.email}",
    "Overdracht avond → nacht {date}\n- {P.hdr}: {TBODY}\n- {Q.hdr}: {t.zinsbegin}",
    "Hoi allemaal,\n\n{TBODY}\n\nGroetjes, {S.first}",
    "@team «Noordvleugel|woongroep 2|afdeling 3»: {TBODY} Wie kan er {date.noyear} invallen? – {S.first}",
    "{C.first}: {TBODY}\n{S.first}: «Oké, ik pak het op.|Top, dank je!|Ik bel {R.first} morgen terug.»",
    "Van: {S.email}\nAan: {C.email}\nOnderwerp: {P.last}\nDatum: {date.wd} {t.tijd}\n\nHoi {C.first},\n\n{TBODY}\n\n"
    "Met vriendelijke groet,\n{S.full}\n«Wijkverpleegkundige|EVV|Verpleegkundig specialist» {O}\nM {S.mobile}\n{O.url}",
    "Telefoonnotitie {date} {t.tijd}\nGebeld door {R.t_full} ({R.rel} van {P.t_last}), {R.phone}.\n{TBODY}",
    "MDO {date}\nAanwezig: {D.t_last} (SO), {S.full} (EVV), {Q.t_ini} (fysiotherapeut), {C.first} (ergotherapie)\n"
    "Bewoner: {P.hdr}, {t.kamer}\n\n{TBODY}\nActie: {S.first} belt {R.rel} {R.first}.",
]
TEAM_BODY = [
    "Wie heeft de spullen van {P.t_last} ({t.kamer}) ingepakt? {R.Rel} {R.first} komt ze {t.tijd} halen.",
    "{P.poss} zoon wil een gesprek met {D.t_last}, graag inplannen. Mailadres: {R.email}.",
    "Ik zie dat {P.ini} nog op de lijst staat voor {W}, is dat nog actueel? {t.zinsbegin}",
    "Het dossier van {P.first} ({id}) is bijgewerkt.",
    "De gemeente {gem} heeft de Wmo-indicatie voor {P.t_last} verlengd tot {date.next}.",
    "{P.t_last} ligt sinds vannacht in {H}, {R.rel} {R.first} houdt ons op de hoogte. {t.zinsbegin}",
    "Kunnen jullie morgen even letten op {P.first}? {P.Zij} was vandaag erg verward, {t.meetwaarde}.",
    "Let op: {P.t_last} krijgt vanaf {date.next} {t.medicatie}. Graag aftekenen.",
    "{R.full} ({R.rel}) wil graag teruggebeld worden op {R.phone} over de verhuizing naar {W}.",
    "Nieuwe bewoner {P.t_full}, {P.agephr}, komt {date.noyear} {t.tijd} uit {H}. Bekend met {t.eponiem}.",
    "{P.Mevr} {P.last} was jarig, {P.age} geworden! Taart gehad met de familie.",
    "Ik heb het rooster aangepast: {C.first} werkt deze week extra. {t.maand_dag}. Vragen? Bel {C.phone}.",
    "Informatie over valpreventie staat op {url}; {P.first}'s {R.rel} heeft het al gelezen.",
    "{P.ref} mag na overleg met {D.t_last} weer zelfstandig naar buiten; {t.gewoon_woord}.",
]

KINDS = {
    "rapportage": 8, "soap": 6, "verwijsbrief": 5, "ontslagbrief": 5,
    "psychiatrie": 5, "intake": 6, "teambericht": 6,
}
