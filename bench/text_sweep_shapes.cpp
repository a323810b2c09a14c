// The shapes of text the sweep calls the members on: each a unit repeated
// up to the size (whole units only, so that no character is cut in two),
// chosen for what makes a text member do work at every octet or at every
// one of many places: runs of delimiters, blanks, full stops, hyphens,
// marks, labels, escapes, digits and none, long lines, characters of two
// to four octets, the scripts written right to left and the East Asian
// ones, and octets at random.

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/record_builder.h"
#include "support/generated_texts.h"
#include "text_sweep.h"

namespace marc::bench::sweep {
namespace {

using marc::testing::RepeatedWithin;

template <std::size_t N>
struct Unit {
  char octets[N];
  constexpr Unit(const char (&text)[N]) {  // NOLINT: a literal becomes a unit
    for (std::size_t i = 0; i < N; ++i) octets[i] = text[i];
  }
};

// A shape of `unit` repeated, as a function the table can hold.
template <Unit unit>
std::string repeat(std::size_t size) {
  return RepeatedWithin(std::string_view(unit.octets, sizeof unit.octets - 1), size);
}

// Octets from 01 to FF at random, the same every run: a unit of 1,000
// repeated, so that a text of every size holds the same mix (a text that
// went on at random would give the short ones a mix of their own, and
// what a member does with some octets costs more than with others).
std::string random_octets(std::size_t size) {
  std::string unit(1000, ' ');
  std::uint64_t state = 72;
  for (char& c : unit) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    c = static_cast<char>(1 + (state >> 33) % 255);
  }
  return RepeatedWithin(unit, size);
}

// Every character on one line: the letters of the alphabet again and again.
std::string long_word(std::size_t size) { return RepeatedWithin("abcdefghijklmnopqrstuvwxyz", size); }

// A subfield's worth of catalogue text: delimiters, brackets, digits,
// combining marks, precomposed and special letters, other scripts.
constexpr std::string_view kMixedUnit =
    "\x1F" "aCafe\xCC\x81 (1841-1904) M\xC3\xBC" "ller, Stra\xC3\x9F" "e \xC3\xB0 \xE2\x82\xAC 12\xE2\x81\xB0 "
    "\xC3\x98stergaard \xC5\x81\xC3\xB3" "d\xC5\xBA \xC2\xA9 \xCE\xB1-rays H\xE2\x82\x82O \xD0\x96 "
    "a\xCC\x81\xCC\x82 \x1Fx History \xE2\x80\x94 20th century.";
std::string mixed(std::size_t size) { return RepeatedWithin(kMixedUnit, size); }

// The same in MARC-8: marks before their letter, special letters, a pound
// sign, the Greek alpha and a superscript behind their escapes.
constexpr std::string_view kMarc8MixedUnit =
    "\x1F" "aCaf\xE2" "e (1841-1904) M\xE8uller, \xA5 \xB9 5 \xC0 12\x1Bp1\x1Bs \xA2stergaard \xA1\xE2od\xE2z "
    "\x1Bga\x1Bs-rays \xC3 \xE2\xE3" "a \x1Fx History -- 20th century.";
std::string marc8_mixed(std::size_t size) { return RepeatedWithin(kMarc8MixedUnit, size); }

// An ISO 2709 record up to `size` octets: the leader `leader`, the fields
// `fields`, then 500 fields of the texts `texts` in turn, at least one.
std::string record_of_500s(std::size_t size, std::string_view leader, std::vector<marc::testing::TestField> fields,
                           std::span<const std::string> texts) {
  // Leader, directory entries of 12 octets, and the terminators.
  std::size_t length = 24 + 1 + 1;
  for (const marc::testing::TestField& field : fields) length += 12 + field.body.size() + 1;
  for (std::size_t i = 0;; ++i) {
    const std::string& text = texts[i % texts.size()];
    if (length + 12 + text.size() + 1 > size && i > 0) break;
    fields.push_back({"500", text});
    length += 12 + text.size() + 1;
  }
  return marc::testing::BuildRecord(std::string(leader), fields);
}

// ISO 2709 records of UTF-8 text up to `size` octets: a control field, an
// 008, then data fields of catalogue text, among them fields with an empty
// subfield, a blank code, and text before the first delimiter.
std::string records(std::size_t size) {
  const std::string kFields[] = {
      std::string("10") + std::string(kMixedUnit),
      "  \x1F" "a\x1F" "bText after an empty subfield.",
      "  \x1F" " text under a blank code \x1F" "aand more.",
      "  text before the first delimiter \x1F" "aand more.",
  };
  return record_of_500s(size, "00000nam a2200000   4500",
                        {{"001", "ocm00012345"}, {"008", "900101s1990    xxu           000 0 eng d"}}, kFields);
}

// ISO 2709 records of MARC-8 data up to `size` octets, leader/09 blank: an
// 008, then fields of about 4,000 octets whose subfields have blanks at
// their edges that the trim weighs as characters: one long subfield of
// escapes into Greek each with blanks behind it; subfields that open with
// an escape and blanks and end in an ideographic space, an escape back and
// blanks; a run of ideographic spaces; subfields with blanks at their edges
// and escapes among them, one of which takes blanks as its own.
std::string marc8_records(std::size_t size) {
  constexpr std::size_t kFieldOctets = 4000;
  const std::string kFields[] = {
      "  \x1F" "a" + RepeatedWithin("  \x1B(S", kFieldOctets) + "ab  \x1B(B  ",
      "  " + RepeatedWithin("\x1F" "a\x1B(S  ab \x1B$1\x21\x23\x20\x1B(B  ", kFieldOctets),
      "  \x1F" "a\x1B$1" + RepeatedWithin("\x21\x23\x20", kFieldOctets) + "\x1F" "bx",
      "  " + RepeatedWithin("\x1F" "a  x  \x1B(B  \x1B  y  ", kFieldOctets),
  };
  return record_of_500s(size, "00000nam  2200000   4500", {{"008", "900101s1990    xxu           000 0 eng d"}}, kFields);
}

const std::vector<Shape> kShapes = {
    // UTF-8 texts, read by a record whose output set is UTF-8.
    {"mixed", "U", mixed},
    {"delimiters", "U", repeat<" \x1F" "a ">},
    {"blanks", "U", repeat<"x                                                               ">},
    {"blank run", "U", repeat<" ">},
    {"full stops", "U", repeat<"v. 12, ">},
    {"stop run", "U", repeat<".">},
    {"hyphens", "U", repeat<"1-">},
    {"slashes", "U", repeat<"1/">},
    {"marks", "U", repeat<"e\xCC\x81">},
    {"mark run", "U", repeat<"\xCC\x81">},
    {"labels", "U", repeat<"e<-acute->">},
    {"digits", "U", repeat<"0123456789">},
    {"no digits", "U", repeat<"\xE4\xB8\xAD">},
    {"long word", "U", long_word},
    {"words", "U", repeat<"word ">},
    {"lines", "U", repeat<"a short line of text\r\n">},
    {"two octets", "U", repeat<"\xC3\xA9">},
    {"four octets", "U", repeat<"\xF0\x9D\x84\x9E">},
    {"Hebrew", "U", repeat<"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\xE2\x80\x8F ">},
    {"Hebrew subfields", "U", repeat<"\x1F" "a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ">},
    {"Arabic", "U", repeat<"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ">},
    {"CJK", "U", repeat<"\xE4\xB8\xAD\xE6\x96\x87\xE6\x9B\xB8 ">},
    {"scripts", "U", repeat<"Latin \xCE\xB1\xCE\xB2 \xD0\x96\xD0\xB8 \xD7\xA9\xD7\x9C \xD8\xB3\xD9\x84 "
                            "\xE4\xB8\xAD \xE3\x81\x8B \xEA\xB0\x80 ">},
    {"random", "U", random_octets},
    // Texts of special forms, in UTF-8.
    {"nonfiling", "U", repeat<"\xC2\x98The \xC2\x9C" "title ">},
    {"special letters", "U", repeat<"\xC5\x8B\xC9\x90\xC6\x80 ">},
    {"roman", "U", repeat<"MCMXCIV">},
    {"tags", "U", repeat<"245 100 650 ">},
    {"codes", "U", repeat<"abcdefghijklmnopqrstuvwxyz0123456789">},
    {"hex", "U", repeat<"C3A9">},
    {"hex display", "U", repeat<"|aCaf\\&HC3\\&HA9 (1841) ">},
    {"entities", "U", repeat<"&amp;&#233;&#x00E9;&eacute;&lt;&nbsp;text ">},
    {"rtf", "U", repeat<"{\\b bold}\\'e9\\u233?\\u-10179?\\u-8704? text\\par \\tab ">},
    {"call numbers", "U", repeat<"QA76.73.C153 B37 1994 ">},
    {"records", "U", records},
    {"cp1252", "U", repeat<"Caf\xE9 \x93quoted\x94 \x80 12\xB0 \x96 \xC6sop ">},
    // MARC-8 texts, read by a record whose output set is MARC-8.
    {"MARC-8 mixed", "M", marc8_mixed},
    {"MARC-8 escapes", "M", repeat<"\x1B(2\x60\x61\x62\x1B(B abc ">},
    {"MARC-8 Hebrew labels", "M", repeat<"\x1B(2\x60\x61\x1B(B <-Hebrew letter alef-> ">},
    {"MARC-8 marks", "M", repeat<"\xE2" "e">},
    {"MARC-8 labels", "M", repeat<"e<-acute->">},
    {"MARC-8 CJK", "M", repeat<"\x1B$1\x21\x30\x21\x21\x30\x22\x1B(B ">},
    {"MARC-8 Greek symbols", "M", repeat<"\x1Bga\x1Bs">},
    {"MARC-8 cp1252", "M", repeat<"Caf\xE9 \x93quoted\x94 \x80 12\xB0 \x96 \xC6sop ">},
    {"MARC-8 references", "M", repeat<"&#x41 ">},
    {"MARC-8 Hebrew subfields", "M", repeat<"\x1F" "a\x1B(2\x60\x61\x1B(B ">},
    // Blanks at a subfield's edges that the trim weighs one by one: escapes
    // into Greek, each with blanks behind it, in one subfield's data; and
    // subfields that open with a blank under a referenced mark and end in
    // such an escape.
    {"MARC-8 escapes and blanks", "M", repeat<"\x1B(S  ">},
    {"MARC-8 subfields of escapes and blanks", "M", repeat<"\x1F" "a &#x301;x\x1B(S  ">},
    // Blanks in front of escape sequences and behind them, which the trim
    // weighs as characters: an East Asian run of ideographic spaces (each
    // ending in the octet 20), escapes that take blanks as their own, and
    // subfields that open with an escape and blanks.
    {"MARC-8 East Asian spaces", "M", repeat<"\x1B$1\x21\x23\x20\x21\x23\x20">},
    {"MARC-8 blanks around escapes", "M", repeat<"  \x1B(B  \x1B  ">},
    {"MARC-8 subfields opening with escapes and blanks", "M",
     repeat<"\x1F" "a\x1B(S  ab \x1B$1\x21\x23\x20\x1B(B  ">},
    {"MARC-8 records of escapes and blanks", "M", marc8_records},
};

}  // namespace

const std::vector<Shape>& Shapes() { return kShapes; }

const Shape* FindShape(std::string_view name) {
  for (const Shape& shape : kShapes) {
    if (shape.name == name) return &shape;
  }
  return nullptr;
}

}  // namespace marc::bench::sweep
