// The series-numbering vocabulary as sorted tables, each checked at compile
// time to be in ascending octet order without repeats, and one lookup.

#include "rules/series_vocabulary.h"

#include <algorithm>
#include <array>
#include <span>

#include "charobject/named_characters.h"

namespace marc::rules {

namespace {

// One row of an abbreviation table: the word looked up and the text it gives. Both are views of
// string literals, so a row owns nothing and stays valid for the whole run. Tables are ordered by
// the word alone; abbreviations may repeat and need no order, as "SUP" does for the many forms of
// supplement.
struct SeriesAbbreviationRow {
  std::string_view word;
  std::string_view abbreviation;
};

// The key by which a row is sorted and found, one overload for each kind of row, so that the order
// check and the lookup cannot disagree about it. The overloads must stand before the two templates
// below: for a string_view or an unsigned char, argument-dependent lookup would not find one
// declared later.
constexpr std::string_view key_of(std::string_view word) { return word; }
constexpr std::string_view key_of(const SeriesAbbreviationRow& row) { return row.word; }
// Octets are compared unsigned, so the MARC-8 signs from 0xA7 up sort after ASCII. As plain char
// they would be negative where char is signed, and the order would differ between platforms.
constexpr unsigned char key_of(unsigned char octet) { return octet; }

// Compares each key with the one before it. Text is ordered by octet value, not by any language's
// alphabet: the hyphen (0x2D) sorts before the letters, so "HALB-BD" stands after "HALB" and
// before "HALBBAND", and "&" (0x26) comes before "AN".
template <typename Row>
constexpr bool strictly_ascending(std::span<const Row> rows) {
  // Starting at 1 gives every row a predecessor; a table of no rows or one row passes without a
  // comparison.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Negating "less than" refuses an equal pair as well as a descending one, so a word entered
    // twice fails the build just as a misplaced one does.
    if (!(key_of(rows[i - 1]) < key_of(rows[i]))) return false;
  }
  return true;
}

// The one lookup of every table: the row whose key equals `key`, or null.
template <typename Row, typename Key>
constexpr const Row* find_row(std::span<const Row> rows, Key key) {
  // Binary search for the first row whose key is not less than the wanted one, which is right only
  // for the ascending order asserted below. The lambda is needed because an overloaded name such
  // as key_of cannot itself be passed as the projection.
  const auto it =
      std::ranges::lower_bound(rows, key, {}, [](const Row& row) { return key_of(row); });
  // The search also stops at a greater key when the wanted one is absent, so equality is tested
  // too: "ABC" among the caption words stops at "ABD" and gives null. The end is tested first,
  // since a key greater than every row leaves nothing to dereference. The pointer leads into a
  // static table and stays valid.
  return it != rows.end() && key_of(*it) == key ? &*it : nullptr;
}

// Captions of numbers in many languages, with "V" and the single caption
// letters D F H J N P R S T.
constexpr std::string_view kSeriesCaptionWords[] = {
    "AARSSKRIFT", "AASTAK", "AASTAKAIK", "ABD", "ABDR", "ABDRUCK", "ABH", "ABHAND", "ABHANDLUNG",
    "ABHANDLUNGEN", "ABSCHN", "ABSCHNITT", "ABSTRACT", "ABT", "ABTEIL", "ABTEILUNG", "ABTH",
    "ABTHEIL", "ABTHEILUNG", "ADAD", "ADD", "ADDENDUM", "AFD", "AFDELING", "AFL", "AFLEVERING",
    "ALADAD", "ALBUM", "ALKITAB", "ALQISM", "ALSIFR", "AN", "AND", "ANEJO", "ANEXO", "ANN",
    "ANNEE", "ANNEX", "ANNO", "ANO", "ANY", "ARBEITSPAPIER", "ARG", "ARGANG", "ARGGRAFFIAD",
    "ARSSKRIFT", "ART", "ARTICLE", "AUSSTELLUNG", "AVD", "AVDELNING", "AVHANDLINGER", "AVIV",
    "BAND", "BANDCHEN", "BANDE", "BD", "BDCHEN", "BDCHN", "BDE", "BEIHEFT", "BEIHEFTE", "BEILAG",
    "BEILAGEN", "BEITRAG", "BERICHT", "BHFT", "BIL", "BILANGAN", "BILDHEFT", "BIND", "BK", "BKS",
    "BLATT", "BLOCK", "BOOK", "BOOKLET", "BOOKS", "BROCHURE", "BUCH", "BUCHER", "BUL", "BULL",
    "BULLETIN", "CAHIER", "CAHIERS", "CASSETTE", "CAT", "CATALOG", "CATALOGUE", "CH", "CHAP",
    "CHAPBOOK", "CHAPITRE", "CHAPTER", "CHIH", "CIS", "CISLO", "COMUNICACAO", "CONFERENCE",
    "CONTRIBUTION", "CORPUS", "COURSE", "CUADERNO", "D", "DAI", "DEEL", "DEELEN", "DEL", "DELEN",
    "DIL", "DISC", "DOC", "DOCUMENT", "DOCUMENTO", "DOKUMENT", "DOSSIER", "DRUCK", "DZEL",
    "EINZELAUSG", "ERGANZUNGSBAND", "ERGANZUNGSBD", "ERGANZUNGSHEFT", "ESTUDIO", "ESTUDIOS",
    "ETUDE", "ETUDES", "EXTRA", "F", "FASC", "FASCICLE", "FASCICOLO", "FASCICULE", "FASE", "FASZ",
    "FASZIKEL", "FG", "FICHE", "FICHES", "FILM", "FOL", "FOLGE", "FOLJD", "FOLJDEN", "FORUM",
    "FS", "GRADE", "GRADES", "GRANTHANKAH", "GROUP", "GRUNNA", "GUIDE", "GUIDE-BOOK", "GUIDEBOOK",
    "GUIDES", "H", "HAFT", "HALB", "HALB-BD", "HALBBAND", "HALBBD", "HANDBOOK", "HANDLIST", "HAO",
    "HAUPTABTH", "HDBK", "HEFT", "HEFTE", "HELEK", "HF", "HFT", "HFTE", "HOV", "HOVERET",
    "IMLEABHAR", "ISSUE", "ITEM", "ITEMS", "IWE", "J", "JAARG", "JAARGANG", "JAHR", "JAHRESREIHE",
    "JAHRG", "JAHRGAG", "JAHRGANG", "JG", "JHRG", "KAN", "KAP", "KAPITEL", "KEREK", "KEREKH",
    "KITAB", "KN", "KNIGA", "KNIHA", "KNJ", "KOMPLEKT", "LEAFLET", "LECTURE", "LEHRHEFT", "LEVEL",
    "LEVELS", "LEVNADSTECKNINGAR", "LFG", "LIBER", "LIBR", "LIBROS", "LIEFERUNG", "LIST", "LIVR",
    "LIVRAISON", "LIVRE", "MANUAL", "MAP", "MAPPE", "MEMOIRE", "MEMORIA", "MICROCOPY", "MIS",
    "MODULE", "MONOGRAFIA", "MONOGRAFIE", "MONOGRAPH", "MONOGRAPHS", "MONOGRAPHY", "MUJALLAD",
    "N", "NIDE", "NIDE-T", "NIDOS", "NIVEL", "NIZ", "NO", "NOMBOR", "NOMOR", "NOS", "NOTE", "NR",
    "NRS", "NUM", "NUMBER", "NUMERO", "NUMERUS", "NUMMER", "OBRA", "OEUVRE", "OPUS", "OSA", "P",
    "PAGE", "PAGES", "PAM", "PAMPHLET", "PAPER", "PAPERS", "PARATEMA", "PARS", "PART", "PARTE",
    "PARTES", "PARTIE", "PARTIES", "PARTS", "PERIODICAL", "PHASE", "PIRSUM", "POS", "POSITION",
    "PRAPARANDENHEFT", "PROGRAM", "PT", "PTE", "PTES", "PTIE", "PTS", "PUB", "PUBBLICAZIONE",
    "PUBBLICAZIONI", "PUBLICACI", "PUBLICACIO", "PUBLICACION", "PUBLICATION", "PUBLICATIONS",
    "QISM", "QUADERNI", "QUADERNO", "R", "RADA", "RAEKKE", "RAPPORT", "RECUEIL", "REDA", "REEK",
    "REEKS", "REEL", "REELS", "REG", "REIHE", "REIRE", "REKKE", "RELATORIO", "RELEASE", "REP",
    "REPORT", "REPT", "RESEARCH", "ROC", "ROCNIK", "ROCZ", "ROCZNIK", "ROK", "RPT", "S", "SA",
    "SAGGI", "SARJA", "SATSU", "SAYI", "SAYISI", "SB", "SBORNIK", "SCHRIFT", "SEC", "SECT",
    "SECTIO", "SECTION", "SECTIONS", "SECTS", "SEFER", "SEGMENT", "SELECTIONS", "SER", "SERIE",
    "SERIES", "SERIIA", "SERIJA", "SESS", "SESSION", "SET", "SEZ", "SEZIONE", "SHEET", "SIFR",
    "SKRIFTER", "SKUPINA", "SONDERBAND", "SONDERBD", "SPECIAL", "STAGE", "STUCK", "STUDIA",
    "STUDIE", "STUDIEN", "STUDIES", "STUDIESTUK", "STUDY", "STUK", "SV", "SVAZEK", "SVAZOK", "SZ",
    "T", "TAGUNGSBD", "TAPE", "TEIL", "TEILBAND", "TEILBD", "TESTI", "TEXT", "TEXTBAND", "TEXTE",
    "TEXTS", "TH", "THEIL", "THEME", "THROUGH", "TI", "TITLE", "TITRE", "TITULO", "TL", "TOM",
    "TOME", "TOMO", "TOMOS", "TOMUS", "TOPIC", "TRACT", "TSUKAN", "UNIT", "UNITS", "V", "VED",
    "VEREINSJAHR", "VERHANDELING", "VEROFFENTLICHUNG", "VEROFFENTLICHUNGEN", "VERSLAG", "VIP",
    "VO", "VOL", "VOLS", "VOLUME", "VOLUMEN", "VOLUMES", "VOLYM", "VORTRAG", "VORTRAGE", "VYP",
    "WHOLE", "WORK", "WORKING", "WORKSHOP", "YEAR", "ZAHL", "ZEHNT", "ZESZ", "ZESZYT", "ZV",
};

// Words for "new" (or "other") in a series designation.
constexpr std::string_view kNewSeriesWords[] = {
    "ALTER", "ALTERA", "N", "NEUE", "NEW", "NIEUWE", "NOU", "NOUV", "NOUVA", "NOUVELLE", "NOVA",
    "NOVAIA", "NUEVA", "NUOV", "NUOVA", "NUWE", "NY",
};

// Words and letters for "series".
constexpr std::string_view kSeriesWords[] = {
    "COLLANA", "DIVISION", "DIZI", "DIZISI", "F", "FG", "FOL", "FOLDJDEN", "FOLGE", "FOLJD",
    "FOLJDEN", "KOLO", "P", "PERIODE", "RADA", "REDA", "REEKS", "REIHE", "REKKE", "S", "SARJA",
    "SER", "SERI", "SERIA", "SERIE", "SERIES", "SERIIA", "SERIJA", "SKUPINA",
};

// Hors série.
constexpr std::string_view kHorsSeriesWords[] = {
    "H", "HORS",
};

// One-word abbreviations of new series.
constexpr std::string_view kNewSeriesAbbreviations[] = {
    "NFBD", "NS",
};

// Chapter captions, dropped from keys without numbers.
constexpr std::string_view kChapterCaptionWords[] = {
    "CHAP", "CHAPTER", "KAP", "KAPITEL",
};

// Words of a heading that give no initial.
constexpr std::string_view kHeadingStopWords[] = {
    "&", "AN", "AND", "AT", "DE", "E", "FOR", "IN", "OF", "THE", "TO",
};

// Articles of a heading.
constexpr std::string_view kHeadingArticles[] = {
    "A", "AN", "THE",
};

// Romanized ordinal prefixes before a number, and counters after it.
constexpr std::string_view kEastAsianOrdinalPrefixes[] = {
    "DAI", "DI", "TI",
};

// A word may stand in several lists with different roles: "HAO", "KAN" and "SATSU" are counters
// here and captions of numbers above. The list a caller names therefore decides the answer, and a
// change to one list does not carry over to another.
constexpr std::string_view kEastAsianCounterWords[] = {
    "BU", "BUNSATSU", "CHI", "CHUNG", "FEN", "GO", "HAO", "HEN", "KAN", "KOZA", "NEN", "PIEN",
    "SATSU", "SEIJI", "SETSU", "SHU", "SOSHO", "TSE", "ZHONG",
};

// Single caption letters.
constexpr std::string_view kCaptionLetters[] = {
    "D", "F", "H", "J", "N", "P", "R", "S", "T",
};

// Congress and session words beside a numbered ordinal ("5e session").
constexpr std::string_view kSessionWords[] = {
    "AN", "ANNEE", "CONG", "CONGRES", "CONGRESS", "SESS", "SESSION",
};

// Each variant caption word with the abbreviation of its group ("HAFT" and
// "HEFT" give "HFT"); an abbreviation itself is no variant.
constexpr SeriesAbbreviationRow kSeriesAbbreviationTable[] = {
    {"AASTAKAIK", "AASTAK"}, {"ABDR", "ABD"}, {"ABDRUCK", "ABD"}, {"ABHAND", "ABH"},
    {"ABHANDLUNG", "ABH"}, {"ABHANDLUNGEN", "ABH"}, {"ABTEIL", "ABT"}, {"ABTEILUNG", "ABT"},
    {"ABTH", "ABT"}, {"ABTHEIL", "ABT"}, {"ABTHEILUNG", "ABT"}, {"ADDENDUM", "ADD"},
    {"AFDELING", "AFD"}, {"AFLEVERING", "AFL"}, {"ANEJO", "AN"}, {"ANEXO", "ANNEX"},
    {"ANN", "AN"}, {"ANNEE", "AN"}, {"ANNO", "AN"}, {"ANO", "AN"}, {"ARGANG", "ARG"},
    {"ARGGRAFFIAD", "ARG"}, {"ARTICLE", "ART"}, {"BAND", "BD"}, {"BANDCHEN", "BD"},
    {"BANDE", "BD"}, {"BDCHEN", "BD"}, {"BDCHN", "BD"}, {"BDE", "BD"}, {"BEIHEFT", "BHFT"},
    {"BEIHEFTE", "BHFT"}, {"BEILAGEN", "BEILAG"}, {"BILANGAN", "BIL"}, {"BOOK", "BK"},
    {"BOOKLET", "BK"}, {"BOOKS", "BK"}, {"BULL", "BUL"}, {"BULLETIN", "BUL"}, {"CATALOG", "CAT"},
    {"CATALOGUE", "CAT"}, {"CONGRESS", "CONG"}, {"DEEL", "D"}, {"DEL", "D"}, {"DOCUMENT", "DOC"},
    {"DOCUMENTO", "DOC"}, {"DOKUMENT", "DOC"}, {"ERGANZUNGSBAND", "ERGANZUNGSBD"},
    {"ERGANZUNGSHEFT", "SUP"}, {"ERGANZUNGSHEFTE", "SUP"}, {"ERGANZUNGSHFT", "SUP"},
    {"FASCICLE", "FASC"}, {"FASCICOLO", "FASC"}, {"FASCICULE", "FASC"}, {"FASZ", "FASC"},
    {"FASZIKEL", "FASC"}, {"FICHES", "FICHE"}, {"FOLGE", "F"}, {"HAFT", "HFT"},
    {"HALBBAND", "HALBBD"}, {"HALBBANDE", "HALBBD"}, {"HALBBDE", "HALBBD"}, {"HEFT", "HFT"},
    {"ITEMS", "ITEM"}, {"JAARGANG", "JHRG"}, {"JAHR", "JHRG"}, {"JAHRESREIHE", "JHRG"},
    {"JAHRG", "JHRG"}, {"JAHRGAG", "JHRG"}, {"JAHRGANG", "JHRG"}, {"KNIGA", "KN"},
    {"KNIHA", "KN"}, {"KNJ", "KN"}, {"LEVELS", "LEVEL"}, {"LIEFERUNG", "LFG"},
    {"LIVRAISON", "LIVR"}, {"LIVRE", "LIVR"}, {"MAPPE", "MAP"}, {"MAPS", "MAP"},
    {"MONOGRAFIA", "MONOGRAPH"}, {"MONOGRAFIE", "MONOGRAPH"}, {"NOMBOR", "NO"}, {"NOMOR", "NO"},
    {"NOS", "NO"}, {"NR", "NO"}, {"NRS", "NO"}, {"NUM", "NO"}, {"NUMBER", "NO"}, {"NUMERO", "NO"},
    {"NUMMER", "NO"}, {"PAGES", "PAGE"}, {"PAPERS", "PAPER"}, {"PARS", "PT"}, {"PART", "PT"},
    {"PARTE", "PT"}, {"PARTES", "PT"}, {"PARTIE", "PT"}, {"PARTIES", "PT"}, {"PARTS", "PT"},
    {"POSITION", "POS"}, {"PTES", "PT"}, {"PTS", "PT"}, {"PUBLICACI", "PUB"},
    {"PUBLICACION", "PUB"}, {"PUBLICATION", "PUB"}, {"QUADERNI", "QUADERNO"}, {"RAEKKE", "REEK"},
    {"RAPPORT", "REPT"}, {"REEKS", "REEK"}, {"REELS", "REEL"}, {"REIRE", "REIHE"},
    {"REP", "REPT"}, {"REPORT", "REPT"}, {"ROCNIK", "ROC"}, {"ROCZ", "ROC"}, {"ROCZNIK", "ROC"},
    {"ROK", "ROC"}, {"RPT", "REPT"}, {"SEC", "SECT"}, {"SECTION", "SECT"}, {"SECTIONS", "SECT"},
    {"SECTS", "SECT"}, {"SERIE", "SER"}, {"SERIES", "SER"}, {"SERIIA", "SER"},
    {"SESSION", "SESS"}, {"SONDERBAND", "SONDERBD"}, {"SUPLEMENTO", "SUP"}, {"SUPP", "SUP"},
    {"SUPPL", "SUP"}, {"SUPPLEMENT", "SUP"}, {"SUPPLEMENTA", "SUP"}, {"SUPPLEMENTARY", "SUP"},
    {"SUPPLEMENTBAND", "SUP"}, {"SUPPLEMENTBD", "SUP"}, {"SUPPLEMENTO", "SUP"},
    {"SUPPLEMENTS", "SUP"}, {"SUPPLEMENTUM", "SUP"}, {"TEIL", "T"}, {"TEILBAND", "T"},
    {"TEILBD", "T"}, {"TEXTBAND", "TEXT"}, {"TEXTS", "TEXT"}, {"THEIL", "T"}, {"TOM", "T"},
    {"TOME", "T"}, {"TOMO", "T"}, {"TOMUS", "T"}, {"VEROFFENTLICHUNGEN", "VEROFFENTLICHUNG"},
    {"VOL", "V"}, {"VOLS", "V"}, {"VOLUME", "V"}, {"VOLUMEN", "V"}, {"VOLUMES", "V"},
    {"ZESZ", "SESS"},
};

// Congress, command and supplement words.
constexpr SeriesAbbreviationRow kCongressSupplementTable[] = {
    {"BOOKS", "BOOK"}, {"CMD", "CD"}, {"CMND", "CD"}, {"COLLOQUE", "CONG"}, {"COMMAND", "CD"},
    {"CONGRESS", "CONG"}, {"SUPLEMENTO", "SUP"}, {"SUPP", "SUP"}, {"SUPPL", "SUP"},
    {"SUPPLEMENT", "SUP"}, {"SUPPLEMENTA", "SUP"}, {"SUPPLEMENTARY", "SUP"},
    {"SUPPLEMENTBAND", "SUP"}, {"SUPPLEMENTBD", "SUP"}, {"SUPPLEMENTO", "SUP"},
    {"SUPPLEMENTS", "SUP"}, {"SUPPLEMENTUM", "SUP"},
};

// Brackets and the signs that stand for them.
constexpr unsigned char kSeriesBracketOctets[] = {
    0x28, 0x29, 0x3A, 0x3C, 0x3D, 0x3E, 0x5B, 0x5D, 0x7B, 0x7D,
};

// ASCII punctuation, then MARC-8 signs: soft sign A7, middle dot A8, flat
// A9, plus or minus AB, alif AE, ayn B0, hard sign B7, dotless i B8, pound
// B9, degree C0, sound recording C2, sharp C4, inverted question mark C5
// and inverted exclamation mark C6.
constexpr unsigned char kSeriesPunctuationOctets[] = {
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x2A, 0x2B, 0x2D, 0x2E, 0x3A, 0x3B, 0x3F,
    0x40, 0x5C, 0x5E, 0x5F, 0x60, 0x7C, 0x7E, 0xA7, 0xA8, 0xA9, 0xAB, 0xAE, 0xB0, 0xB7,
    0xB8, 0xB9, 0xC0, 0xC2, 0xC4, 0xC5, 0xC6,
};

// Every lookup here is a binary search, so a word out of place would make it and its neighbours
// seem absent at run time; these checks turn that into a build error. The row type is written out
// because it cannot be deduced from an array passed where a span is expected. A new table needs
// its own line here.
static_assert(strictly_ascending<std::string_view>(kSeriesCaptionWords));
static_assert(strictly_ascending<std::string_view>(kNewSeriesWords));
static_assert(strictly_ascending<std::string_view>(kSeriesWords));
static_assert(strictly_ascending<std::string_view>(kHorsSeriesWords));
static_assert(strictly_ascending<std::string_view>(kNewSeriesAbbreviations));
static_assert(strictly_ascending<std::string_view>(kChapterCaptionWords));
static_assert(strictly_ascending<std::string_view>(kHeadingStopWords));
static_assert(strictly_ascending<std::string_view>(kHeadingArticles));
static_assert(strictly_ascending<std::string_view>(kEastAsianOrdinalPrefixes));
static_assert(strictly_ascending<std::string_view>(kEastAsianCounterWords));
static_assert(strictly_ascending<std::string_view>(kCaptionLetters));
static_assert(strictly_ascending<std::string_view>(kSessionWords));
// For the abbreviation tables only the words are compared. A repeated word is refused even when
// both rows give the same abbreviation, so a lookup has at most one possible answer.
static_assert(strictly_ascending<SeriesAbbreviationRow>(kSeriesAbbreviationTable));
static_assert(strictly_ascending<SeriesAbbreviationRow>(kCongressSupplementTable));
// The octet tables are checked by numeric value, so a new sign goes where its hexadecimal code
// falls, not beside signs of a similar kind.
static_assert(strictly_ascending<unsigned char>(kSeriesBracketOctets));
static_assert(strictly_ascending<unsigned char>(kSeriesPunctuationOctets));

// Figures a reader can check against the lists as written out.
static_assert(std::size(kSeriesCaptionWords) == 422);
// Adding or removing a row means changing this figure as well. The order check alone would not
// notice a row lost in editing, because the remaining rows are still ascending.
static_assert(std::size(kSeriesAbbreviationTable) == 154);

// Turns the public list name into its table. The span refers to a constant array with static
// storage, so it may be kept and nothing is copied. The arrays differ in length, and the span
// gives them one type for the lookups.
constexpr std::span<const std::string_view> words_of(SeriesWordList list) {
  // There is no default case, so compilers that warn about unhandled enumerators can point out a
  // list added to the enum but not here.
  switch (list) {
    case SeriesWordList::kSeriesCaptionWords: return kSeriesCaptionWords;
    case SeriesWordList::kNewSeriesWords: return kNewSeriesWords;
    case SeriesWordList::kSeriesWords: return kSeriesWords;
    case SeriesWordList::kHorsSeriesWords: return kHorsSeriesWords;
    case SeriesWordList::kNewSeriesAbbreviations: return kNewSeriesAbbreviations;
    case SeriesWordList::kChapterCaptionWords: return kChapterCaptionWords;
    case SeriesWordList::kHeadingStopWords: return kHeadingStopWords;
    case SeriesWordList::kHeadingArticles: return kHeadingArticles;
    case SeriesWordList::kEastAsianOrdinalPrefixes: return kEastAsianOrdinalPrefixes;
    case SeriesWordList::kEastAsianCounterWords: return kEastAsianCounterWords;
    case SeriesWordList::kCaptionLetters: return kCaptionLetters;
    case SeriesWordList::kSessionWords: return kSessionWords;
  }
  // Reached only by a value that is none of the enumerators. The empty span makes both the word
  // test and the prefix test answer false.
  return {};
}

}  // namespace

// The tables hold upper-case words without diacritics, and nothing is folded here, so the caller
// must bring the word to that form first: "VOL" is found among the captions, "vol" and "VOL." are
// not. Blanks are not trimmed either.
bool InSeriesWordList(SeriesWordList list, std::string_view word) {
  return find_row(words_of(list), word) != nullptr;
}

// Needs only one probe. A word that begins with the prefix cannot sort before it, and no other
// word can sort between the prefix and the words it begins, so if the first word not less than the
// prefix does not match, none does.
bool SeriesWordListHasPrefix(SeriesWordList list, std::string_view prefix) {
  const std::span<const std::string_view> words = words_of(list);
  // Among the captions "ERG" stops at "ERGANZUNGSBAND" and answers true, while "XY" stops at
  // "YEAR" and answers false. An empty prefix stops at the first word, which it begins.
  const auto it = std::ranges::lower_bound(words, prefix);
  // A prefix greater than every word, such as "ZZ" after the last caption "ZV", leaves the
  // iterator at the end, so that test must come before the dereference.
  return it != words.end() && it->starts_with(prefix);
}

// Makes a single lookup and does not look the result up again, so a row must name the final
// abbreviation itself. The word has to be in upper case, as in the tables. The returned view
// refers to a literal and does not depend on the lifetime of the argument.
std::string_view SeriesAbbreviation(SeriesAbbreviationList list, std::string_view word) {
  // The choice of table matters for words in both: "BOOKS" gives "BK" as a series caption but
  // "BOOK" in the congress and supplement table. Any list value other than the series captions
  // selects the second table. Both arms are made spans explicitly because arrays of different
  // lengths have no common type.
  const std::span<const SeriesAbbreviationRow> rows =
      list == SeriesAbbreviationList::kSeriesCaptions
          ? std::span<const SeriesAbbreviationRow>(kSeriesAbbreviationTable)
          : std::span<const SeriesAbbreviationRow>(kCongressSupplementTable);
  const SeriesAbbreviationRow* row = find_row(rows, word);
  // A missing row gives an empty view, which cannot be mistaken for an abbreviation because no row
  // has an empty one. A caller that wants to keep an unabbreviated word must test for it.
  return row == nullptr ? std::string_view() : row->abbreviation;
}

// Judges one octet by itself, without its neighbours. Digits and letters are in neither table, and
// neither are the blank, the comma and the slash, so all of these answer false.
bool IsSeriesLeadingOctet(char octet) {
  // The cast must come before the search: where char is signed, 0xA7 arrives as a negative value,
  // while the tables are keyed by unsigned octets.
  const auto key = static_cast<unsigned char>(octet);
  // The colon stands in both tables, which does no harm since either match is enough. The arrays
  // are wrapped in spans so that the row type of the lookup can be deduced.
  return find_row(std::span<const unsigned char>(kSeriesBracketOctets), key) != nullptr ||
         find_row(std::span<const unsigned char>(kSeriesPunctuationOctets), key) != nullptr;
}

// Builds the strings from the output set passed in and keeps no link to it, so a later change of
// the set does not alter lists already made. The marker is the same in every set; only the two
// digit strings depend on the arguments.
SeriesNumberingLists MakeSeriesNumberingLists(bool utf8_output, std::string_view set_letter) {
  using charobject::NamedChar;
  // The order of these names is the order of the digits in the joined string, so they must run
  // from 0 to 9 without a gap.
  constexpr NamedChar kSuperscripts[] = {
      NamedChar::kSuperscript0, NamedChar::kSuperscript1, NamedChar::kSuperscript2,
      NamedChar::kSuperscript3, NamedChar::kSuperscript4, NamedChar::kSuperscript5,
      NamedChar::kSuperscript6, NamedChar::kSuperscript7, NamedChar::kSuperscript8,
      NamedChar::kSuperscript9};
  constexpr NamedChar kSubscripts[] = {
      NamedChar::kSubscript0, NamedChar::kSubscript1, NamedChar::kSubscript2,
      NamedChar::kSubscript3, NamedChar::kSubscript4, NamedChar::kSubscript5,
      NamedChar::kSubscript6, NamedChar::kSubscript7, NamedChar::kSubscript8,
      NamedChar::kSubscript9};
  SeriesNumberingLists lists;
  // The braces make a text of exactly three characters. The delimiter in the middle sets the
  // marker apart from ordinary words and blanks.
  lists.number_marker = {' ', charobject::kSubfieldDelimiter, ' '};
  // The forms are joined without separators and may differ in length: in UTF-8 superscript 2 takes
  // two octets and superscript 4 takes three. An octet position in the result is therefore not the
  // value of the digit.
  for (const NamedChar id : kSuperscripts) {
    lists.superscript_digits += charobject::record_output_form(id, utf8_output, set_letter);
  }
  for (const NamedChar id : kSubscripts) {
    lists.subscript_digits += charobject::record_output_form(id, utf8_output, set_letter);
  }
  return lists;
}

// Makes the four signs afresh on each call from the set passed in, so that they can follow a
// change of set that the lists above would not.
SeriesNumberSigns MakeSeriesNumberSigns(bool utf8_output, std::string_view set_letter) {
  using charobject::NamedChar;
  // Copies each form into a string of its own, so the result does not depend on storage held
  // elsewhere. Capturing by reference is enough because the lambda is used only before the return.
  const auto form = [&](NamedChar id) {
    return std::string(charobject::record_output_form(id, utf8_output, set_letter));
  };
  // The values fill the struct by position: superscript zero, soft sign, ring above, degree. All
  // four are strings, so reordering the members of the struct without changing this line would
  // still compile and would exchange the signs.
  return {form(NamedChar::kSuperscript0), form(NamedChar::kMiagkiiZnak),
          form(NamedChar::kAngstrom), form(NamedChar::kDegree)};
}

}  // namespace marc::rules
