// Texts written where a schema wants a URI (a URL element, a link
// attribute): the schemas type them anyURI, which a validator takes only
// when the text is a URI reference once the characters a URI leaves to
// escaping (blanks, controls, non-ASCII, quotes, "<", ">", "{", "}", "|",
// "\", "^", "`") are set aside.

#include <string>
#include <string_view>

#include "xmlout/xmlout_internal.h"

namespace marc::xmlout {

namespace {

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Characters a validator sets aside before it reads the text as a URI:
// they stand for their own escapes.
bool IsSetAside(char c) {
  const auto o = static_cast<unsigned char>(c);
  return o < 0x21 || o >= 0x7F || c == '<' || c == '>' || c == '"' || c == '{' || c == '}' || c == '|' || c == '\\' ||
         c == '^' || c == '`' || c == '\'';
}

bool IsUnreserved(char c) {
  return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || IsSetAside(c);
}

bool IsSubDelimiter(char c) {
  return c == '!' || c == '$' || c == '&' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' || c == ';' ||
         c == '=';
}

// A reader of the URI grammar over the text, one production at a time;
// each advances `at` over what it takes.
class UriReader {
 public:
  explicit UriReader(std::string_view text) : text_(text) {}

  // The whole text as a URI with a scheme, or else as a relative reference.
  bool IsReference() {
    at_ = 0;
    if (AbsoluteUri()) return true;
    at_ = 0;
    return RelativeReference();
  }

 private:
  char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
  bool AtEnd() const { return at_ >= text_.size(); }

  bool PercentEncoded() const { return Peek() == '%' && IsHexDigit(Peek(1)) && IsHexDigit(Peek(2)); }
  // One character of the set, taken when it is there.
  bool Take(bool taken, std::size_t length = 1) {
    if (taken) at_ += length;
    return taken;
  }
  bool UnreservedOrEscaped() {
    return Take(!AtEnd() && IsUnreserved(Peek())) || Take(PercentEncoded(), 3) ||
           Take(!AtEnd() && IsSubDelimiter(Peek()));
  }
  bool PathCharacter() { return UnreservedOrEscaped() || Take(Peek() == ':' || Peek() == '@'); }

  void Segment() {
    while (PathCharacter()) {
    }
  }
  // A segment of one character or more; with `no_colon` none of them ":".
  bool NonEmptySegment(bool no_colon) {
    const std::size_t start = at_;
    while (!(no_colon && Peek() == ':') && PathCharacter()) {
    }
    return at_ > start;
  }
  void SegmentsAfterSlashes() {
    while (Take(Peek() == '/')) Segment();
  }

  bool Scheme() {
    if (!Take(IsAlpha(Peek()))) return false;
    while (Take(IsAlpha(Peek()) || IsDigit(Peek()) || Peek() == '+' || Peek() == '-' || Peek() == '.')) {
    }
    return true;
  }

  bool Authority() {
    const std::size_t start = at_;
    // User information, when an "@" ends it.
    while (UnreservedOrEscaped() || Take(Peek() == ':')) {
    }
    if (!Take(Peek() == '@')) at_ = start;
    if (Take(Peek() == '[')) {
      // An IP literal: hexadecimal digits, ":" and "." in brackets.
      while (Take(IsHexDigit(Peek()) || Peek() == ':' || Peek() == '.')) {
      }
      if (!Take(Peek() == ']')) return false;
    } else {
      while (UnreservedOrEscaped()) {
      }
    }
    if (Take(Peek() == ':')) {
      // A port of digits, at least one and not so many that it could
      // overflow a reader's number.
      const std::size_t digits = at_;
      while (Take(IsDigit(Peek()))) {
      }
      if (at_ == digits || at_ - digits > 5) return false;
    }
    return true;
  }

  // What follows the path: a query and a fragment, then the end.
  bool QueryFragmentAndEnd() {
    const auto rest = [this] {
      while (PathCharacter() || Take(Peek() == '/' || Peek() == '?')) {
      }
    };
    if (Take(Peek() == '?')) rest();
    if (Take(Peek() == '#')) rest();
    return AtEnd();
  }

  // What follows the scheme, or the whole of a relative reference: an
  // authority and a path, a path from the root, or a path of segments (in a
  // relative reference, its first holds no ":"); then a query and a fragment.
  bool PathAndAfter(bool relative) {
    if (Peek() == '/' && Peek(1) == '/') {
      at_ += 2;
      if (!Authority()) return false;
      SegmentsAfterSlashes();
    } else if (Take(Peek() == '/')) {
      if (NonEmptySegment(false)) SegmentsAfterSlashes();
    } else if (NonEmptySegment(relative)) {
      SegmentsAfterSlashes();
    }
    return QueryFragmentAndEnd();
  }

  bool AbsoluteUri() { return Scheme() && Take(Peek() == ':') && PathAndAfter(false); }
  bool RelativeReference() { return PathAndAfter(true); }

  std::string_view text_;
  std::size_t at_ = 0;
};

void AppendEscape(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto o = static_cast<unsigned char>(c);
  out.push_back('%');
  out.push_back(kHex[o >> 4]);
  out.push_back(kHex[o & 0x0F]);
}

// `text` with the characters that keep it from being a URI reference in
// the usual ways escaped: a "%" that begins no escape, "[" and "]", and
// every "#" after the first; with `every_delimiter` also every ":", "@"
// and "#", which leaves a relative reference in any case.
std::string Escaped(std::string_view text, bool every_delimiter) {
  std::string out;
  out.reserve(text.size() + 8);
  bool fragment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool escape_begins = c == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]);
    bool escape = (c == '%' && !escape_begins) || c == '[' || c == ']';
    if (c == '#') {
      escape = fragment || every_delimiter;
      fragment = true;
    }
    if (every_delimiter && (c == ':' || c == '@')) escape = true;
    if (escape) {
      AppendEscape(out, c);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool IsUriReference(std::string_view text) { return UriReader(text).IsReference(); }

std::string AsUriReference(std::string_view text) {
  if (IsUriReference(text)) return std::string(text);
  std::string escaped = Escaped(text, false);
  if (IsUriReference(escaped)) return escaped;
  return Escaped(text, true);
}

}  // namespace marc::xmlout
