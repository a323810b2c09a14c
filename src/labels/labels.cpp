// Characters to labels and back.

#include "labels/labels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/char_codec.h"
#include "charobject/named_characters.h"
#include "convert/marc8_graphic_sets.h"
#include "labels/label_table.h"
#include "util/backward_text.h"

namespace marc::labels {
namespace {

std::string label_of(const LabelEntry& entry) {
  std::string label;
  label.reserve(entry.name.size() + kLabelOpen.size() + kLabelClose.size());
  label += kLabelOpen;
  label += entry.name;
  label += kLabelClose;
  return label;
}

const LabelEntry* spacing_mark_label(char c) {
  for (const LabelEntry& entry : LabelTable()) {
    if (entry.kind != LabelKind::kLiteral) break;
    if (entry.literal == c) return &entry;
  }
  return nullptr;
}

// The label of one UTF-8 character; nullptr when it has none.
const LabelEntry* utf8_label(char32_t c) {
  if (c < 0x80) return spacing_mark_label(static_cast<char>(c));
  if (const LabelEntry* entry = FindNamedLabel(c)) return entry;
  return FindHebrewArabicLabel(c);
}

// The labels of the 8-bit octets: the spacing marks and the one MARC-8
// octet of each special character and diacritic in the set `set_letter`.
std::array<const LabelEntry*, 256> octet_labels(std::string_view set_letter) {
  std::array<const LabelEntry*, 256> labels{};
  for (const LabelEntry& entry : LabelTable()) {
    if (entry.kind == LabelKind::kLiteral) {
      labels[static_cast<unsigned char>(entry.literal)] = &entry;
    } else if (entry.kind == LabelKind::kNamed) {
      const std::string_view form = charobject::marc8_form(entry.named, set_letter);
      if (form.size() == 1) labels[static_cast<unsigned char>(form[0])] = &entry;
    }
  }
  return labels;
}

// The character of a label in the output set.
std::string character_of(const LabelEntry& entry, const LabelSetting& setting) {
  switch (entry.kind) {
    case LabelKind::kLiteral:
      return std::string(1, entry.literal);
    case LabelKind::kNamed:
      return std::string(charobject::record_output_form(entry.named, setting.utf8_output, setting.set_letter));
    case LabelKind::kBidi:
      return setting.utf8_output ? std::string(charobject::named_character(entry.named).utf8) : std::string();
    case LabelKind::kCodePoint:
      break;
  }
  return charobject::code_point_to_utf8(entry.code_point);
}

// The character of a Hebrew or Arabic label in an 8-bit set, at 0-based
// `at` of `text`, whose octets before `at` are those of the text given: the
// MARC-8 form inside escapes to its set and back, where the sets in force
// there differ from it. The labels are asked for from the end of the text
// to its start, so the piece that holds `at` is looked for from the one the
// label before it was in, backwards.
class Marc8Writer {
 public:
  explicit Marc8Writer(std::string_view text)
      : text_(text), pieces_(convert::Marc8Pieces(text)), after_piece_(pieces_.size()) {}

  // `at` is never greater than at the call before.
  std::string CharacterAt(std::size_t at, const Marc8Form& form) {
    const convert::Marc8Piece* piece = piece_at(at);
    const bool g1 = form.designation.starts_with(")");
    const std::string in_force = piece == nullptr ? "s" : g1 ? piece->g1 : piece->g0;
    if (same_set(in_force, form.designation, g1)) return form.octets;
    std::string character = kEscape + form.designation + form.octets + kEscape;
    if (!g1) {
      character += in_force == "s" ? "(B" : in_force;
    } else {
      character += in_force == "s" ? ")!E" : in_force;
    }
    return character;
  }

 private:
  static constexpr char kEscapeOctet = '\x1B';
  inline static const std::string kEscape{kEscapeOctet};

  static bool same_set(std::string_view in_force, std::string_view designation, bool g1) {
    if (in_force == designation) return true;
    if (g1) return in_force == "s" && designation == ")!E";
    return in_force == "s" && designation == "(B";
  }

  // The last piece that begins at or before `at`; nullptr when none does.
  const convert::Marc8Piece* piece_at(std::size_t at) {
    while (after_piece_ > 0 && start_of(pieces_[after_piece_ - 1]) > at) --after_piece_;
    return after_piece_ == 0 ? nullptr : &pieces_[after_piece_ - 1];
  }

  std::size_t start_of(const convert::Marc8Piece& piece) const {
    return static_cast<std::size_t>(piece.text.data() - text_.data());
  }

  std::string_view text_;
  std::vector<convert::Marc8Piece> pieces_;
  // One past the piece the last label was in.
  std::size_t after_piece_;
};

std::string block_label(std::string_view ucs_hex, char32_t first, char32_t last) {
  if (ucs_hex.size() != 4) return "";
  char32_t code_point = 0;
  for (char c : ucs_hex) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return "";
    code_point = code_point * 16 + static_cast<char32_t>(digit);
  }
  if (code_point < first || code_point > last) return "";
  const LabelEntry* entry = FindHebrewArabicLabel(code_point);
  return entry == nullptr ? "" : label_of(*entry);
}

}  // namespace

std::string CharactersToLabels(std::string_view text, const LabelSetting& setting) {
  std::string labelled;
  labelled.reserve(text.size());
  if (setting.utf8_output) {
    // Each character's label depends on its own octets alone, and a label is
    // never read again: one pass from the start gives what a walk from the
    // end would.
    for (std::size_t pos = 0; pos < text.size();) {
      const charobject::Utf8Character c = charobject::read_utf8(text, pos);
      const std::size_t length = c.length == 0 ? 1 : c.length;
      const LabelEntry* entry = c.length != 0 ? utf8_label(c.code_point) : nullptr;
      if (entry != nullptr) {
        labelled += label_of(*entry);
      } else {
        labelled.append(text, pos, length);
      }
      pos += length;
    }
    return labelled;
  }
  // Only octets read in the Latin sets are the characters of the table: the
  // octets of an escape sequence and of a run in another script stay.
  const std::array<const LabelEntry*, 256> labels = octet_labels(setting.set_letter);
  for (const convert::Marc8Piece& piece : convert::Marc8Pieces(text)) {
    for (const char c : piece.text) {
      const auto octet = static_cast<unsigned char>(c);
      const bool latin = octet < 0x80 ? piece.basic_latin : piece.extended_latin;
      if (const LabelEntry* entry = latin ? labels[octet] : nullptr) {
        labelled += label_of(*entry);
      } else {
        labelled += c;
      }
    }
    labelled += piece.escape;
  }
  return labelled;
}

std::string LabelsToCharacters(std::string_view text, const LabelSetting& setting) {
  if (text.size() < kLabelOpen.size() + kLabelClose.size()) return std::string(text);
  // The octets before a label are those of `text` when it is replaced. The
  // text is cut into its MARC-8 pieces when a label first needs them.
  const bool marc8_forms = !setting.utf8_output && setting.marc8_form;
  std::optional<Marc8Writer> marc8;
  // The working text is text[0, pos] followed by `rest`: labels are
  // replaced at pos and to its right only.
  util::BackwardText rest(text.size());
  // Where each "->" of `rest` begins, counted from the end of the text,
  // which no replacement moves; the one nearest the front last. The last is
  // the first "->" after pos, the only one a label at pos can end with.
  std::vector<std::size_t> closes;
  const auto prepend = [&rest, &closes](std::string_view octets) {
    for (auto octet = octets.rbegin(); octet != octets.rend(); ++octet) {
      if (*octet == '-' && !rest.empty() && rest[0] == '>') closes.push_back(rest.size() + 1);
      rest.Prepend(*octet);
    }
  };
  prepend(text.substr(text.size() - 1));
  for (std::size_t pos = text.size() - 1; pos-- > 0;) {
    const std::string_view octet = text.substr(pos, 1);
    // An empty character at the very end can leave nothing behind pos.
    if (octet[0] != '<' || rest.empty() || rest[0] != '-' || closes.empty()) {
      prepend(octet);
      continue;
    }
    // Where "->" begins, and the end of the label, counted from pos.
    const std::size_t close = 1 + rest.size() - closes.back();
    const std::size_t end = close + kLabelClose.size();
    const LabelEntry* entry =
        end <= kLongestLabel && close >= kLabelOpen.size() ? FindLabelByName(rest.Slice(1, close - 2)) : nullptr;
    if (entry == nullptr) {
      prepend(octet);
      continue;
    }
    const bool in_marc8_form = marc8_forms && entry->kind == LabelKind::kCodePoint;
    if (in_marc8_form && !marc8) marc8.emplace(text);
    const std::string character =
        in_marc8_form ? marc8->CharacterAt(pos, setting.marc8_form(charobject::code_point_to_utf8(entry->code_point)))
                      : character_of(*entry, setting);
    // The closing marks the label held go with it; one the character
    // makes, or an empty one makes of the text on its two sides, is found
    // as it is put in front.
    rest.DropFront(end - 1);
    while (!closes.empty() && closes.back() > rest.size()) closes.pop_back();
    prepend(character);
  }
  return rest.TakeText();
}

std::string HebrewLabel(std::string_view ucs_hex) { return block_label(ucs_hex, 0x0590, 0x05FF); }

std::string ArabicLabel(std::string_view ucs_hex) { return block_label(ucs_hex, 0x0600, 0x06FF); }

}  // namespace marc::labels
