// Character-set and record-format properties of the record object.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "charobject/char_codec.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/institution_codes.h"
#include "recordstore/recordstore_internal.h"
#include "util/marc_error.h"
#include "util/text_utils.h"

namespace marc {

namespace {

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

[[noreturn]] void invalid_property(const std::string& text) {
  throw MarcError(kErrInvalidPropertyValue, kRecordErrorSource, text);
}

// How an octet bears on the guess of a record's 8-bit set.
enum class OctetClass { kNeutral, kIllegal, kEscape, kB, kC, kVariant };

constexpr OctetClass classify(unsigned char o) {
  if (o <= 0x1A || o == 0x1C || (o >= 0x7F && o <= 0x8F) || o == 0x91 || (o >= 0x97 && o <= 0x9F) ||
      o == 0xCE || o == 0xCF || o == 0xDE || o == 0xDF || o == 0xFC || o == 0xFD || o == 0xFF) {
    return OctetClass::kIllegal;
  }
  if (o == 0x1B) return OctetClass::kEscape;
  if (o == 0xBE) return OctetClass::kB;
  if (o >= 0xC0 && o <= 0xC6) return OctetClass::kC;
  if (o == 0x90 || (o >= 0x92 && o <= 0x96) || o == 0xA0 || o == 0xAF || o == 0xBB || o == 0xBF ||
      (o >= 0xC7 && o <= 0xCD) || (o >= 0xD0 && o <= 0xDD)) {
    return OctetClass::kVariant;
  }
  return OctetClass::kNeutral;
}

// No octet of ASCII tells of one 8-bit set rather than another: a text of
// ASCII alone is guessed to be MARC-8.
constexpr bool ascii_tells_of_no_set() {
  for (unsigned o = 0; o < 0x80; ++o) {
    const OctetClass c = classify(static_cast<unsigned char>(o));
    if (c == OctetClass::kB || c == OctetClass::kC || c == OctetClass::kVariant) return false;
  }
  return true;
}
static_assert(ascii_tells_of_no_set());

// The octets that can bear on the guess lie below 0x1D or above 0x7E: the
// others (graphic ASCII and the three separators) are neutral.
constexpr unsigned char kLastLowTelling = 0x1C;
constexpr unsigned char kFirstHighTelling = 0x7F;

// A set of octets, one bit each.
using OctetSet = std::array<std::uint64_t, 4>;

void note(OctetSet& set, unsigned char o) { set[o >> 6] |= std::uint64_t{1} << (o & 63); }

// Notes in `present` every octet of `text` that can bear on the guess (and
// maybe some that cannot). Sixteen octets are looked at a time: most are
// graphic ASCII.
void note_telling_octets(std::string_view text, OctetSet& present) {
  const char* p = text.data();
  const char* const end = p + text.size();
#if defined(__SSE2__)
  // Adding 0x63 takes the neutral octets, 0x1D to 0x7E, to -128 to -31 as
  // signed octets, and every other one above -31.
  const __m128i move = _mm_set1_epi8(0x63);
  const __m128i last_neutral = _mm_set1_epi8(-31);
  const auto telling_at = [&](const char* at) {
    const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_cmpgt_epi8(_mm_add_epi8(octets, move), last_neutral);
  };
  const auto note_block = [&](const char* at, __m128i telling_octets) {
    for (auto telling = static_cast<unsigned>(_mm_movemask_epi8(telling_octets)); telling != 0;
         telling &= telling - 1) {
      note(present, static_cast<unsigned char>(at[std::countr_zero(telling)]));
    }
  };
  // Sixty-four octets are passed over at once where none of them tells.
  for (; end - p >= 64; p += 64) {
    const __m128i t0 = telling_at(p);
    const __m128i t1 = telling_at(p + 16);
    const __m128i t2 = telling_at(p + 32);
    const __m128i t3 = telling_at(p + 48);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(t0, t1), _mm_or_si128(t2, t3))) == 0) continue;
    note_block(p, t0);
    note_block(p + 16, t1);
    note_block(p + 32, t2);
    note_block(p + 48, t3);
  }
  for (; end - p >= 16; p += 16) note_block(p, telling_at(p));
#endif
  for (; p < end; ++p) note(present, static_cast<unsigned char>(*p));
  // The neutral octets, 0x1D to 0x7E, are taken out.
  present[0] &= (std::uint64_t{1} << (kLastLowTelling + 1)) - 1;
  present[1] &= std::uint64_t{1} << (kFirstHighTelling - 64);
}

// The octets of `record` past its leader that can bear on the guess of
// its set (note_telling_octets); none for a text no longer than a leader.
OctetSet octets_after_leader(std::string_view record) {
  OctetSet present{};
  if (record.size() > recordstore::kLeaderLength) {
    note_telling_octets(record.substr(recordstore::kLeaderLength), present);
  }
  return present;
}

// The letter of the 8-bit set that the octets `present` tell of. With
// `illegal`, the octets that no set uses are named there, each after a
// blank, in ascending order.
char guess_eight_bit_set(const OctetSet& present, std::string* illegal) {
  bool escape = false;
  bool b = false;
  bool c = false;
  bool variant = false;
  // The octets present, in ascending order.
  for (std::size_t word = 0; word < present.size(); ++word) {
    for (std::uint64_t bits = present[word]; bits != 0; bits &= bits - 1) {
      const auto o = static_cast<int>(word * 64) + std::countr_zero(bits);
      switch (classify(static_cast<unsigned char>(o))) {
        case OctetClass::kIllegal:
          if (illegal != nullptr) {
            illegal->push_back(' ');
            *illegal += std::to_string(o);
          }
          break;
        case OctetClass::kEscape: escape = true; break;
        case OctetClass::kB: b = true; break;
        case OctetClass::kC: c = true; break;
        case OctetClass::kVariant: variant = true; break;
        case OctetClass::kNeutral: break;
      }
    }
  }
  if (c) return escape ? 'O' : variant ? 'V' : 'Y';
  if (b) return variant ? 'V' : escape ? 'O' : 'X';
  if (variant) return escape ? 'X' : 'V';
  return 'M';
}

}  // namespace

std::string Utf8MarcRecordClass::CharacterSetIn() const {
  return state_.charset.input_letter.empty() ? state_.charset.character_set_in
                                             : state_.charset.input_letter;
}

void Utf8MarcRecordClass::SetCharacterSetIn(std::string_view vNewValue) {
  const char c = vNewValue.empty() ? '\0' : vNewValue.front();
  if (c == '\0' || std::string_view("VOMUL").find(c) == std::string_view::npos) {
    invalid_property("Invalid value for CharacterSetIn property");
  }
  state_.charset.character_set_in = std::string(1, c);
}

std::string Utf8MarcRecordClass::CharacterSetOut() const {
  return state_.charset.character_set_out;
}

void Utf8MarcRecordClass::SetCharacterSetOut(std::string_view vNewValue) {
  std::string_view value = vNewValue;
  // Writing a record recasts its dissertation notes (a 502 among its
  // fields), puts the leader's fixed entries in place and sets the field
  // cursor again. A record with no 502, deleted or not, whose leader holds
  // those entries already, is not written for the cursor alone.
  std::string held_value;
  if (HoldsARecordToWrite()) {
    const std::string_view leader = state_.leader_text;
    bool written = leader.size() != recordstore::kLeaderLength || leader.substr(10, 2) != "22" ||
                   leader.substr(20, 4) != "4500";
    for (int f = 0; !written && f < table_.field_count; ++f) {
      written = recordstore::TagIs(table_.slots[static_cast<std::size_t>(f)].tag, "502");
    }
    if (written) {
      // The output recasts the record's notes, which may rewrite a text the
      // value is read from.
      held_value.assign(vNewValue);
      value = held_value;
      MarcRecordOut();
    } else {
      SetFldPointer(field_cursor_.fld_pointer);
    }
  }
  const std::string_view trimmed = recordstore::TrimBlanks(value);
  const char c = trimmed.empty() ? '\0' : upper_ascii(trimmed.front());
  char letter = c;
  switch (c) {
    case 'V':
    case 'O':
    case 'M':
    case 'L':
      break;
    case 'Y':
      letter = 'M';
      break;
    case 'U':
      break;
    default:
      invalid_property("Invalid value for CharacterSetOut property: " + std::string(value));
  }
  // Read before the set changes: the value may be a view of the record's.
  const bool lc = letter == 'U' && value == "ULC";
  auto& charset = state_.charset;
  const bool translates = (!state_.raw_record.empty() || state_.is_new_record) &&
                          !(charset.character_set_out.size() == 1 && charset.character_set_out.front() == letter);
  if (!translates) {
    NoteCharacterSetOut(letter, lc);
    return;
  }
  const recordstore::CharacterSetState charset_before = charset;
  const std::string input_letter = charset.input_letter;
  const std::string old_letter = charset.character_set_out;
  charset.character_set_out.assign(1, letter);
  charset.utf8_output = letter == 'U';
  charset.lc_flag = lc;
  const bool translated_before = state_.marc_record_translated;
  const recordstore::FieldCursor field_cursor = field_cursor_;
  const recordstore::SubfieldCursor subfield_cursor = subfield_cursor_;
  charset.input_letter = old_letter;
  untranslated_field_.clear();
  TranslateRecordCharacterSet();
  charset.input_letter = input_letter;
  if (untranslated_field_.empty()) {
    state_.is_marc_message.clear();
    return;
  }
  // A field the new set would make longer than a field can hold: the
  // record stays wholly in its set, as it was, and says why.
  charset = charset_before;
  state_.marc_record_translated = translated_before;
  SetFldPointer(field_cursor.fld_pointer);
  field_cursor_ = field_cursor;
  subfield_cursor_ = subfield_cursor;
  state_.is_marc_message = "Record could not be translated: " + untranslated_field_;
}

void Utf8MarcRecordClass::NoteCharacterSetOut(char letter, bool lc) {
  auto& charset = state_.charset;
  if (charset.character_set_out.size() != 1 || charset.character_set_out.front() != letter) {
    charset.character_set_out.assign(1, letter);
  }
  charset.utf8_output = letter == 'U';
  charset.lc_flag = lc;
}

std::string Utf8MarcRecordClass::CharacterEncodingScheme() const {
  return state_.charset.character_encoding_scheme;
}

std::string Utf8MarcRecordClass::NormalizationScheme() const {
  return state_.normalization_scheme;
}

void Utf8MarcRecordClass::SetNormalizationScheme(std::string_view vNewValue) {
  const std::string_view trimmed = recordstore::TrimBlanks(vNewValue);
  const char s = trimmed.empty() ? '\0' : upper_ascii(trimmed.front());
  if (s != 'P' && s != 'V') invalid_property("Invalid value for NormalizationScheme property");
  state_.normalization_scheme = std::string(1, s);
  char_helper_.SetNormalizationScheme(state_.normalization_scheme);
}

std::string Utf8MarcRecordClass::MarcRecordFormat() const { return state_.record_format_letter; }

bool Utf8MarcRecordClass::MarcRecordTranslated() const { return state_.marc_record_translated; }

bool Utf8MarcRecordClass::IsAuthority() const { return state_.is_authority; }

std::string Utf8MarcRecordClass::CharacterizeCharacterSet(std::string_view sMarcRecord) const {
  const std::string_view text = sMarcRecord.empty() ? std::string_view(state_.raw_record) : sMarcRecord;
  const bool utf8 = sMarcRecord.empty() ? state_.charset.character_encoding_scheme == "a"
                                        : sMarcRecord.size() >= 10 && sMarcRecord[9] == 'a';
  if (utf8) return "U";
  std::string illegal;
  std::string letter(1, guess_eight_bit_set(octets_after_leader(text), &illegal));
  if (!illegal.empty()) letter += " Illegal character(s):" + illegal;
  return letter;
}

namespace recordstore {

char InputLetterFromOctets(std::string_view record) {
  // An 8-bit set puts its octets above ASCII together otherwise than UTF-8
  // does: a MARC-8 mark stands before a base letter of ASCII, which no lead
  // octet of UTF-8 takes, so the walk of such a record ends there, and the
  // guess looks at its octets again.
  const std::string_view after_leader =
      record.size() > kLeaderLength ? record.substr(kLeaderLength) : std::string_view();
  switch (charobject::utf8_form(after_leader)) {
    case charobject::Utf8Form::kWellFormed: return 'U';
    case charobject::Utf8Form::kAscii: return 'M';  // ascii_tells_of_no_set
    case charobject::Utf8Form::kIllFormed: break;
  }
  const char guess = guess_eight_bit_set(octets_after_leader(record), nullptr);
  return guess == 'X' ? 'V' : guess == 'Y' ? 'M' : guess;
}

}  // namespace recordstore

std::string Utf8MarcRecordClass::SetFormatCode(std::string_view sMarcLeader) const {
  return std::string(1, FormatCodeLetter(sMarcLeader));
}

char Utf8MarcRecordClass::FormatCodeLetter(std::string_view sMarcLeader) const {
  const std::string_view judged = sMarcLeader.empty() ? std::string_view(state_.leader_text) : sMarcLeader;
  char type = '\0';
  if (sMarcLeader.empty() || judged.size() >= recordstore::kLeaderLength) {
    if (judged.size() > 6) type = judged[6];
  } else if (!judged.empty()) {
    type = judged.front();
  }
  switch (type) {
    case 'a': return SerialBibliographicRecord(judged) ? 'S' : 'B';
    case 't': return 'B';
    case 'c': case 'd': case 'i': case 'j': return 'M';
    case 'e': case 'f': return 'P';
    case 'g': case 'k': case 'o': case 'r': return 'F';
    case 'm': return 'D';
    case 'b': case 'p': return 'U';
    case 'u': case 'v': case 'x': case 'y': return 'H';
    case 'z': return 'A';
    case 'q': return 'Q';
    case 'w': return 'W';
    default: return '?';
  }
}

bool Utf8MarcRecordClass::SerialBibliographicRecord(std::string_view sLeader) const {
  std::string_view judged;
  if (sLeader.empty()) {
    if (state_.leader_text.empty()) return false;
    judged = std::string_view(state_.leader_text).substr(std::min<std::size_t>(6, state_.leader_text.size()), 2);
  } else if (sLeader.size() == 2) {
    judged = sLeader;
  } else if (sLeader.size() < 7) {
    return false;
  } else {
    judged = sLeader.substr(6, 2);
  }
  if (judged.empty() || judged.front() != 'a') return false;
  return judged.size() < 2 || std::string_view("bis").find(judged[1]) != std::string_view::npos;
}

bool Utf8MarcRecordClass::NationalAuthorityRecord(std::string& sReturnedAuthorityStandardNumber) {
  sReturnedAuthorityStandardNumber.clear();
  if (state_.record_format_letter != "A") return false;
  const int pointer = field_cursor_.fld_pointer;
  bool found = false;
  if (FldFindFirst("010", "")) {
    sReturnedAuthorityStandardNumber = "010: " + FldText();
    found = true;
  }
  if (!found) {
    FldMoveTop();
    while (!found && FldFindNext("035", "")) {
      if (!SfdFindFirst("a", "")) continue;
      const std::string form = SfdNorm();
      // Each code, in its own comparison form, must stand as whole words:
      // "DLC" names "(DLC)n 79021164" but not "(XDLC)1"; a code such as
      // "CMalG-V" whose form is two words is looked for as both.
      std::string institutions = state_.options.national_authority_codes;
      bool named = false;
      while (!institutions.empty() && !named) {
        std::string code;
        SplitAtDelimiter(institutions, code, " ");
        named = recordstore::ContainsWords(form, NormString(code, true, "V"));
      }
      // Otherwise the number itself may be a Library of Congress one.
      if (!named) named = recordstore::StartsWithLcAuthorityPrefix(form);
      if (named) {
        sReturnedAuthorityStandardNumber = "035: " + std::string(SfdText());
        found = true;
      }
    }
  }
  if (!found && FldFindFirst("040", "")) {
    found = FldText().find("\x1F" "aDNLM") != std::string::npos;
  }
  SetFldPointer(pointer);
  return found;
}

}  // namespace marc
