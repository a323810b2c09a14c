/*
 * Checks how a free-text thesis note is split into degree, institution, date and miscellaneous
 * text, and how a record's 502 fields are rewritten from those parts on output. The first half
 * calls ParseThesisNote on tables of notes, each with the status and the four parts it must give.
 * The second half builds whole records, edits them, calls MarcRecordOut and then looks both at the
 * returned text and at the stored field, since output changes the record itself. The table
 * kEveryStatus serves both halves, so a note refused by the parser is also shown to pass through
 * output as it was read.
 */
#include "rules/thesis_note.h"

#include <gtest/gtest.h>

#include "rules_test_support.h"
#include "support/test_support.h"

namespace marc::rules {
namespace {

using testing::Marc8Text;
using testing::ReadRecord;
using testing::Utf8Text;

// One row of a parser table. The field date_from_008 is the year handed in from outside the note,
// and the last four fields are the parts expected back, which are empty for a refused note unless
// the row says otherwise.
struct NoteCase {
  const char* name;
  const char* note;
  const char* date_from_008;
  int status;
  const char* degree;
  const char* institution;
  const char* date;
  const char* miscellaneous;
};

// Parsed along `path`, UTF-8 unless given.
void ExpectParsed(const NoteCase& c, const recordstore::TextPath* path = nullptr) {
  SCOPED_TRACE(c.name);
  Utf8Text text;
  ThesisNoteParts parts;
  EXPECT_EQ(ParseThesisNote(path != nullptr ? *path : text.path, c.note, c.date_from_008, false,
                            parts),
            c.status);
  // The parts are compared for refused notes too, so a parser that left a half-filled degree or
  // date behind would fail here even with the right status.
  EXPECT_EQ(parts.degree, c.degree);
  EXPECT_EQ(parts.institution, c.institution);
  EXPECT_EQ(parts.date, c.date);
  EXPECT_EQ(parts.miscellaneous, c.miscellaneous);
}

// One note for every status the parser gives.
const NoteCase kEveryStatus[] = {
    {"parsed", "Thesis (Ph. D.)--University of Michigan, 1990.", "", 1, "Ph. D.",
     "University of Michigan", "1990", ""},
    {"already recast", "\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990", "", 99, "", "", "", ""},
    {"no split point", "Thesis (Ph.D.) University of Chicago, 1990", "", -1, "", "", "", ""},
    {"linkage first", "\x1F" "6880-01\x1F" "aThesis (Ph. D.)--University of X, 1990.", "", -2, "",
     "", "", ""},
    {"subfield g inside", "\x1F" "aThesis (M.A.)--Yale University, 1950.\x1F" "gAbridged", "",
     -3, "", "", "", ""},
    {"excluded phrase", "Originally presented as the author's thesis (Ph. D.)--Harvard "
     "University, 1972.", "", -4, "", "", "", ""},
    {"two dashes, no campus", "Thesis (M.A.)--University of Kansas--Lawrence, 1995.", "", -5,
     "", "", "", ""},
    {"nothing after the dashes", "Thesis (Ph. D.)--", "", -6, "", "", "", ""},
    {"no parentheses", "Thesis--Cornell University, 1961.", "", -7, "", "", "", ""},
    {"no caption", "(Ph. D.)--University of X, 1990", "", -8, "", "", "", ""},
    {"home caption elsewhere", "Project (M.A.)--University of Oregon, 1990", "", -9, "", "",
     "", ""},
    {"degree is a year", "Thesis (1990)--University of X, 1990", "", -10, "", "", "", ""},
    {"digits but no year", "Thesis (Ph. D.)--Universit\xC3\xA4t Wien 1975-76", "", -11, "", "",
     "", ""},
    {"date not a year", "Thesis (Ph. D.)--University of Toronto, 19uu.", "", -12, "", "", "",
     ""},
};

// Status 1 means parsed, 99 means that the note already has its subfields b, c and d, and the
// negative values tell the refusals apart. Several rows differ from a good note in one detail, so
// that the status can be put down to that detail.
TEST(ParseThesisNote, EveryStatus) {
  for (const auto& c : kEveryStatus) ExpectParsed(c);
}

// A leading subfield a is dropped before parsing, and a single hyphen between blanks or a run of
// three splits the note as two hyphens do. A second pair of hyphens is accepted in "University of
// Missouri--Columbia" but gives -5 in "College of X--Columbia", so the campus name alone is not
// enough. A bare delimiter at the end still counts as a further subfield and gives -3.
TEST(ParseThesisNote, UsualForms) {
  // Sept. and sept both come out as September, while Jun. is not known as a month and leaves a
  // date that is no year, hence -12. The range 1990-91 passes after a comma, though kEveryStatus
  // has 1975-76 refused with -11 where no comma stands before it. A note without a date takes the
  // year passed in: 1990 is accepted, and 19uu gives -12.
  const NoteCase kCases[] = {
      {"first subfield a dropped", "\x1F" "aThesis (Ph. D.)--University of X, 1990.", "", 1,
       "Ph. D.", "University of X", "1990", ""},
      {"campus keeps its suffix", "Thesis (M.A.)--University of Missouri--Columbia, 1995.", "", 1,
       "M.A.", "University of Missouri--Columbia", "1995", ""},
      {"campus without university", "Thesis (M.A.)--College of X--Columbia, 1995.", "", -5, "", "",
       "", ""},
      {"month before the year", "Thesis (Ph. D.)--University of X, June 1990.", "", 1, "Ph. D.",
       "University of X", "June 1990", ""},
      {"month and day before the year", "Thesis (Ph. D.)--University of X, June 15, 1990.", "", 1,
       "Ph. D.", "University of X", "June 15, 1990", ""},
      {"abbreviated month", "Thesis (Ph. D.)--University of X, Sept. 1975.", "", 1, "Ph. D.",
       "University of X", "September 1975", ""},
      {"month word named", "Thesis (Ph. D.)--University of X, sept 1975.", "", 1, "Ph. D.",
       "University of X", "September 1975", ""},
      {"season", "Thesis (M.S.)--University of X, Fall 1990.", "", 1, "M.S.", "University of X",
       "Fall 1990", ""},
      {"Jun. is no word before a year", "Thesis (M.S.)--University of X, Jun. 1990.", "", -12, "",
       "", "", ""},
      {"year from the fixed field", "Thesis (Ph. D.)--University of X.", "1990", 1, "Ph. D.",
       "University of X", "1990", ""},
      {"fixed-field year not a year", "Thesis (Ph. D.)--University of X.", "19uu", -12, "", "", "",
       ""},
      {"year without a comma", "Thesis (M.A.)--University of X 1962.", "", 1, "M.A.",
       "University of X", "1962", ""},
      {"bracketed year", "Thesis (Ph. D.)--University of X [1990]", "", 1, "Ph. D.",
       "University of X", "1990", ""},
      {"range of years", "Thesis (Ph. D.)--University of X, 1990-91.", "", 1, "Ph. D.",
       "University of X", "1990-91", ""},
      {"copyright year", "Thesis (Ph. D.)--University of X, c1990", "", -12, "", "", "", ""},
      {"spaced dash", "Dissertation (Dr. phil.) - Universit\xC3\xA4t Bonn, 1968.", "", 1,
       "Dr. phil.", "Universit\xC3\xA4t Bonn", "1968", ""},
      {"three dashes", "Thesis (Ph. D.)---University of X, 1990.", "", 1, "Ph. D.",
       "University of X", "1990", ""},
      {"inaugural dissertation", "Inaugural-Dissertation (Doktor der Medizin)--Universit\xC3\xA4t "
       "Z\xC3\xBCrich, 1912.", "", 1, "Doktor der Medizin", "Universit\xC3\xA4t Z\xC3\xBCrich",
       "1912", ""},
      {"excluded phrase in any case", "ABSTRACT OF Thesis (Ph. D.)--University of X, 1990.", "",
       -4, "", "", "", ""},
      {"bare delimiter at the end", "\x1F" "aThesis (M.A.)--Yale University, 1950.\x1F", "", -3,
       "", "", "", ""},
  };
  for (const auto& c : kCases) ExpectParsed(c);
}

// Notes that name Brindlemark University follow wider rules than others. Captions such as Essay,
// Project and Res. proj. are accepted, where "Project (M.A.)--University of Oregon, 1990" gives
// -9, and a comma after the closing parenthesis can split the note as dashes do. A degree in
// spaced capitals, M A, needs neither caption nor parentheses.
TEST(ParseThesisNote, HomeInstitutionForms) {
  // The subject leaves the degree and goes to the miscellaneous part: "M.A., Music" gives M.A. and
  // Music here, but stays whole for University of X. Under the essay captions BA, BL, MA and PhD
  // gain their full stops, and a subject in lower case gains a capital, while the MBA of a thesis
  // stays as written. The subject is set before the date is judged, so the essay dated 19uu is
  // refused with -12 and still returns History.
  const NoteCase kCases[] = {
      {"subfield kept after the degree's full stop", "Thesis (M.A., Music)--Brindlemark "
       "University, 1960.", "", 1, "M.A.", "Brindlemark University", "1960", "Music"},
      {"split at the comma", "Thesis (MBA), Brindlemark University, 1990", "", 1, "MBA",
       "Brindlemark University", "1990", ""},
      {"split at an inserted dash", "THESIS (MBA), BRINDLEMARK UNIVERSITY, 1990", "", 1, "MBA",
       "BRINDLEMARK UNIVERSITY", "1990", ""},
      {"prize essay", "Prize essay (BA), Brindlemark University, 1990", "", 1, "B.A.",
       "Brindlemark University", "1990", ""},
      {"prize essay BL", "Prize essay (BL), Brindlemark University, 1901", "", 1, "B.L.",
       "Brindlemark University", "1901", ""},
      {"essay with a subject", "Essay (PhD-History), Brindlemark University, 1990", "", 1, "Ph.D.",
       "Brindlemark University", "1990", "History"},
      {"essay refused keeps its subject", "Essay (PhD-history), Brindlemark University, 19uu", "",
       -12, "", "", "", "History"},
      {"fellowship essay", "Fellowship essay (MA, economics), Brindlemark University, 1931", "", 1,
       "M.A.", "Brindlemark University", "1931", "Economics"},
      {"project", "Project (M.S., Engineering)--Brindlemark University, 1988.", "", 1, "M.S.",
       "Brindlemark University", "1988", "Engineering"},
      {"research project", "Res. proj. (D.M.A.-Performance)--Brindlemark University, 1999.", "",
       1, "D.M.A.", "Brindlemark University", "1999", "Performance"},
      {"research project in music", "Res. proj. D. Mus. (Organ)--Brindlemark University, 1999.",
       "", 1, "D. Mus.", "Brindlemark University", "1999", ""},
      {"spaced capitals caption", "M.A. (Political science)--Brindlemark University, 1970.", "",
       1, "M.A.", "Brindlemark University", "1970", "Political science"},
      {"month and day", "Thesis (Ph. D.)--Brindlemark University, June 15, 1990", "", 1, "Ph. D.",
       "Brindlemark University", "June 15, 1990", ""},
      {"subject stays in the degree elsewhere", "Thesis (M.A., Music)--University of X, 1960.",
       "", 1, "M.A., Music", "University of X", "1960", ""},
      {"degree cut after its full stop", "Thesis (M.S., Chemistry)--Brindlemark University, "
       "1960.", "", 1, "M.S.", "Brindlemark University", "1960", "Chemistry"},
      {"spaced capitals without parentheses", "M A - Brindlemark University, 1970.", "", 1,
       "M A", "Brindlemark University", "1970", ""},
  };
  for (const auto& c : kCases) ExpectParsed(c);
}

// The phrase search at the edges of a note, and the month that ends an
// institution, however its last word is written.
TEST(ParseThesisNote, PhraseSearchAndMonthAtTheEdges) {
  // The two rows that end in -12 show that the phrase search did not match: a match would have
  // given -4, whereas these notes get as far as the date and fail there. "With titl" stops one
  // letter short of a phrase, so the search must not read past the end of the note. The phrase
  // also matches inside a word, as "based on" does in Rebased. A month at the end of the
  // institution moves into the date even when that leaves "University of", but Spring 3 stays,
  // since a season takes no day.
  const NoteCase kCases[] = {
      {"phrase in lower case", "thesis (Ph. D.)--University of X, 1990, with title X.", "", -4, "",
       "", "", ""},
      {"phrase inside a word", "Thesis (Ph. D.)--University of X, 1990 (Rebased on)", "", -4, "",
       "", "", ""},
      {"phrase at the very end", "Thesis (Ph. D.)--University of X, 1990. Praeses", "", -4, "",
       "", "", ""},
      {"phrase cut short at the end", "Thesis (Ph. D.)--University of X, 1990. With titl", "",
       -12, "", "", "", ""},
      {"first letters of phrases only", "Thesis (Ph. D.)--University of X, 1990. Thesaurus, "
       "Undergraduate", "", -12, "", "", "", ""},
      {"month after a word with a diacritic", "Thesis (Ph. D.)--Universit\xC3\xA9 de "
       "Montr\xC3\xA9" "al, Juin 1990.", "", 1, "Ph. D.", "Universit\xC3\xA9 de Montr\xC3\xA9" "al",
       "Juin 1990", ""},
      {"month ending the institution", "Thesis (Ph. D.)--University of X June, 1990.", "", 1,
       "Ph. D.", "University of X", "June 1990", ""},
      {"season with a day stays", "Thesis (Ph. D.)--University of X, Spring 3, 1990.", "", 1,
       "Ph. D.", "University of X, Spring 3", "1990", ""},
      {"institution named after a month", "Thesis (Ph. D.)--University of June, 1990.", "", 1,
       "Ph. D.", "University of", "June 1990", ""},
      {"month after a full stop", "Thesis (Ph. D.)--University of X.June, 1990.", "", 1, "Ph. D.",
       "University of X.", "June 1990", ""},
      {"month after a word with an umlaut", "Thesis (Ph. D.)--Universit\xC3\xA4t Wien, "
       "M\xC3\xA4rz June, 1990.", "", 1, "Ph. D.", "Universit\xC3\xA4t Wien, M\xC3\xA4rz",
       "June 1990", ""},
      {"closing parenthesis and dash", "Thesis (Ph.D.)- Brindlemark University, 1990", "", 1,
       "Ph.D.", "Brindlemark University", "1990", ""},
      {"bracketed words folded", "Thesis (Ph. D.)--University of X [microform]  [1990]", "", 1,
       "Ph. D.", "University of X microform", "1990", ""},
      {"bracket left open", "Thesis (Ph. D.)--University of X [1990", "", 1, "Ph. D.",
       "University of X", "1990", ""},
  };
  for (const auto& c : kCases) ExpectParsed(c);
}

// Runs of blanks fold to one whether or not the note holds a bracket, so a
// doubled blank reads as a single one everywhere in the note.
TEST(ParseThesisNote, BlanksFoldWithOrWithoutBrackets) {
  // Folding has to come before the splitting: the caption, the comma split and the month are all
  // matched on text with single blanks. With two blanks left in "Project  (M.A.)" or "June  1990"
  // those matches would depend on how the note was typed.
  const NoteCase kCases[] = {
      {"after the comma that splits", "Thesis (MBA),  Brindlemark University, 1990", "", 1, "MBA",
       "Brindlemark University", "1990", ""},
      {"inside the caption", "Project  (M.A.)--Brindlemark University, 1990", "", 1, "M.A.",
       "Brindlemark University", "1990", ""},
      {"inside the institution and the date", "Thesis (Ph. D.)--University  of X, June  1990.", "",
       1, "Ph. D.", "University of X", "June 1990", ""},
      {"inside the degree", "Thesis (Ph.  D.)--University of X,   1990.", "", 1, "Ph. D.",
       "University of X", "1990", ""},
      {"three blanks and a bracket", "Thesis (Ph. D.)--University   of X [1990]", "", 1, "Ph. D.",
       "University of X", "1990", ""},
  };
  for (const auto& c : kCases) ExpectParsed(c);
  // The same rows run again along the MARC-8 path and must give the same parts, as their text is
  // plain ASCII.
  Marc8Text marc8;
  for (const auto& c : kCases) ExpectParsed(c, &marc8.path);
}

// In MARC-8 a diacritic stands before its letter and an escape switches
// the set; the month still moves into the date.
TEST(ParseThesisNote, Marc8MonthAfterDiacriticsAndEscapes) {
  // The byte E8 is the umlaut and E2 the acute, each placed before its letter, so a word cannot be
  // taken as a run of ASCII letters. In the last row ESC ( N selects Cyrillic and ESC ( B goes
  // back to ASCII, and the letters between them only look like MOSKWA. The institution keeps both
  // escapes: without the closing one, whatever follows it would be read as Cyrillic.
  const NoteCase kCases[] = {
      {"umlaut", "Thesis (Ph. D.)--Universit\xE8" "at Wien June, 1990.", "", 1, "Ph. D.",
       "Universit\xE8" "at Wien", "June 1990", ""},
      {"acute in the caption", "Th\xE2" "ese (Doctorat)--Universit\xE2" "e Laval, Juin 1990.", "",
       1, "Doctorat", "Universit\xE2" "e Laval", "Juin 1990", ""},
      {"Cyrillic behind an escape", "Thesis (Ph. D.)--\x1B(NMOSKWA\x1B(B June 15, 1990.", "", 1,
       "Ph. D.", "\x1B(NMOSKWA\x1B(B", "June 15, 1990", ""},
  };
  Marc8Text marc8;
  for (const auto& c : kCases) ExpectParsed(c, &marc8.path);
}

// The flag raises the first letter of the degree and no other, so "ph. d." becomes "Ph. d." and
// not "Ph. D.".
TEST(ParseThesisNote, UppercaseDegree) {
  Utf8Text text;
  ThesisNoteParts parts;
  EXPECT_EQ(ParseThesisNote(text.path, "Thesis (ph. d.)--University of X, 1990.", "", true, parts),
            1);
  EXPECT_EQ(parts.degree, "Ph. d.");
}

// Excluded phrases match in any case and anywhere in the text. Spaced capitals are single capital
// letters with exactly one blank between them: a lone M qualifies, while an empty text, BA without
// a blank and B A with two blanks do not.
TEST(ThesisNotePredicates, ExcludedPhrasesAndSpacedCapitals) {
  EXPECT_TRUE(ThesisNoteHasExcludedPhrase("Issued also as thesis"));
  EXPECT_TRUE(ThesisNoteHasExcludedPhrase("x UNDER TITLE y"));
  EXPECT_FALSE(ThesisNoteHasExcludedPhrase("Thesis (Ph. D.)--University of X, 1990."));
  EXPECT_TRUE(ThesisDegreeIsSpacedCapitals("PH D"));
  EXPECT_TRUE(ThesisDegreeIsSpacedCapitals("M"));
  EXPECT_TRUE(ThesisDegreeIsSpacedCapitals("B A"));
  EXPECT_FALSE(ThesisDegreeIsSpacedCapitals(""));
  EXPECT_FALSE(ThesisDegreeIsSpacedCapitals("BA"));
  EXPECT_FALSE(ThesisDegreeIsSpacedCapitals("B a"));
  EXPECT_FALSE(ThesisDegreeIsSpacedCapitals("B  A"));
}

// --- The recast on output ---

constexpr const char* k008 = "900101s1990    xxu           000 0 eng d";

// Leaves the field pointer on the field it read. Callers rely on that when they ask for FldInd or
// FldDeleted straight afterwards.
std::string FieldTextOf(Utf8MarcRecordClass& record, int index) {
  record.SetFldPointer(index);
  return record.FldText();
}

TEST(RecastAllThesisNotes, OutputRecastsAndKeepsTheIndicators) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study."},
                      {"502", " 0\x1F" "aThesis (Ph. D.)--University of X, 1990."}});
  ASSERT_TRUE(record.FldFindFirst("502", ""));
  // The index is kept because the recast rewrites the field in place, so the same index must still
  // lead to the note after output.
  const int note = record.FldPointer();
  const std::string out = record.MarcRecordOut();
  // The search text runs from the indicators to the field terminator 1E, so it also fails if the
  // full stop after the year survives or another subfield follows. The literals are split after
  // each 1F because b, c and d are hex digits and would be read as part of the escape.
  EXPECT_NE(out.find(" 0\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990\x1E"), std::string::npos);
  EXPECT_EQ(FieldTextOf(record, note), "\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990");
  EXPECT_EQ(record.FldInd(), " 0");
  EXPECT_TRUE(record.FldChanged());
  // A second output finds the note recast and writes the same record.
  EXPECT_EQ(record.MarcRecordOut(), out);
}

// On output a note of every status either takes its recast form (a parsed
// note) or stays as it was read.
TEST(RecastAllThesisNotes, OneNoteOfEveryStatus) {
  marc::testing::TempSettingsFolder settings;
  for (const auto& c : kEveryStatus) {
    SCOPED_TRACE(c.name);
    // Rows that start with a delimiter are already field text. The others are bare notes and need
    // a subfield a in front to be stored as a 502.
    const std::string note = c.note[0] == '\x1F' ? std::string(c.note) : "\x1F" "a" + std::string(c.note);
    Utf8MarcRecordClass record;
    ReadRecord(record, {{"008", k008}, {"245", "10\x1F" "aA study."}, {"502", "  " + note}});
    ASSERT_TRUE(record.FldFindFirst("502", ""));
    const int field = record.FldPointer();
    // The expected text of a refused note is taken from the record after reading, not from the
    // table, so the comparison is about what output changes and nothing else.
    const std::string as_read = record.FldText();
    const std::string out = record.MarcRecordOut();
    // The recast joins the parts as subfields b, c and d. The 008 here offers 1990, yet the
    // refused rows must stay refused: a year from outside rescues neither the note with nothing
    // after its dashes nor the one dated 19uu.
    const std::string want = c.status == 1 ? "\x1F" "b" + std::string(c.degree) + "\x1F" "c" +
                                                 c.institution + "\x1F" "d" + c.date
                                           : as_read;
    EXPECT_EQ(FieldTextOf(record, field), want);
    EXPECT_NE(out.find("  " + want + "\x1E"), std::string::npos);
  }
}

// Neither note has a date, so both must take 1990 from the 008. With two notes in the record, a
// recast that stopped after the first would fail on the second.
TEST(RecastAllThesisNotes, EveryNoteTakesTheFixedFieldYear) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study."},
                      {"502", "  \x1F" "aThesis (M.A.)--University of X."},
                      {"502", "  \x1F" "aThesis (Ph. D.)--University of Y."}});
  // Called for its effect on the stored fields; the returned text is not needed here.
  record.MarcRecordOut();
  ASSERT_TRUE(record.FldFindFirst("502", ""));
  EXPECT_EQ(record.FldText(), "\x1F" "bM.A.\x1F" "cUniversity of X\x1F" "d1990");
  ASSERT_TRUE(record.FldFindNext("502", ""));
  EXPECT_EQ(record.FldText(), "\x1F" "bPh. D.\x1F" "cUniversity of Y\x1F" "d1990");
}

TEST(RecastAllThesisNotes, RefusedDeletedAndRecastNotesStayAsTheyAre) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // Each of the three notes names a different university, so a search of the output for one name
  // tells which note was written.
  const std::string refused = "\x1F" "aOriginally presented as the author's thesis (Ph. D.)--Harvard "
                              "University, 1972.";
  const std::string recast = "\x1F" "bPh. D.\x1F" "cUniversity of Z\x1F" "d1980";
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study."},
                      {"502", "  " + refused},
                      {"502", "  \x1F" "aThesis (Ph. D.)--University of X, 1990."},
                      {"502", "  " + recast}});
  ASSERT_TRUE(record.FldFindFirst("502", ""));
  const int first = record.FldPointer();
  ASSERT_TRUE(record.FldFindNext("502", ""));
  // The index is saved before the deletion, so that the field can be looked at again by position
  // afterwards.
  const int deleted = record.FldPointer();
  record.FldDelete();
  ASSERT_TRUE(record.FldFindNext("502", ""));
  const int third = record.FldPointer();
  const std::string out = record.MarcRecordOut();
  EXPECT_EQ(FieldTextOf(record, first), refused);
  EXPECT_FALSE(record.FldDeleted());
  // A deleted note keeps its old text: the recast passes over it instead of rewriting it unseen,
  // so undeleting it later brings back the note as it was read.
  EXPECT_EQ(FieldTextOf(record, deleted), "\x1F" "aThesis (Ph. D.)--University of X, 1990.");
  EXPECT_TRUE(record.FldDeleted());
  EXPECT_EQ(FieldTextOf(record, third), recast);
  EXPECT_EQ(out.find("University of X"), std::string::npos);
}

// Output finds a note however it came into the record: each edit follows an
// output of the record without a live 502, and the next output recasts.
TEST(RecastAllThesisNotes, EveryWayANoteComesInIsRecastOnOutput) {
  marc::testing::TempSettingsFolder settings;
  const std::string note = "\x1F" "aThesis (Ph. D.)--University of X, 1990.";
  const std::string recast = "\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990";
  struct Case {
    const char* name;
    bool read_with_note;  // a 502 read with the record, deleted before the first output
    // A plain function pointer is enough because the lambdas capture nothing. An ASSERT that fails
    // inside one returns from the lambda alone, and the test goes on to its checks after the edit.
    void (*edit)(Utf8MarcRecordClass&, const std::string&);
  };
  const Case kCases[] = {
      {"added", false, [](Utf8MarcRecordClass& r, const std::string& n) { r.FldAdd("502", "  ", n, false); }},
      {"added first", false, [](Utf8MarcRecordClass& r, const std::string& n) { r.FldAdd("502", "  ", n, true); }},
      {"inserted after", false,
       [](Utf8MarcRecordClass& r, const std::string& n) {
         // The insertion is made relative to the current field, so the title has to be found
         // first.
         ASSERT_TRUE(r.FldFindFirst("245", ""));
         r.FldInsertAfter("502", "  ", n);
       }},
      {"inserted before", false,
       [](Utf8MarcRecordClass& r, const std::string& n) {
         ASSERT_TRUE(r.FldFindFirst("245", ""));
         r.FldInsertBefore("502", "  ", n);
       }},
      {"retagged", false,
       [](Utf8MarcRecordClass& r, const std::string& n) {
         // The field starts as a 500, which output does not recast, and becomes a thesis note
         // through its tag alone.
         r.FldAdd("500", "  ", n, false);
         ASSERT_TRUE(r.FldFindFirst("500", ""));
         r.SetFldTag("502");
       }},
      {"changed", false,
       [](Utf8MarcRecordClass& r, const std::string& n) {
         ASSERT_TRUE(r.FldFindFirst("245", ""));
         // A different field with different text is put in first, so that the tag, the indicators
         // and the text of the note all come from FldChange.
         r.FldInsertAfter("500", "  ", "\x1F" "aA note.");
         ASSERT_TRUE(r.FldFindFirst("500", ""));
         r.FldChange("502", "  ", n);
       }},
      {"undeleted", true,
       [](Utf8MarcRecordClass& r, const std::string&) {
         // The 502 was read as the last field and is deleted by now. The two checks after the move
         // make sure that it landed on that field, as FldUndelete acts on the current one.
         ASSERT_TRUE(r.FldMoveLast(false));
         ASSERT_EQ(r.FldTag(), "502");
         ASSERT_TRUE(r.FldDeleted());
         r.FldUndelete();
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    std::vector<marc::testing::TestField> fields = {{"008", k008},
                                                    {"245", "10\x1F" "aA study."}};
    if (c.read_with_note) fields.push_back({"502", "  " + note});
    ReadRecord(record, fields);
    if (c.read_with_note) {
      ASSERT_TRUE(record.FldFindFirst("502", ""));
      record.FldDelete();
    }
    // This first output matters for the cases that follow: if the record remembered from it that
    // there is nothing to recast, and an edit failed to reset that, the second output would write
    // the note unchanged.
    EXPECT_EQ(record.MarcRecordOut().find("University of X"), std::string::npos);
    c.edit(record, note);
    const std::string out = record.MarcRecordOut();
    EXPECT_NE(out.find("  " + recast + "\x1E"), std::string::npos);
    // The old wording must be gone from the output as well, which rules out a recast written
    // beside the original note.
    EXPECT_EQ(out.find("aThesis"), std::string::npos);
    ASSERT_TRUE(record.FldFindFirst("502", ""));
    EXPECT_EQ(record.FldText(), recast);
  }
}

// A note deleted, or retagged away, before output is neither recast nor
// written as a 502.
TEST(RecastAllThesisNotes, NoteDeletedOrRetaggedAwayIsLeftAlone) {
  marc::testing::TempSettingsFolder settings;
  const std::string note = "\x1F" "aThesis (Ph. D.)--University of X, 1990.";
  for (const bool retag : {false, true}) {
    SCOPED_TRACE(retag ? "retagged" : "deleted");
    Utf8MarcRecordClass record;
    ReadRecord(record, {{"008", k008}, {"245", "10\x1F" "aA study."}, {"502", "  " + note}});
    ASSERT_TRUE(record.FldFindFirst("502", ""));
    const int field = record.FldPointer();
    // Retagging leaves a live field that is still written, now as a 500, whereas deleting takes it
    // out of the output.
    if (retag) record.SetFldTag("500");
    else record.FldDelete();
    const std::string out = record.MarcRecordOut();
    EXPECT_EQ(out.find("bPh. D."), std::string::npos);
    // The original note must appear in the output exactly when it was retagged, so one comparison
    // serves both passes of the loop.
    EXPECT_EQ(out.find(note) != std::string::npos, retag);
    EXPECT_EQ(FieldTextOf(record, field), note);
  }
}

// A written record carries the note recast from its blanks folded.
TEST(RecastAllThesisNotes, DoubledBlanksAreFoldedOnOutput) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study."},
                      {"502", "  \x1F" "aThesis (MBA),  Brindlemark University, 1990"},
                      {"502", "  \x1F" "aThesis (Ph. D.)--University  of X, June  1990."}});
  // The first note can be split at its comma, and the second recognised by its month, once the
  // blanks are folded. The stored fields are recast from the same folded text, so no doubled blank
  // reaches subfield c or d.
  const std::string out = record.MarcRecordOut();
  EXPECT_NE(out.find("  \x1F" "bMBA\x1F" "cBrindlemark University\x1F" "d1990\x1E"),
            std::string::npos);
  EXPECT_NE(out.find("  \x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "dJune 1990\x1E"),
            std::string::npos);
}

// The note is read from the field's live subfields only.
TEST(RecastAllThesisNotes, DeletedSubfieldsAreNotRead) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // Read whole, both notes would be refused, the first with -3 for its subfield g and the second
  // with -2 for the linkage in front. Once those subfields are deleted, what is left is an
  // ordinary note and must be recast.
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study."},
                      {"502", "  \x1F" "aThesis (Ph. D.)--University of X, 1990.\x1F" "gAbridged"},
                      {"502", "  \x1F" "6880-01\x1F" "aThesis (M.A.)--University of Y, 1991."}});
  ASSERT_TRUE(record.FldFindFirst("502", ""));
  ASSERT_TRUE(record.SfdFindFirst("g", ""));
  record.SfdDelete(false);
  ASSERT_TRUE(record.FldFindNext("502", ""));
  ASSERT_TRUE(record.SfdFindFirst("6", ""));
  record.SfdDelete(false);
  record.MarcRecordOut();
  ASSERT_TRUE(record.FldFindFirst("502", ""));
  EXPECT_EQ(record.FldText(), "\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990");
  ASSERT_TRUE(record.FldFindNext("502", ""));
  EXPECT_EQ(record.FldText(), "\x1F" "bM.A.\x1F" "cUniversity of Y\x1F" "d1991");
}

// With nothing between the dashes and the comma the institution is empty, and the recast leaves
// subfield c out instead of writing a delimiter with no text. This differs from a note that ends
// at the dashes, which is refused with -6.
TEST(RecastAllThesisNotes, EmptyPartsAreLeftOut) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study."},
                      {"502", "  \x1F" "aThesis (Ph. D.)--, 1990."}});
  record.MarcRecordOut();
  ASSERT_TRUE(record.FldFindFirst("502", ""));
  EXPECT_EQ(record.FldText(), "\x1F" "bPh. D.\x1F" "d1990");
}

TEST(RecastAllThesisNotes, OutputLeavesTheFieldCursorWhereItWas) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study.\x1F" "cby X."},
                      {"502", "  \x1F" "aThesis (Ph. D.)--University of X, 1990."}});
  ASSERT_TRUE(record.FldFindFirst("245", ""));
  const int title = record.FldPointer();
  // The subfield cursor is moved off the first subfield on purpose, so that its position after
  // output shows whether it was kept or reset.
  ASSERT_TRUE(record.SfdFindFirst("c", ""));
  record.MarcRecordOut();
  EXPECT_EQ(record.FldPointer(), title);
  // The field pointer comes back, but the subfield cursor does not: it stood on c and is on the
  // first subfield, a, after output. Code that walks subfields has to find its place again after
  // calling MarcRecordOut.
  EXPECT_EQ(record.SfdCode(), "a");
  // A pointer of -1, on no field at all, must also come back as it was and not end up on the last
  // note visited.
  record.SetFldPointer(-1);
  record.MarcRecordOut();
  EXPECT_EQ(record.FldPointer(), -1);
}

// A record without fields gives an empty text, and looking for notes in it must not move the
// pointer away from -1.
TEST(RecastAllThesisNotes, EmptyRecordIsLeftAlone) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.MarcRecordOut(), "");
  EXPECT_EQ(record.FldPointer(), -1);
}

TEST(RecastAllThesisNotes, ChoosingAnOutputSetRecasts) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  ReadRecord(record, {{"008", k008},
                      {"245", "10\x1F" "aA study."},
                      {"502", "  \x1F" "aThesis (Ph. D.)--University of X, 1990."}});
  // No output is asked for here: setting the character set is enough to recast the stored note, so
  // callers see the new subfields from this call on.
  record.SetCharacterSetOut("M");
  ASSERT_TRUE(record.FldFindFirst("502", ""));
  EXPECT_EQ(record.FldText(), "\x1F" "bPh. D.\x1F" "cUniversity of X\x1F" "d1990");
}

// The record object's parser, with its by-reference outputs.
TEST(RecordObjectThesisNote, MemberGivesThePartsAndTheStatus) {
  marc::testing::TempSettingsFolder settings;
  Utf8MarcRecordClass record;
  // The outputs start with a value that no parse gives, so an empty result proves that a refused
  // note clears them. The miscellaneous part is the exception, as the subject of the essay is
  // returned along with -12.
  std::string degree = "old", institution = "old", date = "old", misc = "old";
  EXPECT_EQ(record.ParseThesisNote("Essay (PhD-history), Brindlemark University, 19uu", "", degree,
                                   institution, date, misc, false),
            -12);
  EXPECT_EQ(degree, "");
  EXPECT_EQ(institution, "");
  EXPECT_EQ(date, "");
  EXPECT_EQ(misc, "History");
  // The same strings are passed again, and History from the call before must be replaced by an
  // empty text, so one note's parts cannot leak into the next.
  EXPECT_EQ(record.ParseThesisNote("Thesis (ph. d.)--University of X, 1990.", "", degree,
                                   institution, date, misc, true),
            1);
  EXPECT_EQ(degree, "Ph. d.");
  EXPECT_EQ(institution, "University of X");
  EXPECT_EQ(date, "1990");
  EXPECT_EQ(misc, "");
}

}  // namespace
}  // namespace marc::rules
