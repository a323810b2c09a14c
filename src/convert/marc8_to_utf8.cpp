// MARC-8 and its 8-bit variants to UTF-8: one character, one piece between
// escape sequences, one field, and the Latin-only converter of whole
// strings.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "charobject/char_codec.h"
#include "convert/convert_internal.h"
#include "recordstore/record_types.h"

namespace marc::convert {

namespace {

using recordstore::kEscape;
using recordstore::kSubfieldDelimiter;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The most hexadecimal digits a number is read from.
constexpr std::size_t kMostReferenceDigits = 8;

std::optional<std::uint32_t> hex_number(std::string_view digits) {
  if (digits.empty() || digits.size() > kMostReferenceDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int d = hex_value(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return value;
}

// A reference may stand for any character a field can hold: not NUL, not a
// MARC structural character, not a lone surrogate, nothing past U+10FFFF.
bool may_hold(std::uint32_t cp) {
  return cp != 0 && (cp < 0x1D || cp > 0x1F) && (cp < 0xD800 || cp > 0xDFFF) && cp <= 0x10FFFF;
}

// The character of the digits of a reference "&#x" digits ";": one to six
// digits are a code point; eight are a UTF-16 surrogate pair, the form older
// files hold for characters beyond U+FFFF.
std::optional<char32_t> reference_code_point(std::string_view digits) {
  const auto value = hex_number(digits);
  if (!value) return std::nullopt;
  std::uint32_t cp = *value;
  if (digits.size() == 8) {
    const std::uint32_t high = cp >> 16;
    const std::uint32_t low = cp & 0xFFFF;
    if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF) return std::nullopt;
    cp = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  } else if (digits.size() > 6) {
    return std::nullopt;
  }
  if (!may_hold(cp)) return std::nullopt;
  return static_cast<char32_t>(cp);
}

// One character under a selector: the shift between G0 and G1 octets first
// (only when it gives an octet; the character is then that one octet), then
// the table. `looked_up` receives the character as looked up.
Utf8Octets translate_unit(const Selector& selector, bool variant_v, std::string_view unit,
                          char& shifted, std::string_view& looked_up) {
  looked_up = unit;
  if (selector.table == Marc8Table::kNone || unit.empty()) return {};
  if (selector.table == Marc8Table::kEacc) {
    if (unit == " ") {
      Utf8Octets blank;
      blank.size = 1;
      blank.octets[0] = ' ';
      return blank;
    }
    if (unit.size() != 3) return {};
    const auto octet = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(unit[i])); };
    return LookupEacc(octet(0) << 16 | octet(1) << 8 | octet(2));
  }
  const int moved = static_cast<unsigned char>(unit.front()) + selector.shift;
  if (selector.shift != 0 && moved >= 0 && moved <= 0xFF) {
    shifted = static_cast<char>(moved);
    looked_up = std::string_view(&shifted, 1);
  } else if (unit.size() != 1) {
    return {};
  }
  return LookupOctet(selector.table, variant_v, static_cast<unsigned char>(looked_up.front()));
}

bool is_latin_mark_octet(unsigned char octet) {
  return octet >= 0x80 && LookupOctet(Marc8Table::kLatin, false, octet).combining_class != 0;
}

// One octet of the Latin-only converter, from 0x80 to 0xDF.
std::string_view latin_string_octet(unsigned char octet, bool variant_v) {
  // Of the controls, only the non-sort marks; no joiners, and none of the
  // variant's own octets below 0xC0 (alpha, gamma, script l as A0).
  if (octet < 0xA0) {
    if (octet != 0x88 && octet != 0x89) return {};
  } else if (octet == 0xA0 || octet == 0xAF || octet == 0xBF) {
    return {};
  }
  // 0xC0 to 0xC8 are signs of Extended Latin, or superscripts under "V" only.
  const bool variant = variant_v && octet >= 0xC0 && octet <= 0xC8;
  return LookupOctet(Marc8Table::kLatin, variant, octet).view();
}

}  // namespace

bool TranslateOneCharacter(std::string_view set_letter, std::string_view set_code,
                           std::string_view character, std::string& utf8, bool& changed) {
  utf8.clear();
  changed = false;
  char shifted = 0;
  std::string_view looked_up;
  const Utf8Octets result =
      translate_unit(SelectorFor(set_code), set_letter == "V", character, shifted, looked_up);
  if (result.empty()) return false;
  utf8.assign(result.view());
  changed = result.view() != looked_up;
  return true;
}

namespace {

// Where the run from `from` of octets `kPlain` marks ends; with
// `delimiters` the subfield delimiter belongs to the runs too.
template <bool delimiters>
std::size_t run_end(std::string_view text, std::size_t from) {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int o = 0x20; o <= 0x7E; ++o) plain[static_cast<std::size_t>(o)] = o != '&';
    if (delimiters) plain[static_cast<unsigned char>(kSubfieldDelimiter)] = true;
    return plain;
  }();
  const std::size_t n = text.size();
  std::size_t p = std::min(from, n);
#if defined(__SSE2__)
  const auto others = [&text](std::size_t at) {
    __m128i other = OctetsThatAreNotPlain(text.data() + at);
    if (delimiters) {
      const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      other = _mm_andnot_si128(_mm_cmpeq_epi8(octets, _mm_set1_epi8(kSubfieldDelimiter)), other);
    }
    return static_cast<unsigned>(_mm_movemask_epi8(other));
  };
  for (; n - p >= 16; p += 16) {
    const unsigned found = others(p);
    if (found != 0) return p + static_cast<std::size_t>(std::countr_zero(found));
  }
  if (p < n && n >= 16) {
    // The last sixteen octets, of which those before `p` were looked at.
    const std::size_t window = n - 16;
    const unsigned found = others(window) >> (p - window);
    return found != 0 ? p + static_cast<std::size_t>(std::countr_zero(found)) : n;
  }
#endif
  while (p < n && kPlain[static_cast<unsigned char>(text[p])]) ++p;
  return p;
}

}  // namespace

std::size_t PlainRunEnd(std::string_view text, std::size_t from) { return run_end<false>(text, from); }

std::size_t PlainOrDelimiterRunEnd(std::string_view text, std::size_t from) {
  return run_end<true>(text, from);
}

std::optional<PieceReference> ReadPieceReference(std::string_view piece, std::size_t at) {
  if (piece.substr(at, 3) != "&#x") return std::nullopt;
  // A reference holds eight digits at most: its ";" is looked for no
  // further, not to the end of the piece.
  const std::string_view window = piece.substr(at + 3, kMostReferenceDigits + 1);
  const std::size_t semicolon = window.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::optional<char32_t> cp = reference_code_point(window.substr(0, semicolon));
  if (!cp) return std::nullopt;
  return PieceReference{*cp, 3 + semicolon + 1};
}

std::size_t ThreeOctetStepLength(std::string_view piece, std::size_t at) {
  // The steps TranslatePieceTo takes in such a piece, in its order.
  if (piece[at] == '&') {
    if (const std::optional<PieceReference> reference = ReadPieceReference(piece, at)) return reference->length;
  }
  if (piece[at] == kSubfieldDelimiter) {
    return at + 1 < piece.size() && piece[at + 1] >= 0x20 && piece[at + 1] <= 0x7E ? 2 : 1;
  }
  return std::min<std::size_t>(3, piece.size() - at);
}

PieceSets PieceSetsFor(std::string_view g0, std::string_view g1, std::string_view set_letter) {
  PieceSets sets;
  sets.three_octets = ReadsThreeOctets(g0);
  sets.selector0 = SelectorFor(g0);
  sets.selector1 = SelectorFor(g1);
  sets.variant_v = set_letter == "V";
  // The subfield delimiter is a control character, not part of any graphic
  // set: where G0 does not read it as itself, it stays itself all the same,
  // with its code, which is Basic Latin in every set.
  sets.g0_keeps_delimiter =
      !sets.three_octets && sets.selector0.table == Marc8Table::kLatin && sets.selector0.shift == 0;
  sets.table0 = OctetTable(sets.selector0.table, sets.variant_v);
  sets.table1 = OctetTable(sets.selector1.table, sets.variant_v);
  const Utf8Octets& delimiter_read = sets.table0[static_cast<unsigned char>(kSubfieldDelimiter)];
  sets.delimiter_as_itself = sets.g0_keeps_delimiter && delimiter_read.combining_class == 0 &&
                             delimiter_read.view() == std::string_view(&kSubfieldDelimiter, 1);
  sets.runs_take_delimiters = sets.delimiter_as_itself;
  return sets;
}

const PieceSets& RememberedPieceSetsFor(const Marc8Codes& codes, std::string_view set_letter) {
  // The codes a file's fields designate are few: the sets of the last four
  // met are kept, the oldest given up for a fifth. A code of at most four
  // octets is read as one number, with its length and a bit no place left
  // empty has.
  const auto number_of = [](std::string_view code) {
    std::uint64_t number = 0;
    for (const char octet : code) number = number << 8 | static_cast<unsigned char>(octet);
    return number << 4 | 8 | code.size();
  };
  struct Remembered {
    std::uint64_t g0 = 0;  // 0: nothing kept here yet
    std::uint64_t g1 = 0;
    PieceSets sets;
  };
  thread_local std::array<Remembered, 4> remembered;
  thread_local std::size_t oldest = 0;
  const std::uint64_t g0 = number_of(codes.g0) << 1 | (set_letter == "V" ? 1 : 0);
  const std::uint64_t g1 = number_of(codes.g1);
  for (const Remembered& entry : remembered) {
    if (entry.g0 == g0 && entry.g1 == g1) return entry.sets;
  }
  Remembered& entry = remembered[oldest];
  oldest = (oldest + 1) % remembered.size();
  entry.sets = PieceSetsFor(codes.g0, codes.g1, set_letter);
  entry.g0 = g0;
  entry.g1 = g1;
  return entry.sets;
}

void TranslatePieceTo(const Marc8Reading& reading, std::string_view g0, std::string_view g1,
                      std::string_view piece, std::string& out, bool& changed, bool& error) {
  TranslatePieceTo(reading, PieceSetsFor(g0, g1, reading.set_letter), piece, out, changed, error);
}

void TranslatePieceTo(const Marc8Reading& reading, const PieceSets& sets, std::string_view piece,
                      std::string& out, bool& changed, bool& error) {
  PendingMarks& pending = reading.pending;
  pending.Clear();
  if (piece.empty()) {
    changed = false;
    return;
  }
  const bool three_octets = sets.three_octets;
  const Selector& selector0 = sets.selector0;
  const Selector& selector1 = sets.selector1;
  const bool variant_v = sets.variant_v;
  const bool g0_keeps_delimiter = sets.g0_keeps_delimiter;
  // Basic Latin in G0 reads the graphic octets as themselves: runs of them
  // go out at once.
  const bool g0_basic_latin = g0_keeps_delimiter;
  const Utf8Octets* const table0 = sets.table0;
  const Utf8Octets* const table1 = sets.table1;
  const auto is_plain = [](unsigned char o) { return o >= 0x20 && o <= 0x7E && o != '&'; };
  const bool delimiter_as_itself = sets.delimiter_as_itself;
  const bool runs_take_delimiters = sets.runs_take_delimiters && delimiter_as_itself;

  std::size_t p = 0;
  const std::size_t n = piece.size();
  while (p < n) {
    const auto octet = static_cast<unsigned char>(piece[p]);
    // A run of plain octets (and of delimiters, where the runs take them),
    // each of which goes out as itself: the marks pending go behind its
    // first octet, or in front of it when it is a delimiter, and none are
    // pending after it.
    if (g0_basic_latin && is_plain(octet)) {
      const std::size_t end = runs_take_delimiters ? PlainOrDelimiterRunEnd(piece, p + 1)
                                                   : PlainRunEnd(piece, p + 1);
      out.push_back(static_cast<char>(octet));
      pending.FlushTo(out);
      out.append(piece.substr(p + 1, end - p - 1));
      p = end;
      continue;
    }
    if (octet == static_cast<unsigned char>(kSubfieldDelimiter) && delimiter_as_itself) {
      // What the table gives it, without the look-up.
      pending.FlushTo(out);
      out.push_back(kSubfieldDelimiter);
      ++p;
      if (runs_take_delimiters) {
        const std::size_t end = PlainOrDelimiterRunEnd(piece, p);
        out.append(piece.substr(p, end - p));
        p = end;
      }
      continue;
    }
    if (octet == '&') {
      if (const std::optional<PieceReference> reference = ReadPieceReference(piece, p)) {
        out += charobject::code_point_to_utf8(reference->code_point);
        pending.FlushTo(out);
        changed = true;
        p += reference->length;
        continue;
      }
    }
    if (octet == static_cast<unsigned char>(kSubfieldDelimiter) && !g0_keeps_delimiter) {
      pending.FlushTo(out);
      out.push_back(kSubfieldDelimiter);
      ++p;
      if (p < n && piece[p] >= 0x20 && piece[p] <= 0x7E) out.push_back(piece[p++]);
      continue;
    }
    std::string_view unit;
    Utf8Octets result;
    std::string_view looked_up;
    char shifted = 0;
    if (three_octets) {
      if (n - p < 3) break;
      unit = piece.substr(p, 3);
      result = translate_unit(selector0, variant_v, unit, shifted, looked_up);
    } else {
      // One octet: G0 from the octets below 0x80, G1 from the others, each
      // moved by the selector's shift where that gives an octet.
      unit = piece.substr(p, 1);
      const bool high = octet >= 0x80;
      const Selector& selector = high ? selector1 : selector0;
      if (selector.table == Marc8Table::kEacc) {
        result = translate_unit(selector, variant_v, unit, shifted, looked_up);
      } else {
        const int moved = octet + selector.shift;
        shifted = static_cast<char>(moved >= 0 && moved <= 0xFF ? moved : octet);
        looked_up = std::string_view(&shifted, 1);
        result = (high ? table1 : table0)[static_cast<unsigned char>(shifted)];
      }
    }
    p += unit.size();
    if (result.empty()) {
      // The marks stay pending for the next character.
      error = true;
      out += charobject::untranslatable_marker(unit);
      continue;
    }
    const std::string_view text = result.view();
    if (text.size() != looked_up.size() || text.front() != looked_up.front() ||
        text.substr(1) != looked_up.substr(1)) {
      changed = true;
    }
    if (text.size() == 1 && text.front() == kSubfieldDelimiter) {
      pending.FlushTo(out);
      out.push_back(kSubfieldDelimiter);
      continue;
    }
    if (result.combining_class != 0) {
      // MARC-8 writes a combining mark before its base character, Unicode
      // after it: in every set and every field.
      const int listed = reading.classes.ClassOf(text);
      pending.Collect(text, listed >= 0 ? listed : result.combining_class);
      changed = true;
      continue;
    }
    out.append(text);
    pending.FlushTo(out);
  }
  pending.FlushTo(out);
  if (p < n) {
    // East Asian characters are three octets: one or two left over.
    out += charobject::untranslatable_marker(piece.substr(p));
    error = true;
  }
}

void DecodeNumericReferences(std::string& text) {
  const auto has_reference = [&] {
    for (std::size_t p = text.find("&#"); p != std::string::npos; p = text.find("&#", p + 1)) {
      if (p + 2 < text.size() && (text[p + 2] == 'x' || text[p + 2] == 'X')) return true;
    }
    return false;
  };
  if (text.size() < 4 || !has_reference()) return;
  // From the end to the start: a reference decoded changes the text at and
  // behind it, which the references in front of it read. A decoded
  // character is shorter than its reference (four digits at most give three
  // octets at most), so that part is kept at the end of the text itself, its
  // start `rest` never in front of the octet the walk stands on, with a
  // count of the ";" it holds: neither a decoding nor the question whether a
  // ";" follows costs the length of the rest. The last three octets begin no
  // reference with a digit.
  std::size_t rest = text.size() - 3;
  const auto count_semicolons = [](std::string_view octets) {
    return static_cast<std::size_t>(std::count(octets.begin(), octets.end(), ';'));
  };
  std::size_t semicolons = count_semicolons(std::string_view(text).substr(rest));
  // `octets` may lie in the text in front of the rest, in place already
  // while nothing was decoded: they are counted before they move.
  const auto prepend = [&](std::string_view octets) {
    semicolons += count_semicolons(octets);
    rest -= octets.size();
    if (octets.data() == text.data() + rest) return;
    std::copy_backward(octets.begin(), octets.end(), text.begin() + static_cast<std::ptrdiff_t>(rest + octets.size()));
  };
  // The character of the reference whose "&" stands in front of the rest,
  // and the octets of the rest it takes; nothing when there is none.
  const auto reference_at_front = [&](std::size_t& taken) -> std::optional<std::string> {
    const std::string_view behind_ampersand = std::string_view(text).substr(rest);
    if (behind_ampersand.size() < 2 || behind_ampersand[0] != '#' ||
        (behind_ampersand[1] != 'x' && behind_ampersand[1] != 'X')) {
      return std::nullopt;
    }
    const std::string_view after = behind_ampersand.substr(2);
    std::size_t digits = 0;
    const std::size_t semicolon = after.substr(0, 5).find(';');
    if (semicolon != std::string_view::npos) {
      digits = semicolon;
      taken = 2 + semicolon + 1;
    } else if (semicolons > 0) {
      // The ";" must come within the first five characters.
      return std::nullopt;
    } else {
      // Without a ";", the reference ends at the first character that is not
      // a digit, within the first five; the character stays.
      std::size_t end = 0;
      const std::size_t limit = std::min<std::size_t>(8, after.size());
      while (end < limit && hex_value(after[end]) >= 0) ++end;
      if (end == limit || end > 4) return std::nullopt;
      digits = end;
      taken = 2 + end;
    }
    const auto value = hex_number(after.substr(0, digits));
    if (!value || !may_hold(*value)) return std::nullopt;
    return charobject::code_point_to_utf8(*value);
  };
  // The octets between two "&" go in at once; where nothing was decoded
  // behind them they are in place already.
  for (std::size_t p = text.size() - 3; p > 0;) {
    const std::size_t ampersand = text.rfind('&', p - 1);
    const std::size_t from = ampersand == std::string::npos ? 0 : ampersand + 1;
    prepend(std::string_view(text).substr(from, p - from));
    if (ampersand == std::string::npos) break;
    p = ampersand;
    std::size_t taken = 0;
    if (const auto character = reference_at_front(taken)) {
      semicolons -= count_semicolons(std::string_view(text).substr(rest, taken));
      rest += taken;
      prepend(*character);
    } else {
      prepend("&");
    }
  }
  text.erase(0, rest);
}

int NonfilingIndicator(std::string_view format, std::string_view tag) {
  const auto among = [&](std::initializer_list<std::string_view> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  };
  if (format == "A") return among({"130", "430", "530"}) ? 2 : 0;
  if (format == "H") return 0;
  if (among({"130", "430", "630", "730"})) return 1;
  if (among({"222", "240", "242", "243", "245", "440", "830"})) return 2;
  return 0;
}

const MarkClasses& LatinMarkClasses() {
  static const MarkClasses kLatinMarks = [] {
    std::string class_list;
    for (const Marc8Row& row : Marc8Rows(Marc8Table::kLatin)) {
      if (row.combining_class == 0) continue;
      class_list += charobject::code_point_to_utf8(row.ucs);
      class_list += std::to_string(row.combining_class + 1000).substr(1);
    }
    return MarkClasses(class_list);
  }();
  return kLatinMarks;
}

std::string Marc8SubfieldDataToUtf8(std::string_view data, std::string_view set_letter) {
  PendingMarks pending;
  const Marc8Reading reading{set_letter, LatinMarkClasses(), pending};
  std::string indicators;
  std::string text(data);
  bool changed = false;
  bool error = false;
  TranslateFieldToUtf8(reading, "", "", indicators, text, false, "", changed, error);
  return text;
}

void TranslatePiecesToUtf8(const Marc8Reading& reading, std::string_view work, Marc8Codes current,
                           std::string& out, bool& error, std::size_t* first_piece_end) {
  std::string held;
  std::string carried;
  Marc8Codes next;
  // The sets of the default codes, and of the last other codes met: a field
  // goes back and forth between the two at its subfields.
  // Those of the default codes depend on the variant alone: made once.
  static const PieceSets kDefaultSets[] = {PieceSetsFor("s", "s", ""), PieceSetsFor("s", "s", "V")};
  const PieceSets& default_sets = kDefaultSets[reading.set_letter == "V" ? 1 : 0];
  Marc8Codes other_codes;
  const PieceSets* other_sets = &default_sets;
  std::string_view piece;
  std::string_view escape;
  CutPiece(work, piece, escape, current, next);
  for (;;) {
    carried.clear();
    if (current.g1 == "s") {
      // Marks that end a piece belong to the first character of the next
      // one, in the order they stand.
      std::size_t marks = piece.size();
      while (marks > 0 && is_latin_mark_octet(static_cast<unsigned char>(piece[marks - 1]))) --marks;
      for (const char octet : piece.substr(marks)) {
        const Utf8Octets& mark = LookupOctet(Marc8Table::kLatin, true, static_cast<unsigned char>(octet));
        const int listed = reading.classes.ClassOf(mark.view());
        if (listed >= 0) reading.pending.Collect(mark.view(), listed);
      }
      piece.remove_suffix(piece.size() - marks);
      if (!reading.pending.empty()) reading.pending.FlushTo(carried);
    }
    const std::size_t start = out.size();
    bool piece_changed = false;
    const bool default_codes = current.g0 == "s" && current.g1 == "s";
    if (!default_codes && !(current.g0 == other_codes.g0 && current.g1 == other_codes.g1)) {
      other_codes = current;
      other_sets = &RememberedPieceSetsFor(current, reading.set_letter);
    }
    TranslatePieceTo(reading, default_codes ? default_sets : *other_sets, piece, out, piece_changed,
                     error);
    if (!held.empty()) {
      if (out.size() == start || out[start] == kSubfieldDelimiter) {
        // Marks never come between a delimiter and its code: they end the
        // subfield before it.
        out.insert(start, held);
      } else {
        const std::size_t first =
            std::min(out.size(), start + Utf8Length(static_cast<unsigned char>(out[start])));
        out.insert(first, held);
      }
      held.clear();
    }
    if (first_piece_end != nullptr) {
      *first_piece_end = out.size();
      first_piece_end = nullptr;
    }
    if (work.empty()) {
      out += carried;
      break;
    }
    current = next;
    CutPiece(work, piece, escape, current, next);
    // `held` was emptied above; marks are seldom carried.
    if (!carried.empty()) held.swap(carried);
  }
}

void TranslateFieldToUtf8(const Marc8Reading& reading, std::string_view format,
                          std::string_view tag, std::string& indicators, std::string& field,
                          bool lc_pattern, std::string_view rlm, bool& changed, bool& error) {
  // A nonfiling count that ends in combining marks counts them as filing:
  // in UTF-8 they follow the first filing character. Only the count
  // changes; the octets stay in their order.
  if (const int which = NonfilingIndicator(format, tag); which != 0) {
    const std::size_t at = static_cast<std::size_t>(which - 1);
    const char indicator = at < indicators.size() ? indicators[at] : ' ';
    const int count = indicator >= '1' && indicator <= '9' ? indicator - '0' : 0;
    if (count >= 1) {
      const std::size_t head = std::min<std::size_t>(2, field.size());
      std::size_t zone = std::min<std::size_t>(static_cast<std::size_t>(count), field.size() - head);
      while (zone > 0 && static_cast<unsigned char>(field[head + zone - 1]) >= 0xE0) --zone;
      if (zone < static_cast<std::size_t>(count)) {
        indicators[at] = static_cast<char>('0' + zone);
        changed = true;
      }
    }
  }

  // The translation is written into room kept on this thread from field to
  // field: a changed field takes it, and leaves it the room it held.
  thread_local std::string kept_room;
  std::string& out = kept_room;
  out.clear();
  out.reserve(field.size() + field.size() / 4 + 8);
  TranslatePiecesToUtf8(reading, field, Marc8Codes(), out, error, nullptr);

  if (out.find("&#") != std::string::npos) DecodeNumericReferences(out);
  if (lc_pattern) out = LcPattern(tag, out, rlm);
  if (out != field) {
    field.swap(out);
    changed = true;
  }
}

std::string HexToOctets(std::string_view hex) {
  std::string digits(hex);
  if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
  std::string octets;
  for (std::size_t p = 0; p < digits.size(); p += 2) {
    octets += charobject::hex_to_octet(std::string_view(digits).substr(p, 2));
  }
  return octets;
}

std::string LatinMarc8ToUtf8(std::string_view in, std::string_view set_letter) {
  std::string out;
  const bool variant_v = set_letter == "V";
  std::string pending;
  const auto flush = [&] {
    out += pending;
    pending.clear();
  };
  std::size_t p = 0;
  while (p < in.size()) {
    const auto octet = static_cast<unsigned char>(in[p]);
    if (octet == static_cast<unsigned char>(kEscape)) {
      Marc8Codes codes;
      const std::size_t length = ReadDesignation(in.substr(p + 1), codes);
      const std::string_view sequence = in.substr(p, 1 + length);
      p += 1 + length;
      const std::size_t run_end = std::min(in.find(kEscape, p), in.size());
      if (codes.g0 == "g" || codes.g0 == "b" || codes.g0 == "p") {
        const Marc8Table table = SelectorFor(codes.g0).table;
        for (; p < run_end; ++p) {
          out.append(LookupOctet(table, false, static_cast<unsigned char>(in[p])).view());
          flush();
        }
      } else if (codes.g0 == "s" && IsLatinG1(codes.g1) && length > 0) {
        // Back to Basic Latin, or Extended Latin into G1: what this
        // converter reads anyway.
      } else if (length > 0 &&
                 SelectorFor(codes.g0 != "s" ? codes.g0 : codes.g1).table != Marc8Table::kNone) {
        // A script this converter has no table for: its run gives nothing.
        p = run_end;
      } else {
        // Not an escape sequence of MARC-8: its octets go out as they are
        // named, and the text after it is read on.
        out += charobject::untranslatable_marker(sequence);
      }
      continue;
    }
    ++p;
    if (octet < 0x80) {
      // Marks in front of a delimiter end the subfield before it.
      if (octet == static_cast<unsigned char>(kSubfieldDelimiter)) flush();
      out.push_back(static_cast<char>(octet));
      flush();
    } else if (octet < 0xE0) {
      out.append(latin_string_octet(octet, variant_v));
      flush();
    } else {
      pending.append(LookupOctet(Marc8Table::kLatin, false, octet).view());
    }
  }
  flush();
  return out;
}

}  // namespace marc::convert
