// Text functions of the XML forms: clearing a text of what XML 1.0 cannot
// hold (or marking the place of an octet that is not UTF-8), escaping, and
// cutting by characters.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "charobject/char_codec.h"
#include "xmlout/xmlout_internal.h"

namespace marc::xmlout {

namespace {

// How an octet is written: as it stands, as an entity, dropped, or as the
// first octet of a longer UTF-8 character to be checked.
enum class OctetKind : std::uint8_t { kPlain, kEntity, kDrop, kLead };

constexpr std::array<OctetKind, 256> MakeOctetKinds() {
  std::array<OctetKind, 256> kinds{};
  for (int o = 0; o < 256; ++o) {
    OctetKind kind = OctetKind::kEntity;
    if (IsPlainXmlOctet(static_cast<char>(o))) {
      kind = OctetKind::kPlain;
    } else if (o < 0x20) {
      kind = (o == '\t' || o == '\n' || o == '\r') ? OctetKind::kPlain : OctetKind::kDrop;
    } else if (o >= 0x80) {
      kind = OctetKind::kLead;
    }
    kinds[static_cast<std::size_t>(o)] = kind;
  }
  return kinds;
}

constexpr std::array<OctetKind, 256> kOctetKinds = MakeOctetKinds();

std::string_view EntityOf(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    default: return "&apos;";
  }
}

bool IsContinuation(unsigned o) { return o >= 0x80 && o <= 0xBF; }

// The length of the well-formed UTF-8 character of two octets or more that
// starts at `pos`; 0 when the octet there does not begin one (then that
// octet alone is not UTF-8, and the next octet is looked at).
[[gnu::always_inline]] inline std::size_t Utf8CharacterLength(std::string_view text, std::size_t pos) {
  const auto at = [&](std::size_t i) -> unsigned {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0U;
  };
  const unsigned lead = at(0);
  if (lead >= 0xC2 && lead <= 0xDF) return IsContinuation(at(1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned second = at(1);
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    if (second < low || second > high || !IsContinuation(at(2))) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned second = at(1);
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong forms
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    if (second < low || second > high || !IsContinuation(at(2)) || !IsContinuation(at(3))) {
      return 0;
    }
    return 4;
  }
  return 0;
}

// Whether the well-formed character of three octets at `pos` is U+FFFE or
// U+FFFF, which XML does not allow.
bool IsXmlNoncharacter(std::string_view text, std::size_t pos) {
  return text[pos] == '\xEF' && text[pos + 1] == '\xBF' && static_cast<unsigned char>(text[pos + 2]) >= 0xBE;
}

// Octets written as they stand, with and without escaping.
constexpr std::array<bool, 256> MakePlain(bool escape) {
  std::array<bool, 256> plain{};
  for (std::size_t o = 0; o < 256; ++o) {
    plain[o] = kOctetKinds[o] == OctetKind::kPlain || (!escape && kOctetKinds[o] == OctetKind::kEntity);
  }
  return plain;
}

constexpr std::array<bool, 256> kPlainEscaped = MakePlain(true);
constexpr std::array<bool, 256> kPlainCleared = MakePlain(false);

// Eight octets at once (the first in the lowest place): the high bit of
// each octet that may not be written as it stands. The lowest bit set is
// exact; those above it may be false, as a borrow runs on past a found
// octet, so only the lowest is read.
constexpr std::uint64_t kEveryOctet = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

template <bool escape>
std::uint64_t OctetsNeedingWork(std::uint64_t word) {
  // From 0x80 up (the high bit itself) and below 0x20 (the subtraction
  // wraps). An octet subtracted from does not borrow unless it is flagged.
  std::uint64_t flagged = word | (word - kEveryOctet * 0x20);
  if constexpr (escape) {
    // Each test makes the octets it looks for zero, which the subtraction
    // wraps: the double quote; "&" and "'" (0x26, 0x27) together; "<" and
    // ">" (0x3C, 0x3E) together.
    flagged |= (word ^ (kEveryOctet * '"')) - kEveryOctet;
    flagged |= ((word | kEveryOctet) ^ (kEveryOctet * '\'')) - kEveryOctet;
    flagged |= ((word | (kEveryOctet * 2)) ^ (kEveryOctet * '>')) - kEveryOctet;
  }
  return flagged & kHighBits;
}

// What becomes of an octet that is part of no well-formed UTF-8 character.
enum class NotUtf8 : std::uint8_t { kDropped, kMarked };

// Appends `text` cleared for XML, with entities when `escape` is set. The
// octets that stay as they are, well-formed characters of several octets
// included, are copied a whole run at a time.
template <bool escape, NotUtf8 not_utf8>
void AppendCleared(std::string& out, std::string_view text) {
  const std::array<bool, 256>& plain = escape ? kPlainEscaped : kPlainCleared;
  const std::size_t size = text.size();
  std::size_t copied = 0;  // octets before this are in `out` or dropped
  std::size_t pos = 0;
  while (pos < size) {
    if (pos + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + pos, sizeof word);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      const std::uint64_t flagged = OctetsNeedingWork<escape>(word);
      if (flagged == 0) {
        pos += 8;
        continue;
      }
      pos += static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
    }
    const char octet = text[pos];
    if (plain[static_cast<unsigned char>(octet)]) {
      ++pos;
      continue;
    }
    const OctetKind kind = kOctetKinds[static_cast<unsigned char>(octet)];
    std::size_t length = 1;
    if (kind == OctetKind::kLead) {
      length = Utf8CharacterLength(text, pos);
      if (length != 0 && !(length == 3 && IsXmlNoncharacter(text, pos))) {
        pos += length;
        continue;
      }
    }
    out.append(text.data() + copied, pos - copied);
    if (kind == OctetKind::kEntity) {
      out.append(EntityOf(octet));
    } else if (length == 0) {
      // Not UTF-8: the octet's place is marked as the conversion from
      // MARC-8 marks an octet it has no character for.
      if constexpr (not_utf8 == NotUtf8::kMarked) {
        out.append(charobject::untranslatable_marker(text.substr(pos, 1)));
      }
      length = 1;
    }
    pos += length;
    copied = pos;
  }
  out.append(text.data() + copied, size - copied);
}

}  // namespace

std::string WellFormedXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCleared<false, NotUtf8::kDropped>(out, text);
  return out;
}

std::string MarkedXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCleared<false, NotUtf8::kMarked>(out, text);
  return out;
}

void AppendXmlEscaped(std::string& out, std::string_view text) {
  AppendCleared<true, NotUtf8::kDropped>(out, text);
}

void AppendMarkedXmlEscaped(std::string& out, std::string_view text) {
  AppendCleared<true, NotUtf8::kMarked>(out, text);
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  AppendCleared<true, NotUtf8::kDropped>(out, text);
  return out;
}

void AppendXmlEscapedEightBit(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto o = static_cast<unsigned char>(c);
    if (o < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\x1B') continue;
    if (kOctetKinds[o] == OctetKind::kEntity) {
      out.append(EntityOf(c));
    } else {
      out.push_back(c);
    }
  }
}

std::size_t Utf8PrefixOctets(std::string_view text, std::size_t characters) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < characters && pos < text.size(); ++n) {
    pos += static_cast<std::size_t>(
        charobject::utf8_length_of_lead(static_cast<unsigned char>(text[pos])));
  }
  return pos < text.size() ? pos : text.size();
}

std::string_view ElementName(std::string_view tag) { return tag.substr(0, tag.find(' ')); }

}  // namespace marc::xmlout
