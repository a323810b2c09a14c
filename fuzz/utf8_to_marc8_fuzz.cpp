// Any octets (UTF-8 likely) as the subfields of a field of a UTF-8 record,
// written in MARC-8 and each of its variants and read back: no result holds
// more subfield delimiters, field or record terminators than the input; every
// escape of a subfield is closed back to the default sets (an escape in the
// input goes out as its reference); and well-formed UTF-8 without NUL comes
// back as the same characters (the marks on one letter in any order, a mark
// over two letters as its two halves, o and u with a horn as the letters
// with horn, the marks that open a subfield on its first letter), no
// subfield opening with a blank that did not open with one, as a record read
// trims such blanks unless they carry a mark. The same octets also go through
// code page 1252, the screen-font forms and script detection. As field 505
// of a UTF-8 record (one input in sixty-four as many such fields), they go to
// every 8-bit set: the record ends wholly in the set its leader names, or the
// change is refused and nothing changed; after the read and the change the
// record can be written, or the object says why. Held in MARC-8 and each of
// its variants and back in UTF-8, such a record keeps every blank that
// carries a mark at a subfield's edge; so does the field with a blank that
// carries marks of two scripts (U+0670 among them) at the front and end of
// each subfield, which MARC-8 writes with escape sequences at its edges.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "decompose/decompose.h"
#include "fuzz_checks.h"
#include "fuzz_record.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace {

// Every subfield whose text holds an escape ends with one back to the
// default sets.
void ExpectEscapesClosed(std::string_view marc8) {
  std::size_t start = 0;
  while (start <= marc8.size()) {
    std::size_t end = marc8.find('\x1F', start);
    if (end == std::string_view::npos) end = marc8.size();
    const std::string_view subfield = marc8.substr(start, end - start);
    const std::size_t last = subfield.rfind('\x1B');
    if (last != std::string_view::npos) {
      const std::string_view after = subfield.substr(last + 1);
      if (after.substr(0, 1) != "s" && after.substr(0, 2) != "(B") __builtin_trap();
    }
    start = end + 1;
  }
}

// Unicode's canonical decomposition of the Greek letters with tonos or
// dialytika (U+0386 to U+03CE), which the decomposition of a text leaves
// alone: the letter, and the code points of its base letter and marks.
std::optional<std::string> GreekDecomposition(std::string_view c) {
  static const char32_t kRows[][4] = {
      {0x0386, 0x0391, 0x0301, 0}, {0x0388, 0x0395, 0x0301, 0}, {0x0389, 0x0397, 0x0301, 0},
      {0x038A, 0x0399, 0x0301, 0}, {0x038C, 0x039F, 0x0301, 0}, {0x038E, 0x03A5, 0x0301, 0},
      {0x038F, 0x03A9, 0x0301, 0}, {0x0390, 0x03B9, 0x0308, 0x0301}, {0x03AA, 0x0399, 0x0308, 0},
      {0x03AB, 0x03A5, 0x0308, 0}, {0x03AC, 0x03B1, 0x0301, 0}, {0x03AD, 0x03B5, 0x0301, 0},
      {0x03AE, 0x03B7, 0x0301, 0}, {0x03AF, 0x03B9, 0x0301, 0}, {0x03B0, 0x03C5, 0x0308, 0x0301},
      {0x03CA, 0x03B9, 0x0308, 0}, {0x03CB, 0x03C5, 0x0308, 0}, {0x03CC, 0x03BF, 0x0301, 0},
      {0x03CD, 0x03C5, 0x0301, 0}, {0x03CE, 0x03C9, 0x0301, 0},
  };
  const auto utf8 = [](char32_t cp) {
    return std::string{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
  };
  for (const auto& row : kRows) {
    if (c != utf8(row[0])) continue;
    std::string out;
    for (int i = 1; i < 4 && row[i] != 0; ++i) out += utf8(row[i]);
    return out;
  }
  return std::nullopt;
}

// The text as characters, precomposed letters as their base letter and
// marks, each base character followed by its nonspacing marks in a fixed
// order: MARC-8 writes letters decomposed, and the marks of one letter may
// come back in another order. o and u with a horn among their marks are the
// letters with horn, which MARC-8 holds. A subfield's code is no base: marks
// that open a subfield's data belong to its first base character, which
// carries them in MARC-8.
std::vector<std::string> Characters(std::string_view text) {
  static marc::Utf8CharClass ch;
  std::vector<std::string> out;
  std::vector<std::string> marks;
  std::vector<std::string> leading;  // marks of the data before its first base
  enum { kCode, kNoBaseYet, kBaseMet } place = kBaseMet;
  const auto flush = [&] {
    static const char* const kHornLetters[][2] = {
        {"O", "\xC6\xA0"}, {"o", "\xC6\xA1"}, {"U", "\xC6\xAF"}, {"u", "\xC6\xB0"}};
    const auto horn = std::find(marks.begin(), marks.end(), "\xCC\x9B");
    for (const auto& letter : kHornLetters) {
      if (horn == marks.end() || out.empty() || out.back() != letter[0]) continue;
      out.back() = letter[1];
      marks.erase(horn);
      break;
    }
    std::sort(marks.begin(), marks.end());
    for (std::string& m : marks) out.push_back(std::move(m));
    marks.clear();
  };
  const auto flush_leading = [&] {
    std::sort(leading.begin(), leading.end());
    for (std::string& m : leading) out.push_back(std::move(m));
    leading.clear();
  };
  const auto is_mark = [&](std::string_view c) {
    ch.SetUtf8Char(c);
    return ch.Utf8CharCategory() == "Mn";
  };
  const auto add = [&](std::string_view c) {
    if (c == "\x1F") {
      flush();
      flush_leading();
      out.emplace_back(c);
      place = kCode;
    } else if (place == kCode) {
      out.emplace_back(c);
      place = kNoBaseYet;
    } else if (is_mark(c) && place == kNoBaseYet) {
      leading.emplace_back(c);
    } else if (is_mark(c) && !out.empty()) {
      marks.emplace_back(c);
    } else {
      flush();
      out.emplace_back(c);
      marks.swap(leading);
      place = kBaseMet;
    }
  };
  for (std::size_t p = 0; p < text.size();) {
    ch.SetUtf8Char(text.substr(p));
    const std::string c = ch.Utf8Char();
    if (c.empty()) break;
    p += c.size();
    // A letter whose decomposition is a base and marks counts as those.
    std::optional<std::string> decomposed;
    if (const auto latin = marc::decompose::DecomposedCharacter(c)) decomposed = std::string(*latin);
    if (!decomposed) decomposed = GreekDecomposition(c);
    std::vector<std::string> parts;
    if (decomposed && !decomposed->empty()) {
      for (std::size_t q = 0; q < decomposed->size();) {
        ch.SetUtf8Char(decomposed->substr(q));
        parts.push_back(ch.Utf8Char());
        q += parts.back().size();
      }
    }
    bool canonical = parts.size() > 1 && !is_mark(parts.front());
    for (std::size_t i = 1; canonical && i < parts.size(); ++i) canonical = is_mark(parts[i]);
    if (!canonical) {
      add(c);
      continue;
    }
    for (const std::string& part : parts) add(part);
  }
  flush();
  flush_leading();
  return out;
}

// A mark over two letters comes back as its halves: the first a mark of the
// letter before it, the second one of the next letter (or of the end of the
// subfield). MARC-8 holds the Arabic superscript alef, a mark to Unicode, as
// a letter: the second half goes on it.
std::string WithDoubleMarkHalves(std::string_view text) {
  static marc::Utf8CharClass ch;
  std::string out;
  std::string second_halves;
  for (std::size_t p = 0; p < text.size();) {
    ch.SetUtf8Char(text.substr(p));
    const std::string c = ch.Utf8Char();
    if (c.empty()) {
      out.append(text.substr(p));
      break;
    }
    p += c.size();
    if (c == "\xCD\xA1" || c == "\xCD\xA0") {
      out += c == "\xCD\xA1" ? "\xEF\xB8\xA0" : "\xEF\xB8\xA2";
      second_halves += c == "\xCD\xA1" ? "\xEF\xB8\xA1" : "\xEF\xB8\xA3";
      continue;
    }
    if (c == "\x1F") {
      out += second_halves;
      second_halves.clear();
    }
    out += c;
    if (c != "\x1F" && (ch.Utf8CharCategory() != "Mn" || c == "\xD9\xB0")) {
      out += second_halves;
      second_halves.clear();
    }
  }
  return out + second_halves;
}

// A record read trims the blanks that open a subfield, and keeps one that
// carries a mark: the data of no subfield comes back opening with a blank
// where the text it stands for did not. Both texts hold the same subfields, each opening with its delimiter
// and the code "a".
void ExpectNoNewOpeningBlank(std::string_view expected, std::string_view back) {
  std::size_t e = 0;
  std::size_t b = 0;
  while (e != std::string_view::npos && b != std::string_view::npos) {
    const bool expected_blank = e + 2 < expected.size() && expected[e + 2] == ' ';
    const bool back_blank = b + 2 < back.size() && back[b + 2] == ' ';
    if (back_blank && !expected_blank) __builtin_trap();
    e = expected.find('\x1F', e + 1);
    b = back.find('\x1F', b + 1);
  }
}

bool IsCombiningMark(std::string_view c) {
  static marc::Utf8CharClass ch;
  ch.SetUtf8Char(c);
  const std::string category = ch.Utf8CharCategory();
  return category == "Mn" || category == "Mc" || category == "Me";
}

// The first character of `text` from `at`; "" where none is well-formed.
std::string CharacterAt(std::string_view text, std::size_t at) {
  static marc::Utf8CharClass ch;
  if (at >= text.size()) return {};
  ch.SetUtf8Char(text.substr(at));
  return ch.Utf8Char();
}

// A blank followed by a combining mark opens the data.
bool OpensWithMarkedBlank(std::string_view data) {
  return data.size() > 1 && data.front() == ' ' && IsCombiningMark(CharacterAt(data, 1));
}

// The data ends in a blank followed by combining marks alone.
bool EndsWithMarkedBlank(std::string_view data) {
  const std::size_t blank = data.rfind(' ');
  if (blank == std::string_view::npos || blank + 1 == data.size()) return false;
  for (std::size_t at = blank + 1; at < data.size();) {
    const std::string c = CharacterAt(data, at);
    if (c.empty() || !IsCombiningMark(c)) return false;
    at += c.size();
  }
  return true;
}

// Held in MARC-8 or a variant and back in UTF-8, a UTF-8 record keeps each
// blank that carries a mark at the edge of a subfield: MARC-8 writes it as
// the mark in front of the blank, or a mark it lacks as the reference behind
// it, and the trimming of both sets keeps it.
void ExpectMarkedEdgeBlanksKept(marc::Utf8MarcRecordClass& record, const std::string& raw) {
  if (raw.empty()) return;
  record.SetMarcRecordIn("");
  record.SetCharacterSetIn("U");
  record.SetCharacterSetOut("U");
  record.SetMarcRecordIn(raw);
  if (!record.IsMarcErrorText().empty()) return;
  const std::vector<std::string> before = FuzzSubfieldData(record, false);
  if (std::none_of(before.begin(), before.end(),
                   [](const std::string& d) { return OpensWithMarkedBlank(d) || EndsWithMarkedBlank(d); })) {
    return;
  }
  for (const char* set : {"M", "O", "V"}) {
    record.SetMarcRecordIn("");
    record.SetCharacterSetOut("U");
    record.SetMarcRecordIn(raw);
    record.SetCharacterSetOut(set);
    if (record.CharacterSetOut() != set) continue;  // refused for a length
    record.SetCharacterSetOut("U");
    if (record.CharacterSetOut() != "U") continue;
    const std::vector<std::string> back = FuzzSubfieldData(record, false);
    // A subfield MARC-8 has nothing for (direction marks alone) is gone.
    if (back.size() != before.size()) continue;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if ((OpensWithMarkedBlank(before[i]) && !OpensWithMarkedBlank(back[i])) ||
          (EndsWithMarkedBlank(before[i]) && !EndsWithMarkedBlank(back[i]))) {
        FailWithRecords("a blank that carries a mark lost at a subfield's edge", {raw, before[i], back[i]});
      }
    }
  }
}

// `field`, subfields each opening with a delimiter and a code, with a blank
// that carries marks at the front and at the end of each subfield's data,
// the marks picked by `seed`.
std::string WithMarkedEdgeBlanks(std::string_view field, std::size_t seed) {
  static const char* const kMarks[] = {
      "\xD9\x8E\xCC\x81",          // fatha, acute
      "\xCC\x81\xD9\x8E",          // acute, fatha
      "\xD9\xB0",                  // Arabic superscript alef, a letter to MARC-8
      "\xD9\xB0\xD9\x8E",          // superscript alef, fatha
      "\xCC\x86\xD9\xB0",          // breve, superscript alef
      "\xD6\xB0\xCC\x86",          // sheva, breve
      "\xCD\x82\xCC\x81",          // Greek perispomeni, acute
      "\xCC\xB4\xD6\xB0",          // tilde overlay (MARC-8 lacks it), sheva
      "\xE1\xB7\x84\xD9\x8E",      // a mark of a later Unicode, fatha
      "\xCC\x86",                  // breve
  };
  constexpr std::size_t kCount = sizeof kMarks / sizeof kMarks[0];
  std::string out;
  for (std::size_t from = 0, n = 0; from < field.size(); ++n) {
    const std::size_t end = std::min(field.find('\x1F', from + 1), field.size());
    const std::size_t pick = seed * 13 + n * 7;
    out.append(field.substr(from, 2));
    out += " ";
    out += kMarks[pick % kCount];
    out.append(field.substr(from + 2, end - std::min(end, from + 2)));
    out += " ";
    out += kMarks[(pick / kCount + n) % kCount];
    from = end;
  }
  return out;
}

marc::Utf8MarcRecordClass& SetChangeRecord() {
  static marc::Utf8MarcRecordClass* const record = [] {
    FuzzRecord();  // the settings folder
    return new marc::Utf8MarcRecordClass();
  }();
  return *record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fields of ISO 2709 hold at most 9,999 octets.
  if (size > 4000) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  marc::Utf8MarcRecordClass& record = FuzzRecord();
  static const char* const kTags[] = {"245", "880", "500", "130"};
  const char* tag = kTags[size % 4];

  // Each delimiter of the input opens a subfield a.
  std::string field = "\x1F" "a";
  for (const char c : input) {
    field.push_back(c);
    if (c == '\x1F') field.push_back('a');
  }
  // A NUL stays its reference on the way back, which takes the marks after
  // it into its text; a literal reference reads back as its character.
  const bool readable = IsUtf8(input) && input.find('\0') == std::string_view::npos &&
                        input.find("&#") == std::string_view::npos;
  // MARC-8 has no direction marks, and writes the right half ring as the
  // alif, which looks the same.
  std::string expected;
  for (std::size_t p = 0; p < field.size(); ++p) {
    if (field.compare(p, 2, "\xE2\x80") == 0 && p + 2 < field.size() &&
        (field[p + 2] == '\x8E' || field[p + 2] == '\x8F')) {
      p += 2;
    } else if (field.compare(p, 2, "\xCA\xBE") == 0) {
      expected += "\xCA\xBC";
      ++p;
    } else {
      expected.push_back(field[p]);
    }
  }
  if (readable) expected = WithDoubleMarkHalves(expected);

  for (const char* set : {"M", "O", "V"}) {
    record.SetCharacterSetOut(set);
    std::string codes;
    std::string marc8 = field;
    bool changed = false;
    bool error = false;
    record.TranslateUtf82MarcOneField(codes, tag, marc8, changed, error);
    ExpectNoNewStructure(field, marc8);
    ExpectEscapesClosed(marc8);

    record.SetCharacterSetIn(set);
    std::string indicators = "00";
    std::string back = marc8;
    changed = false;
    error = false;
    record.TranslateMarc2Utf8OneField("B", tag, indicators, back, changed, error);
    if (readable && Characters(back) != Characters(expected)) __builtin_trap();
    if (readable) ExpectNoNewOpeningBlank(expected, back);

    // The screen form writes the delimiter as 0xDF, and reads 0xDF back as
    // the delimiter.
    ExpectNoNewStructure(input, record.Marc2OclcScreenFont(input));
    std::string screen_delimiters(input);
    std::replace(screen_delimiters.begin(), screen_delimiters.end(), '\xDF', '\x1F');
    ExpectNoNewStructure(screen_delimiters, record.OclcScreenFont2Marc(input));
    ExpectNoNewStructure(input, record.MsoftAscii2Marc(input));
  }

  std::string letters;
  record.VernacularDataCharacterize(input, letters);
  record.ContainsRightToLeftCharacters(input);

  // One input in sixty-four, chosen by its last octet, is the field many times
  // over, so that the record comes near the most a record holds.
  const int copies = !input.empty() && static_cast<unsigned char>(input.back()) % 64 == 63 ? 30 : 1;
  std::string fields;
  for (int i = 0; i < copies; ++i) fields += "5050 " + field + "\x1E";
  fields.erase(std::remove(fields.begin(), fields.end(), '\x1D'), fields.end());
  const std::string raw = BuildFuzzRecord(fields, 'a', 'm', false);
  // One set for each input, chosen by its length.
  static const char* const kLetters[] = {"M", "O", "V", "L"};
  ExpectChangeOfSetWholeOrRefused(SetChangeRecord(), raw, "U", kLetters[(size / 4) % 4]);
  if (readable) {
    ExpectMarkedEdgeBlanksKept(SetChangeRecord(), raw);
    std::string marked = WithMarkedEdgeBlanks(field, size);
    marked.erase(std::remove(marked.begin(), marked.end(), '\x1D'), marked.end());
    ExpectMarkedEdgeBlanksKept(SetChangeRecord(), BuildFuzzRecord("5050 " + marked + "\x1E", 'a', 'm', false));
  }
  return 0;
}
