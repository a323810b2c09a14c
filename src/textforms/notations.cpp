// The subject-proposal and plain-text notations of record text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "recordstore/octet_string.h"
#include "textforms/textforms_internal.h"

namespace marc::textforms {
namespace {

// What one octet from 0x80 up becomes in each notation. A cell may depend on
// the reading of the variant "V" and on a digit just before the octet.
struct NotationOctet {
  unsigned char octet;
  std::string_view proposal;
  std::string_view plain;
  // Under "V", where it differs.
  std::optional<std::string_view> proposal_v = std::nullopt;
  std::optional<std::string_view> plain_v = std::nullopt;
  // After a digit, in the proposal: the minute, second and degree signs
  // that follow a number.
  std::optional<std::string_view> proposal_after_digit = std::nullopt;
};

constexpr std::string_view kGone = "";

// Octets the table leaves out go in both notations.
constexpr NotationOctet kNotationOctets[] = {
    {0x90, "deg. ", "deg. "},
    {0x91, "{(}l", "l"},
    {0x92, "{(}p{)}", "(p)"},
    {0x93, "\xA9", "(c)"},
    {0x94, "#", "#"},
    {0x95, "\xBF", "?"},
    {0x96, "\xA1", "!"},
    {0xA0, "l", "l"},
    {0xA1, "{(}slash L{)}", "L"},
    {0xA2, "{(}slash O{)}", "O"},
    {0xA3, "{(}slash D{)}", "D"},
    {0xA4, "{(}Thorn{)}", "Th"},
    {0xA5, "{(}AE{)}", "Ae"},
    {0xA6, "{(}OE{)}", "Oe"},
    {0xA7, "{(}miagkii znak{)}", "'", std::nullopt, std::nullopt, "min. "},
    {0xA8, "{(}dot center{)}", "."},
    {0xA9, "flat", "flat"},
    {0xAA, "{(}r{)}", "(r)"},
    {0xAB, "\xB1", "+/-"},
    {0xAC, "{(}O hook{)}", "O"},
    {0xAD, "{(}U hook{)}", "U"},
    {0xAE, "alif", " alif "},
    {0xAF, "alpha ", " alpha "},
    {0xB0, "{(}ayn{)}", " ayn "},
    {0xB1, "{(}slash l{)}", "l"},
    {0xB2, "{(}slash o{)}", "o"},
    {0xB3, "{(}slash d{)}", "d"},
    {0xB4, "{(}thorn{)}", "th"},
    {0xB5, "{(}ae{)}", "ae"},
    {0xB6, "{(}oe{)}", "oe"},
    {0xB7, "{(}tvyerdi znak{)}", "\"", std::nullopt, std::nullopt, "sec. "},
    {0xB8, "{(}undotted i{)}", "i"},
    {0xBA, "{(}eth{)}", "th"},
    {0xBC, "{(}o hook{)}", "o"},
    {0xBD, "{(}u hook{)}", "u"},
    {0xBE, "l", "l", "beta ", " beta "},
    {0xBF, " gamma ", " gamma "},
    {0xC0, "deg. ", " deg. ", "0", "0", "deg. "},
    {0xC1, "{(}l", "l", "1", "1"},
    {0xC2, "{(}p{)}", "(p)", "2", "2"},
    {0xC3, "\xA9", "(c)", "3", "3"},
    {0xC4, "#", "#", "4", "4"},
    {0xC5, "\xBF", "?", "5", "5"},
    {0xC6, "\xA1", "!", "6", "6"},
    {0xC7, kGone, kGone, "7", "7"},
    {0xC8, kGone, kGone, "8", "8"},
    {0xC9, kGone, kGone, "9", "9"},
    {0xCA, kGone, kGone, "+", "+"},
    {0xCB, kGone, kGone, "-", "-"},
    {0xCC, kGone, kGone, "{(}", "("},
    {0xCD, kGone, kGone, "{)}", ")"},
    {0xD0, "0", "0"},
    {0xD1, "1", "1"},
    {0xD2, "2", "2"},
    {0xD3, "3", "3"},
    {0xD4, "4", "4"},
    {0xD5, "5", "5"},
    {0xD6, "6", "6"},
    {0xD7, "7", "7"},
    {0xD8, "8", "8"},
    {0xD9, "9", "9"},
    {0xDA, "+", "+"},
    {0xDB, "-", "-"},
    {0xDC, "{(}", "("},
    {0xDD, "{)}", ")"},
    {0xE1, "{(}grave{)}", kGone},
    {0xE2, "{(}acute{)}", kGone},
    {0xE3, "{(}circumflex{)}", kGone},
    {0xE4, "{(}tilde{)}", kGone},
    {0xE5, "{(}macron{)}", kGone},
    {0xE6, "{(}breve{)}", kGone},
    {0xE7, "{(}dot above{)}", kGone},
    {0xE8, "{(}umlaut{)}", kGone},
    {0xE9, "{(}hacek{)}", kGone},
    {0xEA, "deg", kGone},
    {0xEB, "{(}left ligature{)}", kGone},
    {0xEC, "{(}right ligature{)}", kGone},
    {0xED, "{(}comma off{)}", kGone},
    {0xEE, "{(}double acute{)}", kGone},
    {0xF0, "{(}cedilla{)}", kGone},
    {0xF1, "{(}right hook{)}", kGone},
    {0xF2, "{(}dot below{)}", kGone},
    {0xF3, "{(}double dot below{)}", kGone},
    {0xF6, "_", kGone},
    {0xF7, "{(}left hook{)}", kGone},
    {0xF8, "{(}right cedilla{)}", kGone},
    {0xFA, "{(}double tilde 1{)}", kGone},
    {0xFB, "{(}double tilde 2{)}", kGone},
};

const NotationOctet* notation_octet(unsigned char octet) {
  for (const NotationOctet& row : kNotationOctets)
    if (row.octet == octet) return &row;
  return nullptr;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view notation_text(const NotationOctet& row, Notation notation, bool variant_v,
                               bool after_digit) {
  if (notation == Notation::kPlainText) return variant_v && row.plain_v ? *row.plain_v : row.plain;
  if (after_digit && row.proposal_after_digit) return *row.proposal_after_digit;
  return variant_v && row.proposal_v ? *row.proposal_v : row.proposal;
}

// Whether `code` occurs in `codes`, as a set code is looked up there: the
// empty code occurs everywhere.
bool code_occurs(std::string_view codes, std::string_view code) {
  return codes.find(code) != std::string_view::npos;
}

// The escape that opens a run of the set whose code is `code` ("1" Latin,
// "2" Greek symbols, "3" subscripts, "4" superscripts); "" for any other.
std::string_view run_opening(std::string_view code) {
  if (code == "1") return "s";
  if (code == "2") return "g";
  if (code == "3") return "b";
  if (code == "4") return "p";
  return "";
}

}  // namespace

std::string ReplaceNotationOctets(std::string_view marc8, Notation notation, bool variant_v) {
  // Each octet is replaced by what it and the octet before it are in the
  // text as given (walking from the end, the octet before one is not yet
  // replaced when it is looked at), so one pass from the start gives the
  // same text.
  std::string text;
  text.reserve(marc8.size() + marc8.size() / 4);
  for (std::size_t p = 0; p < marc8.size(); ++p) {
    const char c = marc8[p];
    const auto octet = static_cast<unsigned char>(c);
    if (octet < 0x80) {
      if (notation == Notation::kProposal && (c == '(' || c == ')')) {
        text += c == '(' ? "{(}" : "{)}";
      } else {
        text += c;
      }
      continue;
    }
    const bool after_digit = p > 0 && is_digit(marc8[p - 1]);
    const NotationOctet* row = notation_octet(octet);
    text += row == nullptr ? kGone : notation_text(*row, notation, variant_v, after_digit);
  }
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FinishNotation(std::string_view text) {
  std::string finished = recordstore::RemoveRepeatedCharacters(TrimBlanks(text), " ");
  if (finished.starts_with("$a")) finished = std::string(TrimBlanks(std::string_view(finished).substr(2)));
  return finished;
}

std::string Utf8ToNotationMarc8(std::string_view utf8_text, const NotationConversion& conversion) {
  // Every piece goes in front of what is built: at the gap, which stays at
  // the start.
  GapText built("");
  std::string current_set;
  bool marks_pending = false;
  std::vector<std::string> marks;
  const std::string escape(1, charobject::kEscapeCharacter);
  const std::string latin = "1";
  int p = static_cast<int>(utf8_text.size());
  while (p >= 1) {
    const int first = charobject::utf8_first_octet_position(utf8_text, p);
    const auto at = static_cast<std::size_t>(first) - 1;
    const std::string_view character = utf8_text.substr(
        at, static_cast<std::size_t>(charobject::utf8_length_of_lead(static_cast<unsigned char>(utf8_text[at]))));
    p = first - 1;
    const Marc8Character marc8 = conversion.convert(character);
    const bool greek_symbol = marc8.octets == conversion.greek_forms[0] ||
                              marc8.octets == conversion.greek_forms[1] ||
                              marc8.octets == conversion.greek_forms[2];
    if (!code_occurs("1234sgbp", marc8.set_code) && !(code_occurs("8(S", marc8.set_code) && greek_symbol))
      continue;
    if (marc8.set_code != current_set) {
      // Walking from the end, the escape that opens the run built so far
      // goes in front of it.
      if (const std::string_view opening = run_opening(current_set); !opening.empty())
        built.insert(0, escape + std::string(opening));
      current_set = marc8.set_code;
    }
    const bool is_mark = !marc8.octets.empty() &&
                         (conversion.marks_above.find(marc8.octets) != std::string_view::npos ||
                          conversion.marks_below.find(marc8.octets) != std::string_view::npos);
    if (is_mark) {
      // Met from the end; collected in the order of the text at their base.
      marks.push_back(marc8.octets);
      marks_pending = true;
      continue;
    }
    built.insert(0, marc8.octets);
    if (marks_pending) {
      // MARC-8 writes the marks before their base letter, in Latin.
      if (current_set != latin) {
        built.insert(0, escape + current_set);
        current_set = latin;
      }
      for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) conversion.collect_mark(*mark);
      marks.clear();
      built.insert(0, conversion.flush_marks());
      marks_pending = false;
    }
  }
  // Marks still waiting had no base letter; they are left out.
  return std::move(built).str();
}

}  // namespace marc::textforms
