// Between MARC-8 ("M") and its 8-bit variants "O" and "V": the single-octet
// tables of the six directions and the field pass that applies them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "convert/convert_internal.h"
#include "convert/held_fields.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"

namespace marc {

namespace convert {

namespace {

using recordstore::kEscape;
using recordstore::kSubfieldDelimiter;

constexpr std::string_view kDirections[] = {"M2O", "M2V", "O2M", "O2V", "V2M", "V2O"};

enum : std::uint8_t {
  kM2O = 1 << 0,
  kM2V = 1 << 1,
  kO2M = 1 << 2,
  kO2V = 1 << 3,
  kV2M = 1 << 4,
  kV2O = 1 << 5,
};

struct VariantRow {
  std::uint8_t directions;
  unsigned char octet;
  std::string_view replacement;  // one octet, an escape run of five ("\x1B" "p2" "\x1B" "s"), or a reference
};

// The octets in which the three sets differ. "V" writes the Greek symbols,
// superscripts and subscripts as single octets where "M" and "O" use escape
// runs, and moves the signs that MARC-8 keeps at C0 and C2-C6. It has no
// place of its own for the sharp s and the euro sign, and reads their MARC-8
// octets as superscript seven and eight: they go to "V" as their numeric
// references, as they do from UTF-8.
constexpr VariantRow kVariantRows[] = {
    {kM2O, 0xC1, "\xBE"},  // script small l
    {kO2M, 0xBE, "\xC1"},
    {kM2V | kO2V, 0xC0, "\x90"},  // degree sign
    {kM2V, 0xC1, "\xA0"},         // script small l
    {kO2V, 0xBE, "\xA0"},
    {kM2V | kO2V, 0xC2, "\x92"},  // sound recording copyright
    {kM2V | kO2V, 0xC3, "\x93"},  // copyright sign
    {kM2V | kO2V, 0xC4, "\x94"},  // sharp
    {kM2V | kO2V, 0xC5, "\x95"},  // inverted question mark
    {kM2V | kO2V, 0xC6, "\x96"},  // inverted exclamation mark
    {kM2V | kO2V, 0xC7, "&#x00df;"},  // sharp s
    {kM2V | kO2V, 0xC8, "&#x20ac;"},  // euro sign
    {kV2M | kV2O, 0x90, "\xC0"},
    {kV2M | kV2O, 0x92, "\xC2"},
    {kV2M | kV2O, 0x93, "\xC3"},
    {kV2M | kV2O, 0x94, "\xC4"},
    {kV2M | kV2O, 0x95, "\xC5"},
    {kV2M | kV2O, 0x96, "\xC6"},
    {kV2M, 0xA0, "\xC1"},
    {kV2O, 0xA0, "\xBE"},
    {kV2M | kV2O, 0xAF, "\x1Bga\x1Bs"},  // alpha, beta, gamma
    {kV2M | kV2O, 0xBE, "\x1Bgb\x1Bs"},
    {kV2M | kV2O, 0xBF, "\x1Bgc\x1Bs"},
    {kV2M | kV2O, 0xC0, "\x1Bp0\x1Bs"},  // superscripts
    {kV2M | kV2O, 0xC1, "\x1Bp1\x1Bs"},
    {kV2M | kV2O, 0xC2, "\x1Bp2\x1Bs"},
    {kV2M | kV2O, 0xC3, "\x1Bp3\x1Bs"},
    {kV2M | kV2O, 0xC4, "\x1Bp4\x1Bs"},
    {kV2M | kV2O, 0xC5, "\x1Bp5\x1Bs"},
    {kV2M | kV2O, 0xC6, "\x1Bp6\x1Bs"},
    {kV2M | kV2O, 0xC7, "\x1Bp7\x1Bs"},
    {kV2M | kV2O, 0xC8, "\x1Bp8\x1Bs"},
    {kV2M | kV2O, 0xC9, "\x1Bp9\x1Bs"},
    {kV2M | kV2O, 0xCA, "\x1Bp+\x1Bs"},
    {kV2M | kV2O, 0xCB, "\x1Bp-\x1Bs"},
    {kV2M | kV2O, 0xCC, "\x1Bp(\x1Bs"},
    {kV2M | kV2O, 0xCD, "\x1Bp)\x1Bs"},
    {kV2M | kV2O, 0xD0, "\x1B" "b0\x1Bs"},  // subscripts
    {kV2M | kV2O, 0xD1, "\x1B" "b1\x1Bs"},
    {kV2M | kV2O, 0xD2, "\x1B" "b2\x1Bs"},
    {kV2M | kV2O, 0xD3, "\x1B" "b3\x1Bs"},
    {kV2M | kV2O, 0xD4, "\x1B" "b4\x1Bs"},
    {kV2M | kV2O, 0xD5, "\x1B" "b5\x1Bs"},
    {kV2M | kV2O, 0xD6, "\x1B" "b6\x1Bs"},
    {kV2M | kV2O, 0xD7, "\x1B" "b7\x1Bs"},
    {kV2M | kV2O, 0xD8, "\x1B" "b8\x1Bs"},
    {kV2M | kV2O, 0xD9, "\x1B" "b9\x1Bs"},
    {kV2M | kV2O, 0xDA, "\x1B" "b+\x1Bs"},
    {kV2M | kV2O, 0xDB, "\x1B" "b-\x1Bs"},
    {kV2M | kV2O, 0xDC, "\x1B" "b(\x1Bs"},
    {kV2M | kV2O, 0xDD, "\x1B" "b)\x1Bs"},
};

constexpr std::size_t rows_of(std::uint8_t direction) {
  std::size_t rows = 0;
  for (const VariantRow& row : kVariantRows) rows += (row.directions & direction) != 0 ? 1 : 0;
  return rows;
}
static_assert(rows_of(kM2O) == 1 && rows_of(kO2M) == 1);
static_assert(rows_of(kM2V) == 9 && rows_of(kO2V) == 9);
static_assert(rows_of(kV2M) == 38 && rows_of(kV2O) == 38);

// The characters of "0123456789+-()" become the octets at the same place
// from `first`; "a", "b", "c" of the Greek symbols become alpha, beta, gamma.
constexpr std::string_view kFoldDigits = "0123456789+-()";

void fold_run(std::string_view code, std::string_view run, std::string& out) {
  for (const char c : run) {
    if (code == "g") {
      if (c == 'a') out.push_back('\xAF');
      if (c == 'b') out.push_back('\xBE');
      if (c == 'c') out.push_back('\xBF');
      continue;
    }
    const std::size_t at = kFoldDigits.find(c);
    if (at == std::string_view::npos) continue;
    const int first = code == "p" ? 0xC0 : 0xD0;
    out.push_back(static_cast<char>(first + static_cast<int>(at)));
  }
}

bool opens_fold_run(std::string_view g0) { return g0 == "g" || g0 == "b" || g0 == "p"; }

bool is_known_direction(std::string_view mode) {
  for (const std::string_view name : kDirections) {
    if (name == mode) return true;
  }
  return false;
}

// Replaces the octets from 0x80 that have an active entry. An escape run put
// in while G0 holds another set of MARC-8 ends by designating that set
// again, not by going back to Basic Latin; a numeric reference put in there
// is written in Basic Latin between two such escapes.
bool table_pass(const TranslationState& state, std::string_view text, std::string_view g0,
                std::string& out) {
  bool changed = false;
  for (const char c : text) {
    const TranslationTableEntry& entry = state.entries[static_cast<unsigned char>(c)];
    if (c == '\0' || !entry.active) {
      out.push_back(c);
      continue;
    }
    changed = true;
    const std::string_view replacement = entry.replacement;
    const bool other_g0 = g0 != "s" && SelectorFor(g0).table != Marc8Table::kNone;
    if (other_g0 && replacement.size() > 2 && replacement.substr(replacement.size() - 2) == "\x1Bs") {
      out.append(replacement.substr(0, replacement.size() - 1));
      out.append(g0);
    } else if (other_g0 && replacement.front() == '&') {
      out.append("\x1B(B").append(replacement).append(1, kEscape).append(g0);
    } else {
      out.append(replacement);
    }
  }
  return changed;
}

}  // namespace

void SetUpVariantTable(TranslationState& state, int direction) {
  if (direction < 0 || direction > 5) return;
  const std::string_view name = kDirections[direction];
  if (state.mode == name) return;
  state.mode = std::string(name);
  state.count = 255;
  state.entries = {};
  const auto bit = static_cast<std::uint8_t>(1u << direction);
  for (const VariantRow& row : kVariantRows) {
    if ((row.directions & bit) == 0) continue;
    state.entries[row.octet].active = true;
    state.entries[row.octet].replacement = std::string(row.replacement);
  }
}

bool TranslateVariantText(const TranslationState& state, bool fold_runs, std::string& text) {
  if (!is_known_direction(state.mode)) return false;
  std::string out;
  out.reserve(text.size() + 8);
  bool changed = false;
  ForEachPiece(text, [&](std::string_view piece, const Marc8Codes& current, std::string_view escape,
                         const Marc8Codes& next) {
    if (fold_runs && opens_fold_run(current.g0)) {
      // A run ends with its subfield; the rest is in the default sets.
      const std::size_t delimiter = piece.find(kSubfieldDelimiter);
      fold_run(current.g0, piece.substr(0, delimiter), out);
      changed = true;
      if (delimiter != std::string_view::npos) {
        changed |= table_pass(state, piece.substr(delimiter), "s", out);
      }
    } else if (IsLatinG1(current.g1)) {
      changed |= table_pass(state, piece, current.g0, out);
    } else {
      // Octets of another script stay as they are.
      out.append(piece);
    }
    if (!escape.empty()) {
      // Folding drops the escapes that open the runs it folds and those that
      // end them; an escape that ends another script's run stays.
      const bool opens_run = opens_fold_run(next.g0) && next.g0 != current.g0;
      const bool back_to_latin = next.g0 == "s" && (current.g0 == "s" || opens_fold_run(current.g0)) &&
                                 (escape == "\x1Bs" || escape == "\x1B(B");
      if (!(fold_runs && (opens_run || back_to_latin))) out.append(escape);
    }
  });
  if (changed) text = std::move(out);
  return changed;
}

}  // namespace convert

void Utf8MarcRecordClass::SetUpTranslation(int Translation) {
  convert::SetUpVariantTable(translation_, Translation);
}

void Utf8MarcRecordClass::TranslateRecordM2O() {
  SetUpTranslation(0);
  TranslateRecordFields();
}

void Utf8MarcRecordClass::TranslateRecordM2V() {
  SetUpTranslation(1);
  TranslateRecordFields();
}

void Utf8MarcRecordClass::TranslateRecordO2M() {
  SetUpTranslation(2);
  TranslateRecordFields();
}

void Utf8MarcRecordClass::TranslateRecordO2V() {
  SetUpTranslation(3);
  TranslateRecordFields();
}

// A record begun with NewRecord and never read stays as it is.
void Utf8MarcRecordClass::TranslateRecordV2M() {
  if (state_.raw_record.empty()) return;
  SetUpTranslation(4);
  TranslateRecordFields();
}

void Utf8MarcRecordClass::TranslateRecordV2O() {
  SetUpTranslation(5);
  TranslateRecordFields();
}

void Utf8MarcRecordClass::TranslateRecordFields() {
  RewriteHeldFields([&](const recordstore::FieldSlot& slot, convert::TranslatedField& field) {
    if (slot.is_control) return false;
    field.text = FldText();
    bool changed = false;
    if (slot.tag == "880" && field.text.find(recordstore::kEscape) != std::string::npos) {
      Translate880Pieces(field.text, changed);
    } else {
      TranslateStringByMode(field.text, changed);
    }
    if (!changed) return false;
    field.tag = FldTag();
    field.indicators = FldInd();
    return true;
  });
}

void Utf8MarcRecordClass::TranslateStringByMode(std::string& text, bool& changed) {
  if (translation_.mode == "L2M") {
    std::string converted = MsoftAscii2Marc(text);
    if (converted != text) {
      text = std::move(converted);
      changed = true;
    }
    return;
  }
  const bool fold = translation_.mode == "M2V" || translation_.mode == "O2V";
  if (convert::TranslateVariantText(translation_, fold, text)) changed = true;
}

// An 880 field keeps the escape runs of its Greek symbols, superscripts and
// subscripts. Code page 1252 is converted in the pieces of the Latin sets
// only (in front of the first escape and after ESC p, s, g, b); the runs of
// other scripts stay as they are.
void Utf8MarcRecordClass::Translate880Pieces(std::string& text, bool& changed) {
  if (translation_.mode != "L2M") {
    if (convert::TranslateVariantText(translation_, false, text)) changed = true;
    return;
  }
  std::string out;
  std::size_t start = 0;
  bool latin = true;
  while (start <= text.size()) {
    const std::size_t escape = text.find(recordstore::kEscape, start);
    const std::size_t end = escape == std::string::npos ? text.size() : escape;
    const std::string piece = text.substr(start, end - start);
    out += latin ? MsoftAscii2Marc(piece) : piece;
    if (escape == std::string::npos) break;
    // The one octet after the escape decides; "(", ")" and "$" count by
    // themselves, so a designation's final stays with the next piece.
    const std::size_t code_end = std::min(text.size(), escape + 2);
    out += text.substr(escape, code_end - escape);
    const char code = code_end > escape + 1 ? text[escape + 1] : '\0';
    latin = code == 'p' || code == 's' || code == 'g' || code == 'b';
    start = code_end;
  }
  if (out != text) {
    text = std::move(out);
    changed = true;
  }
}

void Utf8MarcRecordClass::Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged) {
  TranslateStringByMode(sPiece, bChanged);
}

}  // namespace marc
