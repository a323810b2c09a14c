// A text in an 8-bit set of the MARC-8 family to UTF-8 in place, octet by
// octet, without the field structure: what the XML forms use for the texts
// of a record held in such a set.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "convert/convert_internal.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_types.h"

namespace marc {

namespace convert {

namespace {

using LatinTable = std::array<Utf8Octets, 256>;

bool in(unsigned char octet, unsigned first, unsigned last) { return octet >= first && octet <= last; }

// What every set reads alike: the non-sort marks and joiners, the letters
// and signs of Extended Latin, and the combining marks.
bool read_by_every_set(unsigned char octet) {
  return octet == 0x88 || octet == 0x89 || octet == 0x8D || octet == 0x8E || in(octet, 0xA1, 0xAE) ||
         in(octet, 0xB0, 0xBA) || octet == 0xBC || octet == 0xBD || in(octet, 0xE0, 0xFB) || octet == 0xFE;
}

// The octets the Extended Latin signs at 0xC0 to 0xC6 (and, in "O", script
// small l at 0xBE) or the variant V's own characters add.
bool read_by_set(unsigned char octet, char letter) {
  switch (letter) {
    case 'M': return in(octet, 0xC0, 0xC6);
    case 'O': return in(octet, 0xC0, 0xC6) || octet == 0xBE;
    case 'V':
      return octet == 0x90 || in(octet, 0x92, 0x96) || octet == 0xA0 || octet == 0xAF || octet == 0xBE ||
             octet == 0xBF || in(octet, 0xC0, 0xCD) || in(octet, 0xD0, 0xDD);
    default: return false;
  }
}

LatinTable latin_table(char letter) {
  LatinTable table{};
  const Utf8Octets* source = OctetTable(Marc8Table::kLatin, letter == 'V');
  for (unsigned octet = 0x80; octet < 256; ++octet) {
    const auto o = static_cast<unsigned char>(octet);
    if (read_by_every_set(o) || read_by_set(o, letter)) table[octet] = source[octet];
  }
  return table;
}

// The table of the 8-bit set a text is held in: "M", "O", "V", or any other
// letter, which reads only what every set reads alike.
const LatinTable& TableFor(std::string_view set_letter) {
  static const LatinTable m = latin_table('M');
  static const LatinTable o = latin_table('O');
  static const LatinTable v = latin_table('V');
  static const LatinTable other = latin_table('?');
  if (set_letter == "M") return m;
  if (set_letter == "O") return o;
  if (set_letter == "V") return v;
  return other;
}

// FC, FD and FF are no marks, but hold the marks in front of them for the
// next character.
bool keeps_held_marks(unsigned char octet) { return octet == 0xFC || octet == 0xFD || octet == 0xFF; }

}  // namespace

void SpecialScriptToUtf8(const Marc8Reading& reading, std::string& text, bool& changed) {
  const LatinTable& table = TableFor(reading.set_letter);
  PendingMarks& held = reading.pending;
  held.Clear();
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  bool wrote = false;
  const auto flush = [&] {
    if (held.empty()) return;
    held.FlushTo(out);
    wrote = true;
  };
  // The text is cut at its escape sequences as the record translation cuts
  // a field, so both read the sets alike.
  ForEachPiece(text, [&](std::string_view piece, const Marc8Codes& current, std::string_view,
                         const Marc8Codes&) {
    const std::string_view g0 = current.g0;
    if (g0 == "s" && IsLatinG1(current.g1)) {
      for (const char c : piece) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 0x80) {
          // Marks in front of a delimiter end the subfield before it: they
          // never come between the delimiter and its code.
          if (c == recordstore::kSubfieldDelimiter) flush();
          out.push_back(c);
          flush();
          continue;
        }
        const Utf8Octets& character = table[octet];
        if (character.empty()) {
          if (!keeps_held_marks(octet)) flush();
          continue;
        }
        if (character.combining_class != 0) {
          // A mark waits for the next character and goes out behind it, in
          // the order the record translation gives stacked marks.
          const int listed = reading.classes.ClassOf(character.view());
          held.Collect(character.view(), listed >= 0 ? listed : character.combining_class);
          wrote = true;
          continue;
        }
        out.append(character.view());
        wrote = true;
        flush();
      }
    } else if (g0 == "g" || g0 == "b" || g0 == "p") {
      // Greek symbols, subscripts, superscripts: each character of the run,
      // or nothing, and the held marks behind it.
      const Marc8Table set = SelectorFor(g0).table;
      for (const char c : piece) {
        const Utf8Octets& character = LookupOctet(set, false, static_cast<unsigned char>(c));
        if (!character.empty()) {
          out.append(character.view());
          wrote = true;
        }
        flush();
      }
    } else if (SelectorFor(g0 != "s" ? g0 : current.g1).table != Marc8Table::kNone) {
      // Another script: its run through that script's code table, the held
      // marks behind its first character.
      PendingMarks waiting = held;
      std::string script;
      bool error = false;
      bool piece_changed = false;
      TranslatePieceTo(reading, current.g0, current.g1, piece, script, piece_changed, error);
      if (!waiting.empty()) {
        const std::size_t first =
            script.empty() ? 0 : std::min(script.size(), Utf8Length(static_cast<unsigned char>(script.front())));
        script.insert(first, waiting.Flush());
      }
      if (!script.empty()) wrote = true;
      out += script;
    } else if (!piece.empty()) {
      // A set no table reads: its run gives nothing.
      flush();
    }
  });
  flush();
  if (wrote) changed = true;
  // The text comes back without its escape sequences and the octets that
  // have no character even when nothing was translated: left in, an escape's
  // letters would read as text once the escape octet is dropped.
  text = std::move(out);
}

}  // namespace convert

void Utf8MarcRecordClass::TranslateSpecialScriptCharacters(std::string& text, bool& changed) {
  // The text is in the record's output set, the set every text in memory is
  // held in.
  const convert::Marc8Reading reading{state_.charset.character_set_out, Utf8MarkClasses(), pending_marks_};
  convert::SpecialScriptToUtf8(reading, text, changed);
}

}  // namespace marc
