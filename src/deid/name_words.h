// Word tests and name forms of the person-name detector (names.cpp), kept
// apart so that each file stays small: name_words.cpp holds the tests of
// one word in its context, name_forms.cpp the parsers of names that span
// several tokens. Internal to the library.
//
// Every function reads a Scan and changes nothing in it. A test of token i
// answers false for an index past the end. A parser from token i gives one
// past the last token of what it read, or i (or the index it was given)
// when it read nothing. Any thread with its own Scan.
#pragma once

#include <cstddef>
#include <vector>

#include "deid/scan.h"

namespace deid {

// Never a name on its own, whatever the lists say.
inline constexpr Flags NAME_NEVER = flag::NOT_NAME | flag::MONTH | flag::WEEKDAY | flag::TITLE |
                                    flag::COUNTRY | flag::HOSPITAL_WORD | flag::CARE_WORD |
                                    flag::ID_KEYWORD;
// A list name with one of these is a name only with context.
inline constexpr Flags NAME_AMBIGUOUS = flag::COMMON | flag::STOPWORD | flag::MEDICAL |
                                        flag::PLACE | flag::HOSPITAL | flag::CARE_ORG |
                                        flag::TUSSEN | NAME_NEVER;
inline constexpr Flags NAME_LISTED = flag::FIRST_NAME | flag::SURNAME;

// How much context stands before a name: a title, a strong cue (role,
// label, initials, greeting) or none.
enum class Ctx { Title, Strong, Weak };

// A word with a capital: capitalised, in capitals (two letters or more) or
// mixed, not starting with a digit. These three tests run on most tokens and
// are kept inline.
inline bool cap(const Scan& s, std::size_t i) { return s.trait(i, trait::CAP); }

// "Th", "Chr", "Joh" ...: the initials of more than one letter.
bool abbreviated_initial(const Scan& s, std::size_t i);

// "J." or "Th." glued: a capital initial followed by a full stop.
inline bool initial_at(const Scan& s, std::size_t i) {
  if (i + 1 >= s.size() || !s.punct(i + 1, U'.') || !s.glued(i + 1)) return false;
  const Tok& t = s.toks[i];
  if (t.kind != TokenKind::Word) return false;
  if (t.size() == 1) return t.shape == Shape::Capitalized;
  return abbreviated_initial(s, i);
}

// Core particles of a surname ("van", "de", "der", "'t", "ter" ...).
inline bool particle(const Scan& s, std::size_t i) {
  if (i >= s.size()) return false;
  if (s.punct(i, U'\'') || s.punct(i, U'\u2019')) {
    return i + 1 < s.size() && s.glued(i + 1) && (s.is(i + 1, W(U"t")) || s.is(i + 1, W(U"s")));
  }
  return s.has(i, flag::TUSSEN) && s.toks[i].kind == TokenKind::Word &&
         s.toks[i].shape != Shape::Upper;
}

// Particles that may precede a surname on their own ("de Vries", "van Dam").
bool core_particle(const Scan& s, std::size_t i);

// Tokens taken by the particle at i (2 for "'t").
std::size_t particle_len(const Scan& s, std::size_t i);

// "Geb.datum", "Barrett-oesofagus": a word glued to a full stop or hyphen and
// a lower-case word is an abbreviation or a compound, not a name.
bool compound(const Scan& s, std::size_t i);

// A word that names a disease or sign after "van": "ziekte van", "syndroom van".
bool eponym_head(const Scan& s, std::size_t i);

// The never-name flags for token i: all of NAME_NEVER, but a month
// abbreviation that is also a first name ("Jan") counts as a name when no
// number stands next to it.
Flags never_flags(const Scan& s, std::size_t i);

// A name word: capitalised, not a never-name; with weak context also not
// ambiguous unless it is a listed surname.
bool name_word(const Scan& s, std::size_t i, Ctx ctx, bool first_word);

// Lower-case surname after a title: "dhr. jansen", "mevr. de vries".
bool sloppy_word(const Scan& s, std::size_t i);

// "de Groot", "van Dam": a listed surname after a particle is a name even
// when the word alone is not ("Groot", "Dam").
bool surname_after_particle(const Scan& s, std::size_t i);

// In no list but the name lists: an unknown word or a pure list name.
bool unknown_word(const Scan& s, std::size_t i);

// An ordinary compound that the word list lacks ("Bloedsuikercontrole",
// "Dagbestedingsplan"): a listed word after a listed word, with or without
// the linking "s". Only for words that would otherwise count as unknown.
bool compound_word(const Scan& s, std::size_t i);

// A word that begins with a disease, eponym or drug name: "Alzheimerdementie",
// "Parkinsonmedicatie".
bool medical_compound(const Scan& s, std::size_t i);

// A disease or condition by its ending ("thyreoïditis", "parese", "sarcoom"),
// or a word before an eponym ("chorea van Huntington", "Parese van Bell").
bool medical_word(const Scan& s, std::size_t i);

// A language or nationality by its ending: "Koerdisch", "Marokkaanse".
bool language_word(const Scan& s, std::size_t i);

// A germ: a genus by its ending ("Staphylococcus", "Pseudomonas") or a
// capitalised word before a Latin species name ("Clostridioides difficile").
bool germ_word(const Scan& s, std::size_t i);

// "Rijbewijsnr", "Verzekerdennummer": the label of a record number, a word
// ending in "nr" or "nummer".
bool record_label(const Scan& s, std::size_t i);

// A word that can be a first name used alone: capitalised, from the
// first-name list (ordinary-word homographs such as "Bas" or "Kees"
// included) or in no list at all; never a function word, place, month,
// medical term or organisation.
bool first_name_like(const Scan& s, std::size_t i);

// A surname after a first name: capitalised, in no list but the name lists,
// on the same line and inside the sentence ("Kees Ahedar", "Rialijn
// Lingelvoort").
bool surname_position(const Scan& s, std::size_t i);

// "Ligthartschool": a building or body named after a person, by its
// ending (-school, -college, -lyceum, -kliniek, -centrum, -praktijk,
// -stichting; not -huis, the ending of many surnames: "Bolhuis").
bool building_word(const Scan& s, std::size_t i);

// "'s" glued to token i.
bool possessive_after(const Scan& s, std::size_t i);

// Words after which a capitalised first name is a person: "met Bram",
// "vroeg naar Jan", "doorgegeven aan Joke".
bool person_preposition(const Scan& s, std::size_t i);

bool role_word(const Scan& s, std::size_t i);

// "ziekte van Parkinson", "syndroom van Gilles de la Tourette", "M. Crohn",
// "morbus Kahler", "Alzheimerdementie": a disease named after a person.
bool eponym_at(const Scan& s, std::size_t first);

// Parses a name from token j: initials, name words, particles, a final
// surname and hyphenated parts. Gives one past the last token, or j.
std::size_t parse_name(const Scan& s, std::size_t j, Ctx ctx, bool allow_lower);

// A surname of the list in lower case at the end of a list item, ordinary
// word or not: "dhr klein (psychiater)", "mw schaap (93)".
bool lower_surname_at_end(const Scan& s, std::size_t i);

// "al-", "el-", "ben-", "Ait-": a particle glued by a hyphen to the surname.
bool glued_particle(const Scan& s, std::size_t i);

// Token after a title at i ("dhr.", "de heer", "mevrouw"), or npos.
std::size_t after_title(const Scan& s, std::size_t i);

bool line_start_or_label(const Scan& s, std::size_t i);

// Header form at i: surname (with particles), a comma, initials or one
// first name, trailing particles; at the start of a line or after a label,
// or with a surname in capitals. One past the end, or i.
std::size_t header_name(const Scan& s, std::size_t i);

// A first name directly followed by particles and a capitalised surname:
// "Wim de Bruijn", "Gernie in 't Ravelkamp", "Joke van der Heijden". The
// particles make it a name whatever lists the parts are in. One past the
// end, or i.
std::size_t particle_name(const Scan& s, std::size_t i);

// A closing or opening greeting before a name: "Groetjes, Bram", "Hoi Gerda,".
bool greeting_before(const Scan& s, std::size_t i);

// "Fokske: Ik heb het rooster aangepast": a speaker at the start of a
// line; "01-09-2023 A-dienst, Bram:" a writer at the end of a header line.
bool speaker_label(const Scan& s, std::size_t i);

// A word in capitals inside a name written in capitals.
enum class CapsWord { No, Particle, Known, Name };

// `inside`: a name word or particle in capitals comes before it, so a
// compound-looking word ("RUITERSTEDE") or a place ("VAN DER VEEN") is a
// surname here.
CapsWord caps_word(const Scan& s, std::size_t i, bool inside);

// A name written in capitals: initials, capitalised particles and words, at
// least one of which is in no word list (or a list name after a particle),
// standing at the start of a line or after a label, or before a lower-case
// word, and ending at punctuation, a line end or a lower-case word. One past
// the end, or i.
std::size_t caps_name(const Scan& s, std::size_t i);

// The particles before a name that belong to it: a capitalised run ("De
// Bolderhorst", "In 't Knolwijk", "Ait Haddouchouni"), two or more particles
// ("van der Veen") or one that is never a plain preposition ("ter", "ten").
// A lone lower-case "van" or "de" stays outside ("Schoenen van Bas").
std::size_t leading_particles(const Scan& s, std::size_t first);

}  // namespace deid

namespace deid {

// A word that reads as an abbreviation: a digit ("SpO2", "Th12"), two
// capitals before lower case ("QTc"), or a capital after lower case in a
// short word ("HoNOS", "RhD"; not "McKay").
bool abbreviation_shape(const Scan& s, std::size_t i);

// A lower-case finite verb of the third person ("belt", "belde", "kwam",
// "is"): after a first name it makes the name the subject of a sentence.
bool finite_verb(const Scan& s, std::size_t i);

// Token i (any case) is an irregular finite verb form ("sliep", "deed", "is").
bool irregular_verb(const Scan& s, std::size_t i);

// Token i (any case) reads as a finite verb: an irregular form or a weak
// past ("belde", "wilde"); with `present` also a form in -t ("belt").
bool verb_form(const Scan& s, std::size_t i, bool present);

// A past participle that telegraphic notes put after a name: "Kees gebeld",
// "dochter Petra ingelicht", "Kees gesproken", "door lisa gemeten".
bool participle(const Scan& s, std::size_t i);

// An article or possessive before token i ("de Storm", "haar Roos").
bool determiner_before(const Scan& s, std::size_t i);

// A first name in lower case: a word of the first-name list (an ordinary
// word too only with `common_ok`) or a word in no list, never a function
// word, role, place or medical word.
bool lower_first_name(const Scan& s, std::size_t i, bool common_ok);

// The end of a list item after token i - 1: a line end, punctuation or "en".
bool item_end(const Scan& s, std::size_t i);

// Staff initials: two or three capitals ("MK", "RH") or capitals around
// particle initials ("JvH", "TvdL", "PvD").
bool staff_initials_word(const Scan& s, std::size_t i);

// Initials as a writer signs with them: the shapes of staff_initials_word,
// particle initials after a lower-case letter or alone before the capital
// of the surname ("wdV", "jvdB", "dH"), three or four lower-case letters
// with particle letters inside ("gvd"), one letter with its full stop
// ("J.", "m.") and an initial with glued particle initials ("A.vL.").
// With `measure` also capitals that a list holds as a measurement or test
// ("HB"): where nothing follows them a writer means initials. One past the
// end, or i.
std::size_t sign_initials(const Scan& s, std::size_t i, bool measure);

// A particle shortened to its letters before a full stop: "v" (van), "d"
// (de), "t" ('t, ter), "vd" (van de), as in "A.v.d.M." and "Truus v. E.".
bool short_particle(const Scan& s, std::size_t i);

// "A.v.d.M.": capital initials with particle initials between. One past
// the end, or i.
std::size_t dotted_initials(const Scan& s, std::size_t i);

}  // namespace deid
