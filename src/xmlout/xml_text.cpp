// Text functions of the XML forms: clearing a text of what XML 1.0 cannot
// hold, escaping, and cutting by characters.

#include <array>
#include <cstdint>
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
    OctetKind kind = OctetKind::kPlain;
    if (o < 0x20) {
      kind = (o == '\t' || o == '\n' || o == '\r') ? OctetKind::kPlain : OctetKind::kDrop;
    } else if (o == '<' || o == '>' || o == '&' || o == '"' || o == '\'') {
      kind = OctetKind::kEntity;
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
// starts at `pos` and that XML may hold; 0 when the octet there does not
// begin one (then it is dropped alone, and the next octet is looked at).
std::size_t XmlCharacterLength(std::string_view text, std::size_t pos) {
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
    // U+FFFE and U+FFFF are not characters XML allows.
    if (lead == 0xEF && second == 0xBF && at(2) >= 0xBE) return 0;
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

// Appends `text` cleared for XML, with entities when `escape` is set.
template <bool escape>
void AppendCleared(std::string& out, std::string_view text) {
  const std::array<bool, 256>& plain = escape ? kPlainEscaped : kPlainCleared;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A run of octets written as they stand is copied at once.
    std::size_t run = pos;
    while (run < text.size() && plain[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.data() + pos, run - pos);
    pos = run;
    if (pos >= text.size()) break;
    switch (kOctetKinds[static_cast<unsigned char>(text[pos])]) {
      case OctetKind::kEntity:
        out.append(EntityOf(text[pos]));
        ++pos;
        break;
      case OctetKind::kLead: {
        const std::size_t length = XmlCharacterLength(text, pos);
        if (length == 0) {
          ++pos;
        } else {
          out.append(text.data() + pos, length);
          pos += length;
        }
        break;
      }
      case OctetKind::kDrop:
      case OctetKind::kPlain:
        ++pos;
        break;
    }
  }
}

}  // namespace

std::string WellFormedXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCleared<false>(out, text);
  return out;
}

void AppendXmlEscaped(std::string& out, std::string_view text) { AppendCleared<true>(out, text); }

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  AppendCleared<true>(out, text);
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
