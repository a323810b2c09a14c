// UTF-8 to MARC-8 and its 8-bit variants: one character, one subfield with
// its escape sequences, the rearrangement of escapes in 880 fields, and one
// field.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "charprops/char_properties.h"
#include "convert/convert.h"
#include "convert/convert_internal.h"
#include "decompose/decompose.h"
#include "recordstore/record_types.h"
#include "util/yield.h"

namespace marc::convert {

namespace {

using recordstore::kEscape;
using recordstore::kSubfieldDelimiter;

// The characters MARC-8 output writes, by the set that writes them. Where the
// code tables hold a character in two sets, it is listed under one: the marks
// that Basic Greek and Extended Arabic repeat under Latin, the quotation
// marks that Basic Greek repeats under Basic Arabic. Precomposed letters, the
// ASCII characters and the ASCII signs that other scripts repeat are not
// listed: they are written otherwise.
struct ListedRange {
  char32_t first;
  char32_t last;
  char set_code;
  Marc8Table table;
};

constexpr ListedRange kWrittenCharacters[] = {
    // Non-sort marks and joiners.
    {0x0098, 0x0098, '1', Marc8Table::kLatin}, {0x009C, 0x009C, '1', Marc8Table::kLatin},
    {0x200C, 0x200D, '1', Marc8Table::kLatin},
    // Special letters and signs of Extended Latin.
    {0x00A1, 0x00A1, '1', Marc8Table::kLatin}, {0x00A3, 0x00A3, '1', Marc8Table::kLatin},
    {0x00A9, 0x00A9, '1', Marc8Table::kLatin}, {0x00AE, 0x00AE, '1', Marc8Table::kLatin},
    {0x00B0, 0x00B1, '1', Marc8Table::kLatin}, {0x00B7, 0x00B7, '1', Marc8Table::kLatin},
    {0x00BF, 0x00BF, '1', Marc8Table::kLatin}, {0x00C6, 0x00C6, '1', Marc8Table::kLatin},
    {0x00D8, 0x00D8, '1', Marc8Table::kLatin}, {0x00DE, 0x00DF, '1', Marc8Table::kLatin},
    {0x00E6, 0x00E6, '1', Marc8Table::kLatin}, {0x00F0, 0x00F0, '1', Marc8Table::kLatin},
    {0x00F8, 0x00F8, '1', Marc8Table::kLatin}, {0x00FE, 0x00FE, '1', Marc8Table::kLatin},
    {0x0110, 0x0111, '1', Marc8Table::kLatin}, {0x0131, 0x0131, '1', Marc8Table::kLatin},
    {0x0141, 0x0142, '1', Marc8Table::kLatin}, {0x0152, 0x0153, '1', Marc8Table::kLatin},
    {0x01A0, 0x01A1, '1', Marc8Table::kLatin}, {0x01AF, 0x01B0, '1', Marc8Table::kLatin},
    {0x02B9, 0x02BC, '1', Marc8Table::kLatin}, {0x20AC, 0x20AC, '1', Marc8Table::kLatin},
    {0x2113, 0x2113, '1', Marc8Table::kLatin}, {0x2117, 0x2117, '1', Marc8Table::kLatin},
    {0x266D, 0x266D, '1', Marc8Table::kLatin}, {0x266F, 0x266F, '1', Marc8Table::kLatin},
    // Combining marks of Extended Latin.
    {0x0300, 0x0304, '1', Marc8Table::kLatin}, {0x0306, 0x030C, '1', Marc8Table::kLatin},
    {0x0310, 0x0310, '1', Marc8Table::kLatin}, {0x0313, 0x0313, '1', Marc8Table::kLatin},
    {0x0315, 0x0315, '1', Marc8Table::kLatin}, {0x031C, 0x031C, '1', Marc8Table::kLatin},
    {0x0323, 0x0328, '1', Marc8Table::kLatin}, {0x032E, 0x032E, '1', Marc8Table::kLatin},
    {0x0332, 0x0333, '1', Marc8Table::kLatin}, {0xFE20, 0xFE23, '1', Marc8Table::kLatin},
    // Subscripts and superscripts.
    {0x2080, 0x208B, '3', Marc8Table::kSubscripts}, {0x208D, 0x208E, '3', Marc8Table::kSubscripts},
    {0x00B2, 0x00B3, '4', Marc8Table::kSuperscripts}, {0x00B9, 0x00B9, '4', Marc8Table::kSuperscripts},
    {0x2070, 0x2070, '4', Marc8Table::kSuperscripts}, {0x2074, 0x207B, '4', Marc8Table::kSuperscripts},
    {0x207D, 0x207E, '4', Marc8Table::kSuperscripts},
    // Basic Hebrew: points, maqaf, letters, ligatures, geresh and gershayim.
    {0x05B0, 0x05B9, '5', Marc8Table::kBasicHebrew}, {0x05BB, 0x05BC, '5', Marc8Table::kBasicHebrew},
    {0x05BE, 0x05BF, '5', Marc8Table::kBasicHebrew}, {0x05C1, 0x05C1, '5', Marc8Table::kBasicHebrew},
    {0x05D0, 0x05EA, '5', Marc8Table::kBasicHebrew}, {0x05F0, 0x05F4, '5', Marc8Table::kBasicHebrew},
    {0xFB1E, 0xFB1E, '5', Marc8Table::kBasicHebrew},
    // Cyrillic.
    {0x0401, 0x040C, ':', Marc8Table::kExtendedCyrillic},
    {0x040E, 0x040F, ':', Marc8Table::kExtendedCyrillic},
    {0x0410, 0x0429, '6', Marc8Table::kBasicCyrillic},
    {0x042A, 0x042A, ':', Marc8Table::kExtendedCyrillic},
    {0x042B, 0x044F, '6', Marc8Table::kBasicCyrillic},
    {0x0451, 0x045C, ':', Marc8Table::kExtendedCyrillic},
    {0x045E, 0x045F, ':', Marc8Table::kExtendedCyrillic},
    {0x0462, 0x0463, ':', Marc8Table::kExtendedCyrillic},
    {0x046A, 0x046B, ':', Marc8Table::kExtendedCyrillic},
    {0x0472, 0x0475, ':', Marc8Table::kExtendedCyrillic},
    {0x0490, 0x0491, ':', Marc8Table::kExtendedCyrillic},
    // Arabic.
    {0x060C, 0x060C, '7', Marc8Table::kBasicArabic}, {0x061B, 0x061B, '7', Marc8Table::kBasicArabic},
    {0x061F, 0x061F, '7', Marc8Table::kBasicArabic}, {0x0621, 0x063A, '7', Marc8Table::kBasicArabic},
    {0x0640, 0x0652, '7', Marc8Table::kBasicArabic}, {0x0660, 0x066A, '7', Marc8Table::kBasicArabic},
    {0x066C, 0x066D, '7', Marc8Table::kBasicArabic}, {0x0670, 0x0671, '7', Marc8Table::kBasicArabic},
    {0x0672, 0x0673, ';', Marc8Table::kExtendedArabic},
    {0x0679, 0x06C0, ';', Marc8Table::kExtendedArabic},
    {0x06C4, 0x06C6, ';', Marc8Table::kExtendedArabic},
    {0x06CA, 0x06CB, ';', Marc8Table::kExtendedArabic},
    {0x06CD, 0x06CE, ';', Marc8Table::kExtendedArabic},
    {0x06D0, 0x06D0, ';', Marc8Table::kExtendedArabic},
    {0x06D2, 0x06D3, ';', Marc8Table::kExtendedArabic},
    {0x06FA, 0x06FD, ';', Marc8Table::kExtendedArabic},
    {0x201C, 0x201D, '7', Marc8Table::kBasicArabic},
    // Basic Greek, with its quotation marks and its own marks.
    {0x00AB, 0x00AB, '8', Marc8Table::kBasicGreek}, {0x00BB, 0x00BB, '8', Marc8Table::kBasicGreek},
    {0x0314, 0x0314, '8', Marc8Table::kBasicGreek}, {0x0342, 0x0342, '8', Marc8Table::kBasicGreek},
    {0x0345, 0x0345, '8', Marc8Table::kBasicGreek}, {0x0374, 0x0375, '8', Marc8Table::kBasicGreek},
    {0x037E, 0x037E, '8', Marc8Table::kBasicGreek}, {0x0387, 0x0387, '8', Marc8Table::kBasicGreek},
    {0x0391, 0x03A1, '8', Marc8Table::kBasicGreek}, {0x03A3, 0x03A9, '8', Marc8Table::kBasicGreek},
    {0x03B1, 0x03C9, '8', Marc8Table::kBasicGreek}, {0x03D0, 0x03D0, '8', Marc8Table::kBasicGreek},
    {0x03DA, 0x03E1, '8', Marc8Table::kBasicGreek},
};

constexpr std::size_t listed_count() {
  std::size_t count = 0;
  for (const ListedRange& range : kWrittenCharacters) count += range.last - range.first + 1;
  return count;
}
static_assert(listed_count() == 467);

// The modifier letter right half ring has no position of its own: it is
// written as the alif (U+02BC), which looks the same.
constexpr Utf8ToMarc8Row kRightHalfRing = {0x02BE, 0xAE, '1'};

// The characters the variant V writes as its own octets.
constexpr char32_t kVariantVCharacters[] = {
    0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076, 0x2077, 0x2078, 0x2079,  // superscripts
    0x207A, 0x207B, 0x207D, 0x207E,
    0x2080, 0x2081, 0x2082, 0x2083, 0x2084, 0x2085, 0x2086, 0x2087, 0x2088, 0x2089,  // subscripts
    0x208A, 0x208B, 0x208D, 0x208E,
    0x00B0, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1,  // signs
    0x2113,                                          // script small l
    0x03B1, 0x03B2, 0x03B3,                          // Greek symbols
};

constexpr char32_t kScriptSmallL = 0x2113;

// A code table position counts for writing when the table gives the
// character as its own: its published code point or the alternative it names,
// not a position the 8-bit variants added.
bool is_own_position(const Marc8Row& row) { return row.origin != RowOrigin::kAddition; }

bool by_ucs(const Utf8ToMarc8Row& a, const Utf8ToMarc8Row& b) { return a.ucs < b.ucs; }

// Every look-up structure of this direction, made once on first use.
struct Utf8ToMarc8Index {
  std::vector<Utf8ToMarc8Row> main;
  std::vector<Utf8ToMarc8Row> variant_v;
  std::vector<Utf8ToMarc8Row> variant_o;
  // The main table by code point below U+0800; set code 0 where none.
  std::array<Utf8ToMarc8Row, 0x800> low{};
  // The main table from U+0800, ascending.
  std::vector<Utf8ToMarc8Row> high;
  // EACC by character, ascending; of the codes of one character the lowest.
  std::vector<std::pair<char32_t, std::uint32_t>> eacc;

  Utf8ToMarc8Index() {
    for (const ListedRange& range : kWrittenCharacters) {
      const std::span<const Marc8Row> rows = Marc8Rows(range.table);
      for (char32_t ucs = range.first; ucs <= range.last; ++ucs) {
        const auto it = std::ranges::find_if(
            rows, [&](const Marc8Row& row) { return row.ucs == ucs && is_own_position(row); });
        if (it != rows.end()) main.push_back({ucs, it->octet, range.set_code, it->combining_class});
      }
    }
    main.push_back(kRightHalfRing);
    std::ranges::sort(main, by_ucs);

    // The variant V reads the Latin table with its own positions over it.
    std::array<char32_t, 256> latin_v{};
    for (const Marc8Row& row : Marc8Rows(Marc8Table::kLatin)) latin_v[row.octet] = row.ucs;
    for (const Marc8Row& row : LatinVariantVRows()) latin_v[row.octet] = row.ucs;
    for (const char32_t ucs : kVariantVCharacters) {
      for (std::size_t octet = 0x80; octet < latin_v.size(); ++octet) {
        if (latin_v[octet] == ucs) variant_v.push_back({ucs, static_cast<std::uint8_t>(octet), '1'});
      }
    }
    std::ranges::sort(variant_v, by_ucs);
    // The variant O has one own position: script small l where V has beta.
    for (const Marc8Row& row : Marc8Rows(Marc8Table::kLatin)) {
      if (row.ucs == kScriptSmallL && row.origin == RowOrigin::kAddition) {
        variant_o.push_back({row.ucs, row.octet, '1'});
      }
    }

    for (const Utf8ToMarc8Row& row : main) {
      if (row.ucs < low.size()) {
        low[row.ucs] = row;
      } else {
        high.push_back(row);
      }
    }
    eacc.reserve(EaccRows().size());
    for (const EaccRow& row : EaccRows()) eacc.emplace_back(row.ucs, row.code);
    std::ranges::sort(eacc);
    const auto same_character = [](const auto& a, const auto& b) { return a.first == b.first; };
    eacc.erase(std::unique(eacc.begin(), eacc.end(), same_character), eacc.end());
  }
};

const Utf8ToMarc8Index& Index() {
  static const Utf8ToMarc8Index index;
  return index;
}

const Utf8ToMarc8Row* find_row(std::span<const Utf8ToMarc8Row> rows, char32_t ucs) {
  const auto it = std::ranges::lower_bound(rows, ucs, {}, &Utf8ToMarc8Row::ucs);
  return it != rows.end() && it->ucs == ucs ? &*it : nullptr;
}

bool is_direction_mark(char32_t cp) { return cp == 0x200E || cp == 0x200F; }

// ASCII writes itself: the graphic characters, the escape and the
// structural characters.
bool writes_itself(char32_t cp) {
  return (cp >= 0x20 && cp <= 0x7E) || cp == 0x1B || (cp >= 0x1D && cp <= 0x1F);
}

// The MARC-8 combining marks: E0 to FB and FE of Extended Latin.
bool is_marc8_mark(const Marc8Form& form) {
  if (form.set_code != '1' || form.size != 1) return false;
  const auto octet = static_cast<unsigned char>(form.octets[0]);
  return (octet >= 0xE0 && octet <= 0xFB) || octet == 0xFE;
}

constexpr char kLowerHex[] = "0123456789abcdef";

// The designation the writer gives each set. The extended Cyrillic and Arabic
// sets are designated into G0 with their octets moved below 0x80, so that the
// escape back to Basic Latin, which names G0 only, leaves G1 at Extended
// Latin for the marks and letters that follow.
std::string_view written_designation(char set_code) {
  switch (set_code) {
    case '1': return "(B";
    case '2': return "g";
    case '3': return "b";
    case '4': return "p";
    case '5': return "(2";
    case '6': return "(N";
    case '7': return "(3";
    case '8': return "(S";
    case '9': return "$1";
    case ':': return "(Q";
    case ';': return "(4";
    default: return {};
  }
}

bool is_g1_set(char set_code) { return set_code == ':' || set_code == ';'; }

// Whether the first octet of a text can carry the marks that open it. A
// blank cannot: the reader gives such a mark back behind the blank, as the
// blank's own, where the text had the mark in front of it.
bool carries_opening_marks(char front_octet) { return front_octet != ' '; }

// The marks over two letters, which MARC-8 writes as two halves: the first
// in front of the first letter, the second in front of the second letter.
// Each half is a character of its own, which a reference names.
struct DoubleMark {
  char32_t mark;
  charobject::NamedChar first_half;
  charobject::NamedChar second_half;
};
constexpr DoubleMark kDoubleMarks[] = {
    {0x0360, charobject::NamedChar::kTildeDoubleLeft, charobject::NamedChar::kTildeDoubleRight},  // double tilde
    // The double inverted breve, the ligature.
    {0x0361, charobject::NamedChar::kLigatureLeft, charobject::NamedChar::kLigatureRight},
};
// Their combining class: after the marks of class 230 of the first letter.
constexpr int kDoubleMarkClass = 234;

const DoubleMark* double_mark(char32_t cp) {
  for (const DoubleMark& mark : kDoubleMarks) {
    if (mark.mark == cp) return &mark;
  }
  return nullptr;
}

// The Greek letters with tonos or dialytika, which the Greek set writes as
// the letter and its marks.
struct GreekDecomposition {
  char32_t letter;
  std::string_view decomposed;
};
constexpr GreekDecomposition kGreekDecompositions[] = {
    {0x0386, "\xCE\x91\xCC\x81"},          // Alpha with tonos: Alpha, acute
    {0x0388, "\xCE\x95\xCC\x81"},          // Epsilon with tonos
    {0x0389, "\xCE\x97\xCC\x81"},          // Eta with tonos
    {0x038A, "\xCE\x99\xCC\x81"},          // Iota with tonos
    {0x038C, "\xCE\x9F\xCC\x81"},          // Omicron with tonos
    {0x038E, "\xCE\xA5\xCC\x81"},          // Upsilon with tonos
    {0x038F, "\xCE\xA9\xCC\x81"},          // Omega with tonos
    {0x0390, "\xCE\xB9\xCC\x88\xCC\x81"},  // iota with dialytika and tonos: iota, diaeresis, acute
    {0x03AA, "\xCE\x99\xCC\x88"},          // Iota with dialytika: Iota, diaeresis
    {0x03AB, "\xCE\xA5\xCC\x88"},          // Upsilon with dialytika
    {0x03AC, "\xCE\xB1\xCC\x81"},          // alpha with tonos
    {0x03AD, "\xCE\xB5\xCC\x81"},          // epsilon with tonos
    {0x03AE, "\xCE\xB7\xCC\x81"},          // eta with tonos
    {0x03AF, "\xCE\xB9\xCC\x81"},          // iota with tonos
    {0x03B0, "\xCF\x85\xCC\x88\xCC\x81"},  // upsilon with dialytika and tonos
    {0x03CA, "\xCE\xB9\xCC\x88"},          // iota with dialytika
    {0x03CB, "\xCF\x85\xCC\x88"},          // upsilon with dialytika
    {0x03CC, "\xCE\xBF\xCC\x81"},          // omicron with tonos
    {0x03CD, "\xCF\x85\xCC\x81"},          // upsilon with tonos
    {0x03CE, "\xCF\x89\xCC\x81"},          // omega with tonos
};
static_assert(std::ranges::is_sorted(kGreekDecompositions, {}, &GreekDecomposition::letter));

std::optional<std::string_view> greek_decomposition(char32_t cp) {
  const auto it = std::ranges::lower_bound(kGreekDecompositions, cp, {}, &GreekDecomposition::letter);
  if (it == std::end(kGreekDecompositions) || it->letter != cp) return std::nullopt;
  return it->decomposed;
}

// The result of one subfield, built from its end: octets are pushed last
// first and turned round once at the end.
class BackwardText {
 public:
  explicit BackwardText(std::string& reversed) : reversed_(reversed) { reversed_.clear(); }
  void PutFront(std::string_view octets) {
    for (std::size_t i = octets.size(); i-- > 0;) reversed_.push_back(octets[i]);
  }
  void PutFront(char octet) { reversed_.push_back(octet); }
  // `octets` behind the first `front_size` octets of the text.
  void PutBehindFront(std::size_t front_size, std::string_view octets) {
    const auto at = reversed_.end() - static_cast<std::ptrdiff_t>(front_size);
    reversed_.insert(at, octets.rbegin(), octets.rend());
  }
  void PutEscapeFront(char set_code) {
    PutFront(written_designation(set_code));
    PutFront(kEscape);
  }
  void AppendTo(std::string& out) const { out.append(reversed_.rbegin(), reversed_.rend()); }
  std::size_t size() const { return reversed_.size(); }

 private:
  std::string& reversed_;
};

// A combining mark met on the walk, waiting for its base character: its
// MARC-8 octet and class, and the character it stands for, which is written
// as its reference where no base can carry the mark. A mark without a
// MARC-8 form has no octet (0): it is written as its reference behind its
// base, but for the horn, which o and u take as the letters with horn.
struct HeldMark {
  char octet;
  int combining_class;
  char32_t ucs;
  bool has_octet() const { return octet != 0; }
};

constexpr char32_t kCombiningHorn = 0x031B;

// The letters with horn, which MARC-8 holds as letters of their own, by the
// letter they are built on.
struct HornLetter {
  char base;
  charobject::NamedChar letter;
};
constexpr HornLetter kHornLetters[] = {{'O', charobject::NamedChar::kOHookUpper},
                                       {'o', charobject::NamedChar::kOHookLower},
                                       {'U', charobject::NamedChar::kUHookUpper},
                                       {'u', charobject::NamedChar::kUHookLower}};

// The walk of one subfield from its last character to its first.
//
// MARC-8 writes a combining mark in front of the character it belongs to.
// The marks of Extended Latin go in front of the escape that leads into the
// base character's set as well; the marks of another script's own set
// (Hebrew points, Arabic vowels, Greek breathings) go right in front of the
// base, inside its run.
//
// A numeric reference stands for one character and must reach the reader
// whole: no mark is ever written in front of one. The marks of a character
// written as its reference follow it as references of their own. A mark
// without a MARC-8 form is its reference right behind its base, the base's
// other marks in front of the base as ever: the reader gives the same text
// back, but for the order of marks of one combining class on either side of
// the reference (no mark MARC-8 has shares the class of the horn).
class SubfieldWriter {
 public:
  SubfieldWriter(const Marc8Writing& writing, bool is_880, std::string& scratch,
                 std::string* distinct, std::string* sequence, bool& changed, bool& error)
      : writing_(writing),
        is_880_(is_880),
        text_(scratch),
        distinct_(distinct),
        sequence_(sequence),
        changed_(changed),
        error_(error) {}

  // One character read from the input (its octets and code point).
  void Character(std::string_view octets, char32_t cp) {
    // An escape in the data would open an escape sequence in MARC-8 and
    // change the set of the text after it: its reference reads back as it.
    if (cp == static_cast<unsigned char>(kEscape)) {
      error_ = true;
      Reference(cp);
      return;
    }
    if (const DoubleMark* mark = double_mark(cp)) {
      WriteDoubleMark(*mark);
      changed_ = true;
      return;
    }
    Marc8Form form;
    if (CodePointToMarc8(cp, writing_.set_letter, form)) {
      if (form.view() != octets) changed_ = true;
      Written(form, octets, cp);
      return;
    }
    // A precomposed letter is written as its base letter and marks.
    if (WriteDecomposed(octets, cp)) {
      changed_ = true;
      return;
    }
    if (charprops::is_nonspacing_mark(octets)) {
      // A nonspacing mark waits for its base like any mark. Spacing and
      // enclosing marks stand where they are, like letters: no mark after
      // one is moved in front of it.
      latin_marks_.push_back({0, 0, cp});
      latin_marks_pending_ = true;
      ++held_without_form_;
      return;
    }
    error_ = true;
    Reference(cp);
  }

  // A run of graphic ASCII, which writes itself; true when taken as a whole
  // (nothing waits for a base character and the text to the right is in
  // Basic Latin or empty), false when it must go character by character.
  bool AsciiRun(std::string_view run) {
    if (latin_marks_pending_ || !script_marks_.empty() || (current_ != 0 && current_ != '1')) return false;
    current_ = '1';
    text_.PutFront(run);
    front_reference_size_ = 0;
    front_carries_ = carries_opening_marks(run.front());
    if (is_880_) {
      if (distinct_ != nullptr && distinct_->find(" 1 ") == std::string::npos) distinct_->append(" 1 ");
      walk_codes_.append(run.size(), '1');
    }
    return true;
  }

  // Octets that are no well-formed UTF-8, one at a time.
  void IllFormedOctet(unsigned char octet) {
    error_ = true;
    Reference(octet);
  }

  // The start of a text (of a subfield's data, or of the text in front of a
  // field's first delimiter) is reached: the marks still waiting have no
  // base in front of them. As MARC-8 writes a mark in front of its base,
  // they go in front of the first character of the text, which then carries
  // them. Where nothing follows that can carry a mark (the text is empty or
  // holds marks alone, it begins with a reference, which a mark would break
  // up, or with a blank), they are written as their references instead; so
  // are the marks without a MARC-8 form, in front of the others.
  void StartOfText() {
    WriteScriptMarksInPlace();
    if (!latin_marks_pending_) return;
    if (!front_carries_) {
      MarksAsReferences();
      return;
    }
    std::string references;
    if (held_without_form_ != 0) {
      // Met last first: the last one met is the first in the text.
      for (std::size_t i = latin_marks_.size(); i-- > 0;) {
        if (!latin_marks_[i].has_octet()) references += NumericReference(latin_marks_[i].ucs);
      }
      held_without_form_ = 0;
    }
    FlushLatinMarks();
    if (!references.empty()) {
      error_ = true;
      PutReferencesFront(references);
    }
  }

  // Every mark still waiting as its reference, in the order of the text:
  // there is no base it could go in front of.
  void MarksAsReferences() {
    PutMarksAsReferencesFront([](const HeldMark&) { return true; });
    latin_marks_.clear();
    latin_marks_pending_ = false;
    held_without_form_ = 0;
  }

  // Ends the walk: marks that opened the text, and an escape into the set of
  // the leftmost run when it is not Basic Latin.
  void Finish(std::string& out) {
    StartOfText();
    if (current_ != 0 && current_ != '1') text_.PutEscapeFront(current_);
    const std::size_t start = out.size();
    text_.AppendTo(out);
    Close(out, start);
    if (sequence_ != nullptr) {
      for (std::size_t i = walk_codes_.size(); i-- > 0;) {
        sequence_->push_back(' ');
        sequence_->push_back(walk_codes_[i]);
        sequence_->push_back(' ');
      }
    }
  }

 private:
  // The waiting marks without a MARC-8 form as their references, in the
  // order of the text, in front of what is written.
  void PutMarksWithoutFormFront() {
    if (held_without_form_ != 0) PutHeldMarksWithoutFormFront();
  }
  [[gnu::noinline]] void PutHeldMarksWithoutFormFront() {
    held_without_form_ = 0;
    const auto without_form = [](const HeldMark& mark) { return !mark.has_octet(); };
    PutMarksAsReferencesFront(without_form);
    std::erase_if(latin_marks_, without_form);
  }

  // The waiting marks that `pick` takes, each as its reference, in the
  // order of the text, in front of what is written. They stay in the list.
  template <class Pick>
  void PutMarksAsReferencesFront(Pick pick) {
    // Met last first: each is put in front of the one after it.
    for (const HeldMark& mark : latin_marks_) {
      if (!pick(mark)) continue;
      error_ = true;
      PutReferenceFront(mark.ucs);
    }
  }

  // The letter's decomposition, when it is a base character followed by
  // marks, each with a MARC-8 form; false, nothing written, otherwise (the
  // plain forms of typographic characters lose what the character was, so
  // such a character is written as its reference instead).
  bool WriteDecomposed(std::string_view octets, char32_t cp) {
    auto replacement = greek_decomposition(cp);
    if (!replacement) replacement = decompose::DecomposedCharacter(octets);
    if (!replacement || replacement->empty()) return false;
    const std::string_view text = *replacement;
    struct Part {
      std::string_view utf8;
      char32_t ucs;
      Marc8Form form;
    };
    Part parts[8];
    std::size_t count = 0;
    for (std::size_t p = 0; p < text.size(); ++count) {
      const charobject::Utf8Character c = charobject::read_utf8(text, p);
      if (c.length == 0 || count == std::size(parts)) return false;
      Part& part = parts[count];
      part.utf8 = text.substr(p, c.length);
      part.ucs = c.code_point;
      if (!CodePointToMarc8(c.code_point, writing_.set_letter, part.form)) return false;
      const bool mark = is_marc8_mark(part.form) || part.form.combining_class != 0;
      if (mark != (count > 0)) return false;
      p += c.length;
    }
    if (count < 2) return false;
    for (std::size_t i = count; i-- > 0;) Written(parts[i].form, parts[i].utf8, parts[i].ucs);
    return true;
  }

  int ClassOf(const Marc8Form& form, std::string_view utf8) const {
    const int listed = writing_.classes.ClassOf(utf8);
    if (listed >= 0) return listed;
    return form.combining_class != 0 ? form.combining_class : 230;
  }

  void Written(const Marc8Form& form, std::string_view utf8, char32_t cp) {
    if (form.size == 0 || is_marc8_mark(form)) {
      // A mark of Extended Latin waits for its base character; the direction
      // marks, which MARC-8 lacks, leave nothing but the wait.
      if (form.size != 0) latin_marks_.push_back({form.octets[0], ClassOf(form, utf8), cp});
      latin_marks_pending_ = true;
      return;
    }
    if (form.combining_class != 0) {
      if (!script_marks_.empty() && script_marks_set_ != form.set_code) WriteScriptMarksInPlace();
      script_marks_.push_back({form.octets[0], ClassOf(form, utf8), cp});
      script_marks_set_ = form.set_code;
      return;
    }
    if (!script_marks_.empty() && script_marks_set_ != form.set_code) WriteScriptMarksInPlace();
    const Marc8Form base = WithHeldHorn(form);
    Listed(base.set_code);
    Base(base.set_code, base.view());
  }

  // o or u (either case) with a horn waiting for it: the letter with horn.
  // Any other base leaves the horn to be written as its reference.
  Marc8Form WithHeldHorn(const Marc8Form& form) {
    if (held_without_form_ == 0 || form.set_code != '1' || form.size != 1) return form;
    return WithHeldHornTaken(form);
  }
  // Kept out of line: most letters have no mark that MARC-8 lacks.
  [[gnu::noinline]] Marc8Form WithHeldHornTaken(const Marc8Form& form) {
    const auto horn = std::ranges::find(latin_marks_, kCombiningHorn, &HeldMark::ucs);
    if (horn == latin_marks_.end()) return form;
    for (const HornLetter& letter : kHornLetters) {
      Marc8Form with_horn;
      if (letter.base == form.octets[0] &&
          CodePointToMarc8(charobject::named_character(letter.letter).code_point, writing_.set_letter, with_horn)) {
        latin_marks_.erase(horn);
        --held_without_form_;
        changed_ = true;
        return with_horn;
      }
    }
    return form;
  }

  void Listed(char set_code) {
    if (!is_880_) return;
    const char entry[] = {' ', set_code, ' ', '\0'};
    if (distinct_ != nullptr && distinct_->find(entry) == std::string::npos) distinct_->append(entry);
    walk_codes_.push_back(set_code);
  }

  // A base character without a MARC-8 form: its reference, and behind it
  // the references of the marks that belong to it.
  void Reference(char32_t cp) {
    WriteScriptMarksInPlace();
    MarksAsReferences();
    PutReferenceFront(cp);
  }

  // A reference in Basic Latin, so that it reads back as the character
  // whatever set stands around it.
  void PutReferenceFront(char32_t cp) { PutReferencesFront(NumericReference(cp)); }
  // References, one or more, likewise: the text then begins with them, and
  // a half mark that follows goes behind them all.
  void PutReferencesFront(std::string_view references) {
    if (current_ == 0) current_ = '1';
    if (current_ != '1') {
      text_.PutEscapeFront(current_);
      current_ = '1';
    }
    text_.PutFront(references);
    front_reference_size_ = references.size();
    front_carries_ = false;
  }

  void Base(char set_code, std::string_view octets) {
    // The marks without a MARC-8 form follow their base as references.
    PutMarksWithoutFormFront();
    if (current_ == 0) current_ = set_code;
    if (set_code != current_) {
      text_.PutEscapeFront(current_);
      current_ = set_code;
    }
    PutOctetsFront(set_code, octets);
    front_reference_size_ = 0;
    front_carries_ = carries_opening_marks(octets.front());
    if (!script_marks_.empty()) {
      flushed_.clear();
      FlushInTextOrder(script_marks_, flushed_);
      PutOctetsFront(set_code, flushed_);
    }
    FlushLatinMarks();
  }

  void PutOctetsFront(char set_code, std::string_view octets) {
    if (!is_g1_set(set_code)) {
      text_.PutFront(octets);
      return;
    }
    for (std::size_t i = octets.size(); i-- > 0;) {
      text_.PutFront(static_cast<char>(static_cast<unsigned char>(octets[i]) - 0x80));
    }
  }

  // Marks of another script that found no base of their set: each where it
  // stands, in a run of their own, so that the reader does not give them to
  // the character after them. The run opens the text: a run already there
  // grows by it, and a double mark met next puts its second half behind the
  // whole run.
  void WriteScriptMarksInPlace() {
    if (script_marks_.empty()) return;
    const bool extends_run = FrontIsRun();
    const std::size_t run = extends_run ? run_size_ : 0;
    const std::size_t reference_size = extends_run ? run_reference_size_ : front_reference_size_;
    const char behind_set = extends_run ? run_behind_set_ : current_;
    const std::size_t before_run = text_.size();
    std::vector<HeldMark> marks;
    marks.swap(script_marks_);
    const char set_code = script_marks_set_;
    if (current_ == set_code) {
      text_.PutEscapeFront(current_);
      current_ = 0;
    }
    for (const HeldMark& mark : marks) {
      Listed(set_code);
      Base(set_code, std::string_view(&mark.octet, 1));
    }
    front_carries_ = false;
    run_size_ = run + (text_.size() - before_run);
    run_reference_size_ = reference_size;
    run_behind_set_ = behind_set;
    run_end_ = text_.size();
  }

  // Whether the text opens with marks of another script written in place,
  // which belong to the letter to their left.
  bool FrontIsRun() const { return run_size_ != 0 && text_.size() == run_end_; }

  // The marks go out as the MARC-8 reader orders what it collects,
  // collected in text order, so that it gives them back as they came.
  void FlushInTextOrder(std::vector<HeldMark>& marks, std::string& out) {
    for (std::size_t i = marks.size(); i-- > 0;) {
      if (!marks[i].has_octet()) continue;
      writing_.pending.Collect(std::string_view(&marks[i].octet, 1), marks[i].combining_class);
    }
    writing_.pending.FlushTo(out);
    marks.clear();
  }

  // A mark over two letters: its first half is a mark of the letter to the
  // left, its second half one of the letter already written to the right,
  // in front of it and of the escape that leads into its set, before the
  // marks of its own. A letter written as its reference takes the second
  // half as a reference behind it. Marks of another script met between the
  // double mark and that letter belong to the letter to the left: they go
  // in a run of their own in front of the second half. The second half
  // goes behind a run that opens the text already (one written in place
  // for an earlier double mark or where the marks changed script), so that
  // the reader gives each half to its letter.
  void WriteDoubleMark(const DoubleMark& mark) {
    const charobject::NamedCharacter& first_half = charobject::named_character(mark.first_half);
    const charobject::NamedCharacter& second_half = charobject::named_character(mark.second_half);
    const bool behind_run = FrontIsRun();
    const std::size_t run = behind_run ? run_size_ : 0;
    const std::size_t reference_size = behind_run ? run_reference_size_ : front_reference_size_;
    if (reference_size != 0) {
      error_ = true;
      text_.PutBehindFront(run + reference_size, NumericReference(second_half.code_point));
    } else if (run != 0 && run_behind_set_ == '1') {
      text_.PutBehindFront(run, second_half.marc8);
    } else if (run != 0) {
      // The run ends in the escape into the set of the text behind it, or
      // with the text: the half goes in Basic Latin in front of that
      // escape, and the run now ends in the escape into Basic Latin.
      const std::size_t escape = run_behind_set_ == 0 ? 0 : 1 + written_designation(run_behind_set_).size();
      std::string latin_half(1, kEscape);
      latin_half.append(written_designation('1'));
      const std::size_t run_in_latin = run - escape + latin_half.size();
      latin_half.append(second_half.marc8);
      text_.PutBehindFront(run - escape, latin_half);
      run_size_ = run_in_latin;
      run_behind_set_ = '1';
    } else {
      if (current_ != 0 && current_ != '1') text_.PutEscapeFront(current_);
      current_ = '1';
      text_.PutFront(second_half.marc8);
    }
    if (behind_run) run_end_ = text_.size();  // the run still opens the text
    WriteScriptMarksInPlace();
    latin_marks_.push_back({first_half.marc8.front(), kDoubleMarkClass, first_half.code_point});
    latin_marks_pending_ = true;
  }

  // The Latin marks of the base character just written go in front of it
  // and of the escape that leads into its set.
  void FlushLatinMarks() {
    if (!latin_marks_pending_) return;
    if (current_ != 0 && current_ != '1') text_.PutEscapeFront(current_);
    current_ = '1';
    flushed_.clear();
    FlushInTextOrder(latin_marks_, flushed_);
    text_.PutFront(flushed_);
    latin_marks_pending_ = false;
  }

  // The escape back to the default sets at the end: ESC s after the Greek
  // symbols, subscripts and superscripts alone, ESC ( B otherwise; none when
  // the text ends in Basic Latin already.
  void Close(std::string& out, std::size_t start) const {
    const std::string_view result = std::string_view(out).substr(start);
    const std::size_t last = result.rfind(kEscape);
    if (last == std::string_view::npos) return;
    const std::string_view after = result.substr(last + 1);
    const bool small_sets_only = !is_880_ && result.find("\x1B(") == std::string_view::npos &&
                                 result.find("\x1B$") == std::string_view::npos;
    if (small_sets_only) {
      if (after.substr(0, 1) != "s") out.append("\x1Bs");
    } else if (after.substr(0, 2) != "(B") {
      out.append("\x1B(B");
    }
  }

  const Marc8Writing& writing_;
  bool is_880_;
  BackwardText text_;
  std::string* distinct_;
  std::string* sequence_;
  bool& changed_;
  bool& error_;
  char current_ = 0;  // the set of the text already written to the right
  // What the text written so far begins with: a character that can carry
  // the marks in front of it, or (when its size is not 0) a reference.
  bool front_carries_ = false;
  std::size_t front_reference_size_ = 0;
  // The marks of another script written in place, while they stand at the
  // front of the text: their size, the size of the reference right behind
  // them (0 when none), and the size of the text then; and the set of what
  // follows them.
  std::size_t run_size_ = 0;
  std::size_t run_reference_size_ = 0;
  std::size_t run_end_ = 0;
  char run_behind_set_ = 0;  // the set of the text behind the run (0: none)
  bool latin_marks_pending_ = false;
  std::vector<HeldMark> latin_marks_;   // met since the last base, last first
  std::size_t held_without_form_ = 0;   // how many of them have no MARC-8 form
  std::vector<HeldMark> script_marks_;  // likewise, of one other script's set
  char script_marks_set_ = 0;
  std::string walk_codes_;  // set codes of the base characters, last first
  std::string flushed_;
};

bool is_script_designation(std::string_view designation) {
  return designation == "(2" || designation == "(N" || designation == "(3";
}

// Whether an octet of the set of a script designation is a combining mark.
bool IsScriptMark(std::string_view designation, unsigned char octet) {
  const Selector selector = SelectorFor(designation);
  if (selector.table == Marc8Table::kNone || selector.table == Marc8Table::kEacc) return false;
  return LookupOctet(selector.table, false, octet).combining_class != 0;
}

// Whether the set of a script designation reads an octet from 0x20 to 0x3F
// as the same character as Basic Latin.
bool ReadsAsItself(std::string_view designation, unsigned char octet) {
  struct Masks {
    std::uint64_t hebrew = 0;
    std::uint64_t cyrillic = 0;
    std::uint64_t arabic = 0;
  };
  static const Masks masks = [] {
    Masks m;
    const auto mask_of = [](Marc8Table table) {
      std::uint64_t mask = 0;
      for (const Marc8Row& row : Marc8Rows(table)) {
        if (row.octet >= 0x20 && row.octet <= 0x3F && row.ucs == row.octet) mask |= std::uint64_t{1} << (row.octet - 0x20);
      }
      return mask;
    };
    m.hebrew = mask_of(Marc8Table::kBasicHebrew);
    m.cyrillic = mask_of(Marc8Table::kBasicCyrillic);
    m.arabic = mask_of(Marc8Table::kBasicArabic);
    return m;
  }();
  if (octet < 0x20 || octet > 0x3F) return false;
  const std::uint64_t bit = std::uint64_t{1} << (octet - 0x20);
  if (designation == "(2") return (masks.hebrew & bit) != 0;
  if (designation == "(N") return (masks.cyrillic & bit) != 0;
  if (designation == "(3") return (masks.arabic & bit) != 0;
  return false;
}

// One segment of an 880 text: an escape, its designation (the two octets
// after the escape) and the text up to the next escape.
struct Segment {
  std::string designation;
  std::string text;
};

}  // namespace

std::span<const Utf8ToMarc8Row> Utf8ToMarc8MainRows() { return Index().main; }
std::span<const Utf8ToMarc8Row> Utf8ToMarc8VariantVRows() { return Index().variant_v; }
std::span<const Utf8ToMarc8Row> Utf8ToMarc8VariantORows() { return Index().variant_o; }

bool CodePointToMarc8(char32_t code_point, std::string_view set_letter, Marc8Form& form) {
  form = Marc8Form{};
  if (code_point < 0x80) {
    if (!writes_itself(code_point)) return false;
    form.size = 1;
    form.octets[0] = static_cast<char>(code_point);
    return true;
  }
  if (is_direction_mark(code_point)) return true;
  const Utf8ToMarc8Index& index = Index();
  const Utf8ToMarc8Row* row = nullptr;
  if (set_letter == "V") {
    row = find_row(index.variant_v, code_point);
  } else if (set_letter == "O") {
    row = find_row(index.variant_o, code_point);
  }
  if (row == nullptr) {
    if (code_point < index.low.size()) {
      if (index.low[code_point].set_code != 0) row = &index.low[code_point];
    } else {
      row = find_row(index.high, code_point);
    }
  }
  // The variant V reads a few Extended Latin octets as characters of its
  // own: a character that has such an octet and no position in V (the sharp
  // s, the euro sign) has no form there, so that it is not read back as a
  // superscript.
  if (row != nullptr && row->set_code == '1' && set_letter == "V" &&
      OctetTable(Marc8Table::kLatin, true)[row->octet].view() != OctetTable(Marc8Table::kLatin, false)[row->octet].view() &&
      find_row(index.variant_v, code_point) == nullptr) {
    return false;
  }
  if (row != nullptr) {
    form.set_code = row->set_code;
    form.combining_class = row->combining_class;
    form.size = 1;
    form.octets[0] = static_cast<char>(row->octet);
    return true;
  }
  if (code_point >= 0x800 && code_point <= 0xFFFF) {
    const auto it = std::ranges::lower_bound(index.eacc, std::pair<char32_t, std::uint32_t>{code_point, 0});
    if (it != index.eacc.end() && it->first == code_point) {
      form.set_code = '9';
      form.size = 3;
      form.octets[0] = static_cast<char>(it->second >> 16);
      form.octets[1] = static_cast<char>((it->second >> 8) & 0xFF);
      form.octets[2] = static_cast<char>(it->second & 0xFF);
      return true;
    }
  }
  return false;
}

std::optional<Marc8Character> Utf8CharacterToMarc8(std::string_view utf8_character,
                                                   std::string_view set_letter) {
  if (utf8_character.empty()) return std::nullopt;
  const charobject::Utf8Character c = charobject::read_utf8(utf8_character, 0);
  if (c.length != utf8_character.size()) return std::nullopt;
  Marc8Form form;
  if (!CodePointToMarc8(c.code_point, set_letter, form)) return std::nullopt;
  return Marc8Character{std::string(form.view()), form.set_code};
}

std::string NumericReference(char32_t code_point) {
  std::string digits;
  for (char32_t value = code_point; value != 0 || digits.size() < 4; value >>= 4) {
    digits.push_back(kLowerHex[value & 0xF]);
  }
  std::string reference = "&#x";
  reference.append(digits.rbegin(), digits.rend());
  reference.push_back(';');
  return reference;
}

void TranslateTextToMarc8(const Marc8Writing& writing, bool is_880, std::string_view utf8,
                          std::string& out, bool& changed, bool& error, std::string* distinct,
                          std::string* sequence) {
  thread_local std::string scratch;
  SubfieldWriter writer(writing, is_880, scratch, distinct, sequence, changed, error);
  // A subfield's delimiter and code are no text: the marks that open its
  // data never go in front of them. The code is one character (a character
  // of several octets whole); should it be a mark itself, it has no base and
  // is its reference. The walk stops at the start of the data, then at the
  // code, then at the start of the text.
  std::size_t data = 0;
  if (utf8.size() > 1 && utf8.front() == kSubfieldDelimiter) {
    const std::size_t code =
        static_cast<unsigned char>(utf8[1]) < 0x80 ? 1 : std::max<std::size_t>(charobject::read_utf8(utf8, 1).length, 1);
    data = 1 + code;
  }
  std::size_t first = data;
  std::size_t end = utf8.size();
  for (;;) {
    while (end > first) {
      const auto last = static_cast<unsigned char>(utf8[end - 1]);
      if (last >= 0x20 && last <= 0x7E) {
        std::size_t start = end - 1;
        while (start > first && utf8[start - 1] >= 0x20 && utf8[start - 1] <= 0x7E) --start;
        // Marks met so far belong to the run's last character: then it goes
        // character by character.
        if (writer.AsciiRun(utf8.substr(start, end - start))) {
          end = start;
          continue;
        }
      }
      if (last < 0x80) {
        // Basic Latin and the structural characters write themselves.
        writer.Character(utf8.substr(end - 1, 1), last);
        --end;
        continue;
      }
      std::size_t lead = end - 1;
      while (lead > first && end - lead < 4 && charobject::is_continuation(static_cast<unsigned char>(utf8[lead]))) {
        --lead;
      }
      const charobject::Utf8Character c = charobject::read_utf8(utf8, lead);
      if (c.length == end - lead) {
        writer.Character(utf8.substr(lead, c.length), c.code_point);
        end = lead;
      } else {
        writer.IllFormedOctet(last);
        --end;
      }
    }
    if (first == 0) break;
    if (first == data) {
      writer.StartOfText();
      first = 1;
    } else {
      writer.MarksAsReferences();
      first = 0;
    }
  }
  writer.Finish(out);
}

EscapeByteClasses ClassifyEscapeBytes(std::string_view text) {
  EscapeByteClasses classes;
  for (const char c : text) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet >= 0x20 && octet <= 0x2F) {
      classes.punctuation = true;
    } else if (octet >= 0x30 && octet <= 0x3F) {
      classes.digits_and_signs = true;
    } else {
      classes.other = true;
    }
  }
  return classes;
}

void AdjustEscapesOf880(std::string& marc8) {
  if (marc8.find(kEscape) == std::string::npos) return;
  if (marc8.find("\x1B(3") == std::string::npos && marc8.find("\x1B(N") == std::string::npos &&
      marc8.find("\x1B(2") == std::string::npos) {
    return;
  }
  const std::size_t first = marc8.find(kEscape);
  std::string out = marc8.substr(0, first);
  std::vector<Segment> segments;
  for (std::size_t p = first; p < marc8.size();) {
    const std::size_t next = marc8.find(kEscape, p + 1);
    const std::size_t end = next == std::string::npos ? marc8.size() : next;
    const std::size_t text_start = std::min(end, p + 3);
    segments.push_back({marc8.substr(p + 1, text_start - p - 1), marc8.substr(text_start, end - text_start)});
    p = end;
  }
  const auto write = [&](const Segment& segment) {
    out.push_back(kEscape);
    out += segment.designation;
    out += segment.text;
  };
  // An ASCII segment, "(B" with text of blanks, digits and signs only.
  const auto is_ascii_segment = [](const Segment& segment) {
    return segment.designation == "(B" && !ClassifyEscapeBytes(segment.text).other;
  };
  std::string previous;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    Segment& segment = segments[i];
    const bool has_next = i + 1 < segments.size();
    const bool inside_run = i > 0 && has_next && is_ascii_segment(segment) &&
                            segments[i + 1].designation == previous && is_script_designation(previous);
    const bool ends_run = i > 0 && !has_next && is_ascii_segment(segment) &&
                          is_script_designation(previous);
    // A run that ends in a mark waits for its base there: nothing joins it.
    const bool ends_in_mark = !out.empty() && IsScriptMark(previous, static_cast<unsigned char>(out.back()));
    if ((!inside_run && !ends_run) || segment.text.empty() || ends_in_mark) {
      write(segment);
      previous = segment.designation;
      continue;
    }
    // Blanks, digits and signs that the script's set reads as themselves
    // stay in its runs: those in front join the run before, those behind
    // the run after. What the set reads otherwise (the Arabic digits, comma,
    // percent sign; the Hebrew hyphen and quotation marks) stays in Basic
    // Latin, so that it reads back as it is.
    const std::string& text = segment.text;
    const auto same = [&](char c) { return ReadsAsItself(previous, static_cast<unsigned char>(c)); };
    std::size_t lead = 0;
    while (lead < text.size() && same(text[lead])) ++lead;
    std::size_t trail = 0;
    while (inside_run && trail < text.size() - lead && same(text[text.size() - 1 - trail])) ++trail;
    out += text.substr(0, lead);
    const std::string middle = text.substr(lead, text.size() - lead - trail);
    if (middle.empty()) {
      if (inside_run) {
        out += segments[i + 1].text;
        ++i;
      } else {
        out += "\x1B(B";
      }
      continue;
    }
    out += "\x1B(B";
    out += middle;
    if (inside_run) segments[i + 1].text.insert(0, text.substr(text.size() - trail));
    previous = "(B";
  }
  marc8 = std::move(out);
}

std::string ShortCodeToDesignation(std::string_view code) {
  // The designations of the extended Cyrillic and Arabic sets name G1 here;
  // the writer designates them into G0.
  if (code == ":") return ")Q";
  if (code == ";") return ")4";
  const std::string_view designation = code.size() == 1 ? written_designation(code.front()) : std::string_view();
  return std::string(designation.empty() ? code : designation);
}

std::string ScriptCodesToDesignations(std::string_view codes, std::string_view prefix) {
  std::string out;
  while (!codes.empty()) {
    util::YieldToEvents();
    const std::size_t blank = codes.find(' ');
    const std::string_view token = codes.substr(0, blank);
    codes = blank == std::string_view::npos ? std::string_view() : codes.substr(blank + 1);
    if (token.empty()) continue;
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    if (token.size() == 1 && std::string_view("1234sgbp").find(lower(token.front())) != std::string_view::npos) {
      continue;
    }
    if (token.size() == 1 && token.front() >= '5' && token.front() <= '9') {
      out.append(prefix).append(ShortCodeToDesignation(token));
    } else if (token.size() == 2) {
      out.append(prefix).append(token);
    }
  }
  return out;
}

bool NeedsMarc8Writing(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c < 0x20 || c > 0x7E) && c != kSubfieldDelimiter;
  });
}

void TranslateFieldToMarc8(const Marc8Writing& writing, std::string_view tag, std::string& text,
                           bool& changed, bool& error, std::string& distinct) {
  writing.pending.Clear();
  const bool is_880 = tag == "880";
  std::string out;
  out.reserve(text.size() + text.size() / 4 + 8);
  std::string sequence;
  std::string piece;
  for (std::size_t start = 0; start < text.size();) {
    // Each subfield is a piece, with its delimiter and code; text in front of
    // the first delimiter is one of its own.
    std::size_t end =
        text.find(kSubfieldDelimiter, text[start] == kSubfieldDelimiter ? start + 1 : start);
    if (end == std::string::npos) end = text.size();
    const std::string_view utf8 = std::string_view(text).substr(start, end - start);
    piece.clear();
    TranslateTextToMarc8(writing, is_880, utf8, piece, changed, error, is_880 ? &distinct : nullptr,
                         is_880 ? &sequence : nullptr);
    if (is_880) AdjustEscapesOf880(piece);
    out += piece;
    start = end;
  }

  if (is_880) {
    // Subfield 6 names the script of the first character whose set has a
    // designation, and the right-to-left orientation of Hebrew and Arabic.
    const std::string designations = ScriptCodesToDesignations(sequence, "/");
    const std::size_t at = out.find("\x1F" "6");
    if (!designations.empty() && at != std::string::npos) {
      const std::size_t next = designations.find('/', 1);
      const std::string designation = designations.substr(1, next == std::string::npos ? std::string::npos : next - 1);
      const std::size_t data = at + 2;
      std::size_t data_end = out.find(kSubfieldDelimiter, data);
      if (data_end == std::string::npos) data_end = out.size();
      std::string kept = out.substr(data, std::min<std::size_t>(1, data_end - data));
      if (data_end > data + 1) {
        const std::string_view rest = std::string_view(out).substr(data + 1, data_end - data - 1);
        kept.append(rest.substr(0, rest.find('/')));
      }
      kept.append("/").append(designation);
      if (designation == "(3" || designation == "(2") kept.append("/r");
      out.replace(data, data_end - data, kept);
    }
  }
  text = std::move(out);
}

}  // namespace marc::convert
