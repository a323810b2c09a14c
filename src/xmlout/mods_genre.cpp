// The MODS type of resource (from the leader) and the genre terms: those the
// format and the fixed fields give, then one for each 655.

#include <span>
#include <string>
#include <string_view>

#include "recordstore/Utf8MarcRecordClass.h"
#include "xmlout/xmlout_internal.h"

namespace marc {

namespace {

struct CodeTerm {
  char code;
  std::string_view term;
};

// Nature of contents (008/24-27 of books and continuing resources): every
// row whose letter occurs writes its term, in this order.
constexpr CodeTerm kNatureOfContents[] = {
    {'a', "abstract or summary"}, {'b', "bibliography"},  {'c', "catalog"},
    {'d', "dictionary"},          {'e', "encyclopedia"},  {'f', "handbook"},
    {'g', "legal article"},       {'i', "index"},         {'j', "patent"},
    {'k', "discography"},         {'l', "legislation"},   {'m', "theses"},
    {'n', "survey of literature"}, {'o', "review"},       {'p', "programmed text"},
    {'q', "filmography"},         {'r', "directory"},     {'s', "statistics"},
    {'t', "technical report"},    {'v', "legal case and case notes"},
    {'w', "law report or digest"}, {'z', "treaty"},
};

// Literary form of books, 008/33.
constexpr CodeTerm kLiteraryForm[] = {
    {'1', "fiction"}, {'c', "comic strip"},   {'d', "drama"},  {'e', "essay"},
    {'f', "novel"},   {'h', "humor, satire"}, {'i', "letter"}, {'j', "short story"},
    {'p', "poetry"},  {'s', "speech"},
};

// Type of continuing resource, 008/21.
constexpr CodeTerm kContinuingResource[] = {
    {'d', "database"}, {'l', "looseleaf"},  {'m', "series"},
    {'n', "newspaper"}, {'p', "periodical"}, {'w', "web site"},
};

// Literary text of sound recordings, 008/30-31: every row whose letter
// occurs, in this order ("k" before "i" and "j").
constexpr CodeTerm kLiteraryText[] = {
    {'a', "autobiography"}, {'b', "biography"}, {'c', "conference publication"},
    {'d', "drama"},         {'e', "essay"},     {'f', "fiction"},
    {'g', "reporting"},     {'h', "history"},   {'k', "humor, satire"},
    {'i', "instruction"},   {'j', "language instruction"}, {'m', "memoir"},
    {'o', "folktale"},      {'p', "poetry"},    {'r', "rehearsal"},
    {'s', "speech"},        {'t', "interview"},
};

// Type of visual material, 008/33.
constexpr CodeTerm kVisualMaterial[] = {
    {'a', "art original"},     {'b', "kit/graphic"},      {'c', "art reproduction"},
    {'d', "diorama"},          {'f', "filmstrip"},        {'i', "picture"},
    {'k', "graphic"},          {'l', "technical drawing"}, {'m', "motion picture"},
    {'n', "chart"},            {'o', "flash card"},       {'p', "microscope slide"},
    {'q', "model"},            {'r', "realia"},           {'s', "slide"},
    {'t', "transparency"},     {'v', "videorecording"},   {'w', "toy"},
};

// Type of computer file, 008/26.
constexpr CodeTerm kComputerFile[] = {
    {'a', "numeric data"}, {'e', "database"}, {'f', "font"}, {'g', "game"}, {'h', "sound"},
};

// Type of cartographic material, 008/25.
constexpr CodeTerm kCartographic[] = {
    {'a', "map"}, {'b', "map"}, {'c', "map"}, {'d', "globe"}, {'e', "atlas"},
};

// Type of resource by leader/06, in the terms of the MODS schema.
constexpr CodeTerm kTypeOfResource[] = {
    {'a', "text"},
    {'t', "text"},
    {'c', "notated music"},
    {'d', "notated music"},
    {'e', "cartographic"},
    {'f', "cartographic"},
    {'g', "moving image"},
    {'i', "sound recording-nonmusical"},
    {'j', "sound recording-musical"},
    {'k', "still image"},
    {'m', "software, multimedia"},
    {'p', "mixed material"},
    {'r', "three dimensional object"},
};

// The term of a one-character code; "" for another code or a text that is
// not one character.
std::string_view TermOf(std::span<const CodeTerm> table, std::string_view code) {
  if (code.size() != 1) return {};
  for (const CodeTerm& row : table) {
    if (row.code == code[0]) return row.term;
  }
  return {};
}

// The kind of map a 007 names by its first two characters; "" for none.
std::string_view MapKindOf007(std::string_view text) {
  const std::string_view pair = text.substr(0, 2);
  if (pair == "ad") return "atlas";
  if (pair == "aj") return "map";
  if (pair == "aq") return "model";
  if (pair == "ar") return "remote sensing image";
  return {};
}

}  // namespace

void Utf8MarcRecordClass::XmlModsTypeOfResourceAndGenre(std::string& document) {
  const std::string type = GetLeaderValue(6, 1);
  const std::string_view text = TermOf(kTypeOfResource, type);
  if (!text.empty()) {
    std::string tag = "typeOfResource";
    if (GetLeaderValue(7, 1) == "c") tag += " collection=\"yes\"";
    if (type == "d" || type == "f" || type == "p" || type == "t") tag += " manuscript=\"yes\"";
    document.append(xmlout::kCrLfTabTab).append(xmlout::Tagged(tag, text));
  }

  document = XmlRecordOutGenreSection(document, xmlout::kCrLfTabTab);

  for (const int field : XmlFieldsTagged("655")) {
    XmlGoToField(field);
    const std::string ind2 = FldInd2();
    std::string authority(xmlout::ThesaurusOfIndicator(ind2));
    if (ind2 == "7" && SfdFindFirst("2", "")) authority = XmlText(SfdText());
    std::string name = "genre";
    if (!authority.empty()) name += " authority=" + AddQuotes(authority);
    // The run starts at the field's first subfield.
    SfdMoveTop();
    const std::string genre = XmlElementFromSubfields(name, 0, "abvxyz", "", " - ", false, false);
    if (!genre.empty()) document.append(xmlout::kCrLfTabTab).append(genre);
  }
}

std::string Utf8MarcRecordClass::XmlRecordOutGenreSection(std::string& sOut,
                                                          std::string_view sCrlfTabTab) {
  const auto genre = [&](std::string_view term) {
    if (!term.empty()) sOut.append(sCrlfTabTab).append(xmlout::Tagged("genre authority=\"marcgt\"", term));
  };
  // Every row whose letter occurs in `codes` writes its term.
  const auto each_contained = [&](std::span<const CodeTerm> table, std::string_view codes,
                                  char left_out = '\0') {
    for (const CodeTerm& row : table) {
      if (row.code != left_out && codes.find(row.code) != std::string_view::npos) genre(row.term);
    }
  };

  const std::string format = MarcRecordFormat();
  if (format == "B") {
    each_contained(kNatureOfContents, Get008Value(24, 4));
    if (Get008Value(29, 1) == "1") genre("conference publication");
    if (Get008Value(30, 1) == "1") genre("festschrift");
    genre(TermOf(kLiteraryForm, Get008Value(33, 1)));
    const std::string biography = Get008Value(34, 1);
    if (biography == "a" || biography == "b" || biography == "c" || biography == "d") {
      genre("biography");
    }
  } else if (format == "D") {
    genre(TermOf(kComputerFile, Get008Value(26, 1)));
  } else if (format == "F") {
    genre(TermOf(kVisualMaterial, Get008Value(33, 1)));
  } else if (format == "M") {
    each_contained(kLiteraryText, Get008Value(30, 2));
  } else if (format == "P") {
    const std::string_view kind = TermOf(kCartographic, Get008Value(25, 1));
    if (!kind.empty()) {
      genre(kind);
    } else {
      for (const int field : XmlFieldsTagged("007")) {
        XmlGoToField(field);
        genre(MapKindOf007(FldText()));
      }
      // As a walk that ran to its end, the cursor stands on no field.
      XmlGoToField(-1);
    }
  } else if (format == "S") {
    genre(TermOf(kContinuingResource, Get008Value(21, 1)));
    each_contained(kNatureOfContents, Get008Value(24, 4), 'j');
    if (Get008Value(29, 1) == "1") genre("conference publication");
  }
  return sOut;
}

}  // namespace marc
