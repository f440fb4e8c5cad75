// The library's own short word lists, one bit of TokFeat::words each
// (features.h). Words are written folded (lower case).
#include <array>
#include <cstdint>
#include <span>

#include "deid/features.h"
#include "deid/scan.h"

namespace deid {

namespace {
// Role, relation and label words after which a capitalised word is a name.
constexpr std::uint64_t ROLE_LIST[] = {
    W(U"huisarts"), W(U"arts"), W(U"collega"), W(U"verpleegkundige"), W(U"verzorgende"),
    W(U"psychiater"), W(U"psycholoog"), W(U"casemanager"), W(U"behandelaar"), W(U"mentor"),
    W(U"fysiotherapeut"), W(U"ergotherapeut"), W(U"specialist"), W(U"internist"), W(U"cardioloog"),
    W(U"neuroloog"), W(U"geriater"), W(U"logopedist"), W(U"diëtist"), W(U"begeleider"),
    W(U"begeleidster"), W(U"wijkverpleegkundige"), W(U"stagiaire"), W(U"student"), W(U"buurvrouw"),
    W(U"buurman"), W(U"vriend"), W(U"vriendin"), W(U"kleinzoon"), W(U"kleindochter"),
    W(U"schoonzoon"), W(U"schoondochter"), W(U"neef"), W(U"nicht"), W(U"tante"), W(U"oom"),
    W(U"zwager"), W(U"schoonzus"), W(U"contactpersoon"), W(U"naam"), W(U"achternaam"),
    W(U"voornaam"), W(U"voornamen"), W(U"roepnaam"), W(U"door"), W(U"aan"), W(U"cc"),
    W(U"apotheker"), W(U"chirurg"), W(U"uroloog"), W(U"longarts"), W(U"kinderarts"), W(U"oogarts"),
    W(U"tandarts"), W(U"verloskundige"), W(U"orthopeed"), W(U"dermatoloog"), W(U"gynaecoloog"),
    W(U"anesthesist"), W(U"radioloog"), W(U"assistent"), W(U"praktijkondersteuner"), W(U"poh"),
    W(U"poh-ggz"), W(U"spv"), W(U"bewindvoerder"), W(U"mantelzorger"), W(U"cliënt"), W(U"client"),
    W(U"patiënt"), W(U"patient"), W(U"zus"), W(U"broer"), W(U"zoon"), W(U"dochter"), W(U"partner"),
    W(U"echtgenoot"), W(U"echtgenote"), W(U"vader"), W(U"moeder"), W(U"man"), W(U"vrouw"),
    W(U"opa"), W(U"oma"), W(U"kind"), W(U"medewerker"), W(U"medewerkster"), W(U"dochters"),
    W(U"zonen"), W(U"ouders"), W(U"gesproken"), W(U"gebeld"), W(U"overleg"), W(U"betreft"),
    W(U"verwijzer"), W(U"aanwezig"), W(U"evv"), W(U"evv-er"), W(U"cliënte"), W(U"bezoek"),
    W(U"teamleider"),
    // care and youth-care roles, school, sports and minutes
    W(U"wijkagent"), W(U"jeugdbeschermer"), W(U"gezinsvoogd"), W(U"gezinscoach"),
    W(U"jongerencoach"), W(U"coach"), W(U"trainer"), W(U"trainers"), W(U"juf"), W(U"meester"),
    W(U"leerkracht"), W(U"mentrix"), W(U"wondconsulent"), W(U"wondverpleegkundige"), W(U"vpk"),
    W(U"wijkvpk"), W(U"pb"), W(U"aios"), W(U"anios"), W(U"coassistent"), W(U"pleegmoeder"),
    W(U"pleegvader"), W(U"pleegouders"), W(U"pleegzorgbegeleider"), W(U"ouderenadviseur"),
    W(U"ervaringsdeskundige"), W(U"maatschappelijk"), W(U"notulist"), W(U"notulen"),
    W(U"voorzitter"), W(U"melder"), W(U"afwezig"), W(U"aanwezigen"), W(U"buurjongen"),
    W(U"buurmeisje"), W(U"vriendje"), W(U"vriendinnetje"), W(U"zoontje"), W(U"dochtertje"),
    W(U"broertje"), W(U"zusje"), W(U"stiefvader"), W(U"stiefmoeder"), W(U"schoonmoeder"),
    W(U"schoonvader"), W(U"kleinkind"), W(U"achterkleinkind"), W(U"zwagerin"), W(U"nichtje"),
    W(U"neefje"), W(U"mama"), W(U"papa"), W(U"mams"), W(U"cl"), W(U"pt"), W(U"husband"), W(U"wife"),
    W(U"son"), W(U"daughter"), W(U"brother"), W(U"sister"), W(U"consultant"), W(U"registrar"),
    W(U"familie"), W(U"gezin"), W(U"pleeggezin"), W(U"fysio"), W(U"physio"), W(U"fam"),
    W(U"echtpaar"),
    // more care, youth-care and family roles
    W(U"woonbegeleider"), W(U"zorgcoördinator"), W(U"regiebehandelaar"), W(U"hoofdbehandelaar"),
    W(U"sociotherapeut"), W(U"klantmanager"), W(U"consulent"), W(U"jobcoach"),
    W(U"trajectbegeleider"), W(U"kraamverzorgende"), W(U"doktersassistente"), W(U"assistente"),
    W(U"triagist"), W(U"orthopedagoog"), W(U"jeugdverpleegkundige"), W(U"jeugdarts"),
    W(U"reclasseringswerker"), W(U"advocaat"), W(U"stagiair"), W(U"vrijwilliger"), W(U"buddy"),
    W(U"maatje"), W(U"overbuurvrouw"), W(U"overbuurman"), W(U"ex"), W(U"ex-partner"),
    W(U"verloofde"), W(U"stiefzoon"), W(U"stiefdochter"), W(U"pleegzoon"), W(U"pleegdochter"),
    W(U"pleegkind"), W(U"halfbroer"), W(U"halfzus"), W(U"tweelingzus"), W(U"tweelingbroer"),
    W(U"achterkleinzoon"), W(U"achterkleindochter"), W(U"huisgenoot"), W(U"medebewoner"),
    W(U"medebewoonster"), W(U"medecliënt"), W(U"medepatiënt"), W(U"pastor"), W(U"imam"), W(U"ergo"),
    W(U"diëtiste"), W(U"podotherapeut"), W(U"dagbestedingsbegeleider"), W(U"pa"), W(U"tolk")};
// Irregular finite verb forms ("sliep", "deed", "is").
constexpr std::uint64_t IRREGULAR_VERB_LIST[] = {
    W(U"is"),     W(U"was"),     W(U"had"),    W(U"heeft"),  W(U"wil"),     W(U"kan"),
    W(U"kon"),    W(U"werd"),    W(U"zal"),    W(U"zou"),    W(U"mag"),     W(U"kwam"),
    W(U"kwamen"), W(U"ging"),    W(U"gingen"), W(U"zei"),    W(U"zag"),     W(U"at"),
    W(U"nam"),    W(U"gaf"),     W(U"vond"),   W(U"bleef"),  W(U"lag"),     W(U"zat"),
    W(U"stond"),  W(U"sliep"),   W(U"liep"),   W(U"viel"),   W(U"hielp"),   W(U"vroeg"),
    W(U"kreeg"),  W(U"schreef"), W(U"bleek"),  W(U"sprak"),  W(U"las"),     W(U"trok"),
    W(U"waren"),  W(U"hadden"),  W(U"zijn"),   W(U"komen"),  W(U"gaan"),    W(U"hebben"),
    W(U"willen"), W(U"zaten"),   W(U"lagen"),  W(U"zagen"),  W(U"spraken"), W(U"belden"),
    W(U"deed"),   W(U"deden"),   W(U"wist"),   W(U"bracht"), W(U"dacht"),   W(U"zocht"),
    W(U"kocht"),  W(U"mocht"),   W(U"moest"),  W(U"ligt"),   W(U"zit"),     W(U"doet"),
    W(U"wordt"),  W(U"begon"),   W(U"droeg"),  W(U"hield"),  W(U"hing"),    W(U"liet"),
    W(U"reed"),   W(U"riep"),    W(U"sloeg"),  W(U"stierf"), W(U"vloog"),   W(U"won"),
    W(U"zweeg"),  W(U"bood"),    W(U"koos"),   W(U"wees"),   W(U"gaat"),    W(U"komt"),
    W(U"staat"),  W(U"ziet"),    W(U"zegt"),   W(U"weet"),   W(U"moet")};
// Words after which a capitalised first name is a person ("met Bram").
constexpr std::uint64_t PERSON_PREP_LIST[] = {
    W(U"met"), W(U"naar"),  W(U"aan"),   W(U"bij"),     W(U"door"),   W(U"voor"),  W(U"en"),
    W(U"of"),  W(U"samen"), W(U"tegen"), W(U"volgens"), W(U"namens"), W(U"zonder")};
// Articles and possessives ("de Storm", "haar Roos"); not "dat" or "die", which
// are conjunctions before a name ("zei dat Kees komt").
constexpr std::uint64_t DETERMINER_LIST[] = {
    W(U"de"),   W(U"het"),  W(U"een"),  W(U"deze"), W(U"dit"), W(U"geen"), W(U"zijn"),
    W(U"haar"), W(U"mijn"), W(U"onze"), W(U"the"),  W(U"a"),   W(U"elke"), W(U"welke")};
// Particles that may precede a surname on their own ("de Vries", "van Dam").
constexpr std::uint64_t CORE_PARTICLE_LIST[] = {
    W(U"van"), W(U"de"), W(U"der"), W(U"den"), W(U"ter"), W(U"ten"), W(U"te"), W(U"la"),
    W(U"le"),  W(U"du"), W(U"da"),  W(U"di"),  W(U"von"), W(U"el"),  W(U"ait")};
// Words that name a disease or sign after "van": "ziekte van", "syndroom van".
constexpr std::uint64_t EPONYM_HEAD_LIST[] = {
    W(U"ziekte"), W(U"syndroom"), W(U"morbus"), W(U"parese"), W(U"verlamming"), W(U"teken"),
    W(U"fenomeen"), W(U"reflex"), W(U"manoeuvre"), W(U"methode"), W(U"test"), W(U"proef"),
    W(U"classificatie"), W(U"schaal"), W(U"score"), W(U"criteria"), W(U"contractuur"),
    W(U"fractuur"), W(U"cyste"), W(U"aandoening"), W(U"dementie"), W(U"tumor"), W(U"lymfoom"),
    W(U"sarcoom"), W(U"disease"), W(U"type"), W(U"stadium"), W(U"klassieke"), W(U"variant"),
    // "greep van Heimlich", "regel van Nägele", "klier van Bartholin".
    W(U"greep"), W(U"regel"), W(U"formule"), W(U"klier"), W(U"buis"), W(U"bundel"), W(U"lis"),
    W(U"knobbels"), W(U"operatie"), W(U"techniek"), W(U"ulcus"), W(U"triade"), W(U"afwijking"),
    W(U"tekenen"), W(U"slokdarm")};
// Words after a person's name that make it a sign, test or scale.
constexpr std::uint64_t EPONYM_TAIL_LIST[] = {
    W(U"positief"), W(U"negatief"), W(U"pos"), W(U"neg"), W(U"stadium"), W(U"score"), W(U"schaal"),
    W(U"index"), W(U"test"), W(U"proef"), W(U"criteria"), W(U"vragenlijst"), W(U"lateraliseert"),
    W(U"classificatie"), W(U"manoeuvre"), W(U"greep"), W(U"scale"), W(U"inventory"), W(U"stage"),
    W(U"sign"), W(U"questionnaire"), W(U"depression"), W(U"rating"), W(U"positive"), W(U"negative"),
    W(U"depressieschaal"), W(U"angstschaal"), W(U"ratingschaal"),
    // A disease or grade named after a person ("Hodgkin lymfoom", "Crohn
    // colitis", "Bell palsy", "Fontaine graad 2") and methods ("Bobath
    // methode", "Apgar screening").
    W(U"syndroom"), W(U"ziekte"), W(U"colitis"), W(U"lymfoom"), W(U"sarcoom"), W(U"tumor"),
    W(U"dementie"), W(U"parese"), W(U"verlamming"), W(U"contractuur"), W(U"cyste"), W(U"fractuur"),
    W(U"syndrome"), W(U"disease"), W(U"palsy"), W(U"graad"), W(U"grade"), W(U"classification"),
    W(U"methode"), W(U"protocol"), W(U"toets"), W(U"screening"), W(U"checklist"), W(U"criterium")};
// First names in common use that are also ordinary words.
constexpr std::uint64_t NAME_WORD_LIST[] = {
    W(U"roos"),    W(U"bas"), W(U"mark"), W(U"iris"),  W(U"fleur"), W(U"storm"), W(U"merel"),
    W(U"jasmijn"), W(U"job"), W(U"lot"),  W(U"max"),   W(U"rob"),   W(U"puck"),  W(U"jet"),
    W(U"mees"),    W(U"kim"), W(U"bo"),   W(U"lieve"), W(U"joep"),  W(U"nova"),  W(U"mara"),
    W(U"ben"),     W(U"ton"), W(U"toon"), W(U"riet"),  W(U"said")};
// Closing greetings and labels of authorship before staff initials.
constexpr std::uint64_t SIGN_LABEL_LIST[] = {W(U"gr"),
                                             W(U"groet"),
                                             W(U"groeten"),
                                             W(U"groetjes"),
                                             W(U"mvg"),
                                             W(U"vrgr"),
                                             W(U"gevalideerd"),
                                             W(U"geautoriseerd"),
                                             W(U"geaccordeerd"),
                                             W(U"akkoord"),
                                             W(U"paraaf"),
                                             W(U"verslag"),
                                             W(U"verslaglegging"),
                                             W(U"uitgevoerd"),
                                             W(U"ingevoerd"),
                                             W(U"afgetekend"),
                                             W(U"ondertekend"),
                                             W(U"opgesteld"),
                                             W(U"gewijzigd"),
                                             W(U"genoteerd"),
                                             W(U"rapportage"),
                                             W(U"auteur"),
                                             W(U"notulen"),
                                             W(U"notulist"),
                                             W(U"door"),
                                             W(U"namens"),
                                             W(U"dienst"),
                                             W(U"overdracht"),
                                             W(U"gezien"),
                                             W(U"controle"),
                                             W(U"aftekening"),
                                             W(U"uitvoerder"),
                                             W(U"wie")};
// English function words, counted to tell English text.
constexpr std::uint64_t EN_FUNCTION_LIST[] = {
    W(U"the"),  W(U"and"),  W(U"of"),     W(U"with"), W(U"his"),   W(U"she"),  W(U"he"),
    W(U"they"), W(U"you"),  W(U"your"),   W(U"for"),  W(U"to"),    W(U"from"), W(U"has"),
    W(U"have"), W(U"will"), W(U"would"),  W(U"this"), W(U"that"),  W(U"are"),  W(U"were"),
    W(U"been"), W(U"not"),  W(U"on"),     W(U"at"),   W(U"by"),    W(U"it"),   W(U"our"),
    W(U"my"),   W(U"her"),  W(U"please"), W(U"dear"), W(U"which"), W(U"there")};
// Dutch function words, counted against the English ones.
constexpr std::uint64_t NL_FUNCTION_LIST[] = {
    W(U"de"),   W(U"het"),   W(U"een"),   W(U"en"),   W(U"van"),  W(U"met"),  W(U"op"),
    W(U"niet"), W(U"dat"),   W(U"die"),   W(U"voor"), W(U"naar"), W(U"zijn"), W(U"ook"),
    W(U"bij"),  W(U"heeft"), W(U"wordt"), W(U"ze"),   W(U"hij"),  W(U"zij"),  W(U"er")};

// Greetings that close a message before the writer's name.
constexpr std::uint64_t GREETING_CLOSE_LIST[] = {
    W(U"groet"), W(U"groeten"), W(U"groetjes"), W(U"hoogachtend"), W(U"gr"),         W(U"mvg"),
    W(U"liefs"), W(U"regards"), W(U"wishes"),   W(U"sincerely"),   W(U"faithfully"), W(U"cheers")};
// Greetings that open a message before the name of the one greeted.
constexpr std::uint64_t GREETING_OPEN_LIST[] = {
    W(U"hoi"),         W(U"beste"),       W(U"hallo"),      W(U"dag"), W(U"lieve"),
    W(U"hey"),         W(U"hi"),          W(U"dear"),       W(U"hee"), W(U"hello"),
    W(U"goedemorgen"), W(U"goedemiddag"), W(U"goedenavond")};

// Compass points and parts of a town after a name.
constexpr std::uint64_t COMPASS_LIST[] = {
    W(U"noord"),     W(U"zuid"),     W(U"oost"),     W(U"west"),   W(U"noordoost"),
    W(U"noordwest"), W(U"zuidoost"), W(U"zuidwest"), W(U"midden"), W(U"centrum")};
// Estimates before an age ("ruim 80", "ca. 85", "Sem, bijna 4").
constexpr std::uint64_t AGE_ESTIMATE_LIST[] = {
    W(U"ca"),     W(U"circa"),  W(U"ongeveer"), W(U"ong"),           W(U"ruim"),  W(U"bijna"),
    W(U"plm"),    W(U"pakweg"), W(U"zowat"),    W(U"omstreeks"),     W(U"about"), W(U"around"),
    W(U"approx"), W(U"nearly"), W(U"almost"),   W(U"approximately"), W(U"krap")};
// Conjunctions after which the verb closes the clause: in "toen ze 16 was"
// or "als hij 18 wordt" the number before the verb is the subject's age.
constexpr std::uint64_t CLAUSE_OPENER_LIST[] = {
    W(U"toen"),   W(U"als"),      W(U"wanneer"), W(U"zodra"),  W(U"voordat"), W(U"nadat"),
    W(U"tot"),    W(U"totdat"),   W(U"sinds"),   W(U"sedert"), W(U"dat"),     W(U"omdat"),
    W(U"hoewel"), W(U"terwijl"),  W(U"of"),      W(U"since"),  W(U"when"),    W(U"until"),
    W(U"till"),   W(U"before"),   W(U"after"),   W(U"once"),   W(U"because"), W(U"that"),
    W(U"while"),  W(U"aangezien")};
// The numbers one to nineteen in words.
constexpr std::uint64_t SMALL_NUMBER_LIST[] = {
    W(U"één"),     W(U"twee"),      W(U"drie"),     W(U"vier"),     W(U"vijf"),
    W(U"zes"),     W(U"zeven"),     W(U"acht"),     W(U"negen"),    W(U"tien"),
    W(U"elf"),     W(U"twaalf"),    W(U"dertien"),  W(U"veertien"), W(U"vijftien"),
    W(U"zestien"), W(U"zeventien"), W(U"achttien"), W(U"negentien")};
// The ordinals second to nineteenth in words.
constexpr std::uint64_t SMALL_ORDINAL_LIST[] = {
    W(U"tweede"),      W(U"derde"),      W(U"vierde"),     W(U"vijfde"),     W(U"zesde"),
    W(U"zevende"),     W(U"achtste"),    W(U"negende"),    W(U"tiende"),     W(U"elfde"),
    W(U"twaalfde"),    W(U"dertiende"),  W(U"veertiende"), W(U"vijftiende"), W(U"zestiende"),
    W(U"zeventiende"), W(U"achttiende"), W(U"negentiende")};
// Nouns that own the number after them.
constexpr std::uint64_t NUMBER_OWNER_LIST[] = {
    W(U"kamer"),  W(U"k"),           W(U"bed"),   W(U"box"),       W(U"unit"),
    W(U"app"),    W(U"appartement"), W(U"room"),  W(U"flat"),      W(U"groep"),
    W(U"klas"),   W(U"fase"),        W(U"stap"),  W(U"niveau"),    W(U"blz"),
    W(U"pagina"), W(U"versie"),      W(U"ronde"), W(U"hoofdstuk"), W(U"stadium"),
    W(U"graad"),  W(U"level"),       W(U"grade"), W(U"ward"),      W(U"afdeling"),
    W(U"afd"),    W(U"woning"),      W(U"cel"),   W(U"paviljoen"), W(U"verdieping"),
    W(U"etage"),  W(U"lijn"),        W(U"bus"),   W(U"vraag"),     W(U"sessie"),
    W(U"cyclus"), W(U"kuur"),        W(U"item"),  W(U"bijlage"),   W(U"artikel")};
// Labels of a batch, kit, article, version or device number.
constexpr std::uint64_t BATCH_LABEL_LIST[] = {
    W(U"lot"),        W(U"lotnr"),       W(U"lotnummer"),
    W(U"batch"),      W(U"batchnr"),     W(U"batchnummer"),
    W(U"charge"),     W(U"chargenr"),    W(U"chargenummer"),
    W(U"serienr"),    W(U"serienummer"), W(U"sn"),
    W(U"serial"),     W(U"artikelnr"),   W(U"artikelnummer"),
    W(U"art"),        W(U"versie"),      W(U"version"),
    W(U"zi"),         W(U"kit"),         W(U"storingsnummer"),
    W(U"storingsnr"), W(U"exp")};

// The words that open a web address.
constexpr std::uint64_t URL_SCHEME_LIST[] = {W(U"http"), W(U"https"), W(U"www"), W(U"ftp")};

// Titles and ranks that open the name of a street named after a person.
constexpr std::uint64_t STREET_PREFIX_LIST[] = {
    W(U"burgemeester"), W(U"burg"),      W(U"dokter"),   W(U"dr"),        W(U"professor"),
    W(U"prof"),         W(U"pastoor"),   W(U"koningin"), W(U"koning"),    W(U"prins"),
    W(U"prinses"),      W(U"graaf"),     W(U"gravin"),   W(U"generaal"),  W(U"kardinaal"),
    W(U"bisschop"),     W(U"mgr"),       W(U"meester"),  W(U"mr"),        W(U"ds"),
    W(U"dominee"),      W(U"kapelaan"),  W(U"kolonel"),  W(U"majoor"),    W(U"admiraal"),
    W(U"hertog"),       W(U"hertogin"),  W(U"keizer"),   W(U"pater"),     W(U"ir"),
    W(U"jonkheer"),     W(U"president"), W(U"minister"), W(U"wethouder"), W(U"kanunnik")};

// Roles abbreviated in capitals: huisarts, specialist ouderengeneeskunde,
// verpleegkundig specialist, arts verstandelijk gehandicapten, physician
// assistant, verzorgende IG, eerst verantwoordelijke verzorgende.
constexpr std::uint64_t ROLE_ABBREV_LIST[] = {W(U"ha"),  W(U"so"),  W(U"vs"), W(U"avg"),
                                              W(U"vig"), W(U"evv"), W(U"poh")};

struct ListOf {
  std::span<const std::uint64_t> hashes;
  std::uint32_t bit;
};

constexpr ListOf LISTS[] = {
    {ROLE_LIST, word::ROLE},
    {IRREGULAR_VERB_LIST, word::IRREGULAR_VERB},
    {PERSON_PREP_LIST, word::PERSON_PREP},
    {DETERMINER_LIST, word::DETERMINER},
    {CORE_PARTICLE_LIST, word::CORE_PARTICLE},
    {EPONYM_HEAD_LIST, word::EPONYM_HEAD},
    {EN_FUNCTION_LIST, word::EN_FUNCTION},
    {NL_FUNCTION_LIST, word::NL_FUNCTION},
    {EPONYM_TAIL_LIST, word::EPONYM_TAIL},
    {NAME_WORD_LIST, word::NAME_WORD},
    {GREETING_CLOSE_LIST, word::GREETING_CLOSE},
    {GREETING_OPEN_LIST, word::GREETING_OPEN},
    {URL_SCHEME_LIST, word::URL_SCHEME},
    {SIGN_LABEL_LIST, word::SIGN_LABEL},
    {ROLE_ABBREV_LIST, word::ROLE_ABBREV},
    {COMPASS_LIST, word::COMPASS},
    {AGE_ESTIMATE_LIST, word::AGE_ESTIMATE},
    {CLAUSE_OPENER_LIST, word::CLAUSE_OPENER},
    {SMALL_NUMBER_LIST, word::SMALL_NUMBER},
    {SMALL_ORDINAL_LIST, word::SMALL_ORDINAL},
    {NUMBER_OWNER_LIST, word::NUMBER_OWNER},
    {BATCH_LABEL_LIST, word::BATCH_LABEL},
    {STREET_PREFIX_LIST, word::STREET_PREFIX},
};

// Two lists on one bit would make each list's words answer for the other:
// every list needs a bit of its own.
static_assert(
    [] {
      std::uint32_t seen = 0;
      for (const ListOf& list : LISTS) {
        if (list.bit == 0 || (list.bit & (list.bit - 1)) != 0 || (seen & list.bit) != 0)
          return false;
        seen |= list.bit;
      }
      return true;
    }(),
    "each word list needs a bit of its own");

// Open addressing over the word hashes, built at compile time: a token
// costs one probe, seldom two.
struct Entry {
  std::uint64_t hash = 0;
  std::uint32_t bits = 0;
};
constexpr std::size_t SLOTS = 2048;
constexpr std::size_t slot_of(std::uint64_t hash) { return (hash >> 21) & (SLOTS - 1); }

constexpr std::array<Entry, SLOTS> TABLE = [] {
  std::array<Entry, SLOTS> t{};
  for (const ListOf& list : LISTS) {
    for (const std::uint64_t h : list.hashes) {
      std::size_t k = slot_of(h);
      while (t[k].hash != 0 && t[k].hash != h) k = (k + 1) & (SLOTS - 1);
      t[k].hash = h;
      t[k].bits |= list.bit;
    }
  }
  return t;
}();

}  // namespace

std::uint32_t word_bits(std::uint64_t hash) {
  for (std::size_t k = slot_of(hash);; k = (k + 1) & (SLOTS - 1)) {
    const Entry& e = TABLE[k];
    if (e.hash == hash) return e.bits;
    if (e.hash == 0) return 0;
  }
}

}  // namespace deid
