#include "reviewapp/rtf_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

#include "charobject/char_codec.h"
#include "reviewapp/case_fold.h"
#include "textforms/code_pages.h"
#include "textforms/record_rtf.h"
#include "textforms/rtf_tokens.h"

namespace marc::reviewapp {
namespace {

// The record RTF is read with the library's one tokenizer of its vocabulary
// (textforms/rtf_tokens.h); this file turns its tokens into the panes' rich
// text and the search's text.
using textforms::RtfToken;
using textforms::RtfTokenKind;

constexpr char32_t kReplacementCharacter = textforms::kRtfReplacementCharacter;
constexpr int kDefaultHalfPoints = 24;  // RTF's own default, 12 points
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxIndentTwips = 31680;   // 22 inches, wider than any page
constexpr int kMaxFallbackCount = 16;
// Deeper groups still count their braces but share the state of this depth,
// so a line of nothing but "{" cannot make the reader hold one state per octet.
constexpr std::size_t kMaxGroupDepth = 256;

// The two fonts the record vocabulary always means, for lines whose font
// table leaves them out.
constexpr std::string_view kTextFontName = "Arial Unicode MS";
constexpr std::string_view kTagFontName = "Courier New";

// An octet of the line in code page 1252; the five octets it leaves
// unassigned read as U+FFFD.
char32_t cp1252_character(unsigned char octet) {
  const char32_t c = textforms::CodePageCharacter(textforms::CodePage::k1252, octet);
  return c == 0 && octet != 0 ? kReplacementCharacter : c;
}

// Groups whose content is never shown, named by their first control word.
constexpr std::string_view kSkippedDestinations[] = {
    "author",    "buptim",   "colorschememapping", "comment",   "company",
    "creatim",   "datastore", "doccomm",          "filetbl",   "fldinst",
    "footer",    "footerf",  "footerl",           "footerr",   "footnote",
    "ftncn",     "ftnsep",   "ftnsepc",           "generator", "header",
    "headerf",   "headerl",  "headerr",           "info",      "keywords",
    "latentstyles", "listoverridetable", "listtable", "object", "operator",
    "pict",      "printim",  "private",           "revtbl",    "rsidtbl",
    "stylesheet", "subject", "themedata",         "title",     "xmlnstbl",
};
static_assert(std::ranges::is_sorted(kSkippedDestinations));

struct SymbolWord {
  std::string_view word;
  char32_t character;
};
// Control words that stand for one character.
constexpr SymbolWord kSymbolWords[] = {
    {"bullet", 0x2022},    {"emdash", 0x2014}, {"emspace", 0x2003},  {"endash", 0x2013},
    {"enspace", 0x2002},   {"ldblquote", 0x201C}, {"lquote", 0x2018}, {"qmspace", 0x2005},
    {"rdblquote", 0x201D}, {"rquote", 0x2019},
};
static_assert(std::ranges::is_sorted(kSymbolWords, {}, &SymbolWord::word));

bool is_skipped_destination(std::string_view word) {
  return std::ranges::binary_search(kSkippedDestinations, word);
}

std::optional<char32_t> symbol_word_character(std::string_view word) {
  auto it = std::ranges::lower_bound(kSymbolWords, word, {}, &SymbolWord::word);
  if (it == std::end(kSymbolWords) || it->word != word) return std::nullopt;
  return it->character;
}

constexpr std::uint64_t kEveryOctet = textforms::kRtfEveryOctet;
constexpr std::uint64_t kHighBits = textforms::kRtfHighBits;

// "A" to "Z" in `text` (7-bit octets only) made lower case.
void lower_ascii(char* text, std::size_t length) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + i, sizeof word);
    const std::uint64_t above_z = word + kEveryOctet * (0x7F - 'Z');
    const std::uint64_t from_a = word + kEveryOctet * (0x80 - 'A');
    word |= (from_a & ~above_z & kHighBits) >> 2;
    std::memcpy(text + i, &word, sizeof word);
  }
  for (; i < length; ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + ('a' - 'A'));
}

constexpr const std::array<bool, 256>& kPlainOctets = textforms::kRtfPlainOctets;

constexpr bool is_letter(char c) { return textforms::IsRtfLetter(c); }
constexpr bool is_digit(char c) { return textforms::IsRtfDigit(c); }
constexpr int hex_value(char c) { return textforms::RtfHexValue(c); }

// Control characters carry no text in a display line; the reader's own line
// breaks and tabs are added as "\n" and "\t" by their control words.
bool is_dropped_control(char32_t c) {
  return (c < 0x20 && c != 0x09) || (c >= 0x7F && c <= 0x9F);
}

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  char octets[4];
  std::size_t length = 0;
  if (c < 0x800) {
    octets[length++] = static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    octets[length++] = static_cast<char>(0xE0 | (c >> 12));
    octets[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    octets[length++] = static_cast<char>(0xF0 | (c >> 18));
    octets[length++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    octets[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  octets[length++] = static_cast<char>(0x80 | (c & 0x3F));
  out.append(octets, length);
}

// The character that starts at `pos`, moving `pos` past it. A malformed
// sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF,
// cut short) gives U+FFFD and moves on by one octet.
char32_t next_utf8_character(std::string_view text, std::size_t& pos) {
  const charobject::Utf8Character c = charobject::read_utf8(text, pos);
  if (c.length == 0) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += c.length;
  return c.code_point;
}

enum class Destination { kText, kSkip, kFontTable, kColorTable };

struct CharFormat {
  int font = -1;  // -1: the document's default font
  int half_points = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int color = 0;
  bool operator==(const CharFormat&) const = default;
};

struct ParagraphFormat {
  int left_indent = 0;
  int right_indent = 0;
  int first_line_indent = 0;
  RtfAlignment alignment = RtfAlignment::kLeft;
};

struct GroupState {
  CharFormat chars;
  ParagraphFormat paragraph;
  int fallback_count = 1;  // \uc: characters after \uN that only older readers show
  Destination destination = Destination::kText;
};

struct FontEntry {
  int number = 0;
  std::string name;
  bool fixed_pitch = false;
};

struct ColorEntry {
  bool automatic = true;
  int red = 0;
  int green = 0;
  int blue = 0;
};

int clamp_parameter(std::int64_t value, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

bool same_format(const RtfRun& a, const RtfRun& b) {
  return a.font_name == b.font_name && a.fixed_pitch == b.fixed_pitch &&
         a.half_points == b.half_points && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.color == b.color;
}

[[gnu::always_inline]] inline std::optional<char32_t> common_unicode_escape_at(std::string_view line,
                                                                               std::size_t at,
                                                                               std::size_t& end) {
  return textforms::CommonRtfUnicodeEscapeAt(line, at, end);
}

// One pass over one line. Tokens are read and acted on at once; the group
// stack holds the formatting state that each "}" restores.
class LineReader {
 public:
  // With `plain_text`, the reader only appends the text of the line to it
  // (paragraphs joined by "\n"), case-folded with `fold_case`, and builds no
  // document.
  explicit LineReader(std::string_view line, std::string* plain_text = nullptr,
                      bool fold_case = false)
      : line_(line), plain_(plain_text), fold_case_(fold_case) {
    groups_.emplace_back();
    // The text is seldom longer than the RTF it is read from.
    if (plain_ != nullptr) plain_->reserve(plain_->size() + line.size());
  }

  RtfDocument Read() {
    while (pos_ < line_.size()) {
      const char c = line_[pos_];
      if (plain_ != nullptr && state().destination == Destination::kText && !units_.waiting()) {
        if (is_plain_octet(c)) {
          append_plain_stretch();
          continue;
        }
        if (c == '\\' && read_common_unicode_escape()) continue;
      }
      if (c == '{') {
        ++pos_;
        open_group();
      } else if (c == '}') {
        ++pos_;
        close_group();
      } else if (c == '\\') {
        read_control();
      } else {
        ++pos_;
        at_group_start_ = false;
        // Line ends inside RTF are layout of the file, not text.
        if (c != '\r' && c != '\n') emit(cp1252_character(static_cast<unsigned char>(c)));
      }
    }
    flush_high_surrogate();
    if (!runs_.empty()) close_paragraph();
    return std::move(document_);
  }

 private:
  // Printable 7-bit octets that are plain text wherever text is read.
  static bool is_plain_octet(char c) { return kPlainOctets[static_cast<unsigned char>(c)]; }

  // Most of a line is text: its ordinary stretches are copied in one go,
  // eight octets at a time.
  void append_plain_stretch() {
    const std::size_t start = pos_;
    while (line_.size() - pos_ >= 8 && !textforms::HasRtfNonPlainOctet(load_word(pos_))) pos_ += 8;
    while (pos_ < line_.size() && is_plain_octet(line_[pos_])) ++pos_;
    start_plain_paragraph();
    const std::size_t old_size = plain_->size();
    plain_->resize(old_size + (pos_ - start));
    char* out = plain_->data() + old_size;
    line_.copy(out, pos_ - start, start);
    // Plain octets are 7-bit: their folded form is their lower case.
    if (fold_case_) lower_ascii(out, pos_ - start);
    at_group_start_ = false;
  }

  // The escape most lines are full of, "\u" with a character up to U+FFFF
  // in decimal and its one stand-in "?", read without the general steps of
  // read_control (which reads it the same way). False, having read nothing,
  // for any other form.
  bool read_common_unicode_escape() {
    if (state().fallback_count != 1) return false;
    const std::optional<char32_t> value = common_unicode_escape_at(line_, pos_, pos_);
    if (!value) return false;
    at_group_start_ = false;
    put(*value);
    return true;
  }

  std::uint64_t load_word(std::size_t at) const {
    std::uint64_t word;
    std::memcpy(&word, line_.data() + at, sizeof word);
    return word;
  }

  GroupState& state() { return groups_.back(); }

  // The plain text owes a "\n" to every paragraph after the first, written
  // when the paragraph gets text or closes, so an empty rest adds none.
  void start_plain_paragraph() {
    if (!newline_owed_) return;
    *plain_ += '\n';
    newline_owed_ = false;
  }

  void open_group() {
    at_group_start_ = true;
    if (groups_.size() >= kMaxGroupDepth) {
      ++groups_beyond_depth_;
      return;
    }
    groups_.push_back(groups_.back());
  }

  void close_group() {
    at_group_start_ = false;
    if (groups_beyond_depth_ > 0) {
      --groups_beyond_depth_;
      return;
    }
    if (groups_.size() < 2) return;  // a "}" without its "{" closes nothing
    // A font entry may end with its group instead of ";".
    if (state().destination == Destination::kFontTable) commit_font();
    groups_.pop_back();
  }

  // The markup that begins with the "\\" at pos_. Read here from the
  // tokenizer's pieces rather than as a whole token: it is taken for most
  // of the markup of every line shown or searched.
  void read_control() {
    ++pos_;  // the backslash
    if (pos_ >= line_.size()) return;  // a "\\" at the very end is nothing at all
    const char c = line_[pos_];
    if (is_letter(c)) {
      control_word(textforms::ReadRtfControlWord(line_, pos_));
      return;
    }
    ++pos_;
    if (c == '\'') {
      at_group_start_ = false;
      // An escape cut short gives nothing and leaves what follows it as text.
      if (const auto octet = textforms::ReadRtfHexEscape(line_, pos_)) emit(cp1252_character(*octet));
      return;
    }
    control_symbol(c);
  }

  [[gnu::always_inline]] void control_word(const textforms::RtfControlWord& control) {
    const auto& [word, parameter, ended_by_blank] = control;
    const bool first_in_group = at_group_start_;
    at_group_start_ = false;
    if (word == "bin") {
      // Binary data is never text; step over it whatever the destination.
      textforms::SkipRtfBinary(line_, pos_, parameter.value_or(0));
      return;
    }
    if (word == "u" && parameter) {
      unicode_escape(*parameter);
      // "\u123 " is closed by its blank and has nothing after it to skip;
      // "\u123?" and "\u123\'3f" are followed by the stand-in older readers show.
      if (!ended_by_blank) textforms::SkipRtfFallback(line_, pos_, state().fallback_count);
      return;
    }
    if (first_in_group && state().destination != Destination::kSkip) {
      // The plain text needs neither table: it shows no fonts and no colours.
      if (word == "fonttbl") {
        state().destination = plain_ != nullptr ? Destination::kSkip : Destination::kFontTable;
        return;
      }
      if (word == "colortbl") {
        state().destination = plain_ != nullptr ? Destination::kSkip : Destination::kColorTable;
        return;
      }
      if (is_skipped_destination(word)) {
        state().destination = Destination::kSkip;
        return;
      }
    }
    switch (state().destination) {
      case Destination::kText: text_control_word(word, parameter); break;
      case Destination::kFontTable: font_table_control_word(word, parameter); break;
      case Destination::kColorTable: color_table_control_word(word, parameter); break;
      case Destination::kSkip: break;
    }
  }

  void control_symbol(char c) {
    const bool first_in_group = at_group_start_;
    at_group_start_ = false;
    switch (c) {
      case '*':
        // A destination unknown readers must pass over; we know none we show.
        if (first_in_group) state().destination = Destination::kSkip;
        return;
      case '\\':
      case '{':
      case '}':
        emit(static_cast<unsigned char>(c));
        return;
      case '~': emit(0x00A0); return;
      case '_': emit(0x2011); return;
      case '\r':
      case '\n':
        if (state().destination == Destination::kText) close_paragraph();
        return;
      default:
        return;  // "\-" (optional hyphen) and the rest show nothing
    }
  }

  // \uN carries one UTF-16 unit; a character beyond U+FFFF comes as two
  // escapes. A value that is no unit is no character.
  void unicode_escape(std::int64_t value) {
    if (state().destination == Destination::kSkip ||
        state().destination == Destination::kColorTable)
      return;
    const std::optional<char16_t> unit = textforms::RtfUnicodeUnit(value);
    if (!unit) {
      emit(kReplacementCharacter);
      return;
    }
    units_.Add(*unit, [this](char32_t c) { put(c); });
  }

  void flush_high_surrogate() {
    units_.Flush([this](char32_t c) { put(c); });
  }

  // A character of the text; a high surrogate still waiting for its partner
  // stands alone and shows as U+FFFD.
  void emit(char32_t c) {
    flush_high_surrogate();
    put(c);
  }

  void put(char32_t c) {
    switch (state().destination) {
      case Destination::kText:
        if (is_dropped_control(c)) break;
        if (plain_ != nullptr) {
          start_plain_paragraph();
          append_utf8(*plain_, fold_case_ ? FoldCase(c) : c);
        } else {
          append_utf8(run_for_current_format(), c);
        }
        break;
      case Destination::kFontTable:
        if (c == ';') {
          commit_font();
        } else if (!is_dropped_control(c)) {
          append_utf8(font_.name, c);
        }
        break;
      case Destination::kColorTable:
        if (c == ';') commit_color();
        break;
      case Destination::kSkip:
        break;
    }
  }

  void add_text(char32_t c) {
    if (state().destination != Destination::kText) return;
    flush_high_surrogate();
    if (plain_ != nullptr) {
      start_plain_paragraph();
      append_utf8(*plain_, c);
      return;
    }
    append_utf8(run_for_current_format(), c);
  }

  void text_control_word(std::string_view word, std::optional<std::int64_t> parameter) {
    GroupState& s = state();
    const bool switched_on = !parameter || *parameter != 0;
    if (word == "par") {
      close_paragraph();
    } else if (word == "line") {
      add_text('\n');
    } else if (word == "tab") {
      add_text('\t');
    } else if (word == "pard") {
      s.paragraph = ParagraphFormat{};
    } else if (word == "plain") {
      s.chars = CharFormat{};
    } else if (word == "f") {
      s.chars.font = clamp_parameter(parameter.value_or(0), 0, 0xFFFF);
    } else if (word == "fs") {
      s.chars.half_points = parameter && *parameter > 0
                                ? clamp_parameter(*parameter, kMinHalfPoints, kMaxHalfPoints)
                                : kDefaultHalfPoints;
    } else if (word == "b") {
      s.chars.bold = switched_on;
    } else if (word == "i") {
      s.chars.italic = switched_on;
    } else if (word == "ul") {
      s.chars.underline = switched_on;
    } else if (word == "ulnone") {
      s.chars.underline = false;
    } else if (word == "cf") {
      s.chars.color = clamp_parameter(parameter.value_or(0), 0, 0xFFFF);
    } else if (word == "uc") {
      s.fallback_count = clamp_parameter(parameter.value_or(1), 0, kMaxFallbackCount);
    } else if (word == "deff") {
      default_font_ = clamp_parameter(parameter.value_or(0), 0, 0xFFFF);
    } else if (word == "li") {
      s.paragraph.left_indent = clamp_parameter(parameter.value_or(0), -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "ri") {
      s.paragraph.right_indent = clamp_parameter(parameter.value_or(0), -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "fi") {
      s.paragraph.first_line_indent =
          clamp_parameter(parameter.value_or(0), -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "ql") {
      s.paragraph.alignment = RtfAlignment::kLeft;
    } else if (word == "qr") {
      s.paragraph.alignment = RtfAlignment::kRight;
    } else if (word == "qc") {
      s.paragraph.alignment = RtfAlignment::kCenter;
    } else if (word == "qj") {
      s.paragraph.alignment = RtfAlignment::kJustify;
    } else if (auto symbol = symbol_word_character(word)) {
      emit(*symbol);
    }
    // Every other control word changes nothing we show.
  }

  void font_table_control_word(std::string_view word, std::optional<std::int64_t> parameter) {
    if (word == "f") {
      commit_font();
      font_.number = clamp_parameter(parameter.value_or(0), 0, 0xFFFF);
      font_number_seen_ = true;
    } else if (word == "fmodern") {
      font_.fixed_pitch = true;
    } else if (word == "fprq") {
      if (parameter == 1) font_.fixed_pitch = true;
    } else if (word == "uc") {
      state().fallback_count = clamp_parameter(parameter.value_or(1), 0, kMaxFallbackCount);
    }
  }

  void color_table_control_word(std::string_view word, std::optional<std::int64_t> parameter) {
    const int value = clamp_parameter(parameter.value_or(0), 0, 255);
    if (word == "red") {
      color_.red = value;
    } else if (word == "green") {
      color_.green = value;
    } else if (word == "blue") {
      color_.blue = value;
    } else {
      return;
    }
    color_.automatic = false;
  }

  void commit_font() {
    if (font_number_seen_) {
      const auto last = font_.name.find_last_not_of(' ');
      font_.name.erase(last == std::string::npos ? 0 : last + 1);
      const auto first = font_.name.find_first_not_of(' ');
      font_.name.erase(0, first == std::string::npos ? font_.name.size() : first);
      fonts_.push_back(std::move(font_));
    }
    font_ = FontEntry{};
    font_number_seen_ = false;
  }

  void commit_color() {
    colors_.push_back(color_);
    color_ = ColorEntry{};
  }

  // The run that text in the current format goes to: the last one when its
  // format is still in force, else a new one.
  std::string& run_for_current_format() {
    const CharFormat& chars = state().chars;
    if (runs_.empty() || run_format_ != chars) {
      runs_.push_back(resolve(chars));
      run_format_ = chars;
    }
    return runs_.back().text;
  }

  RtfRun resolve(const CharFormat& chars) const {
    RtfRun run;
    const int number = chars.font >= 0 ? chars.font : default_font_;
    // The last entry for a number wins, as it would in a table read in order.
    auto it = std::find_if(fonts_.rbegin(), fonts_.rend(),
                           [number](const FontEntry& f) { return f.number == number; });
    if (it != fonts_.rend()) {
      run.font_name = it->name;
      run.fixed_pitch = it->fixed_pitch;
    } else if (number == 0) {
      run.font_name = kTextFontName;
    } else if (number == 1) {
      run.font_name = kTagFontName;
      run.fixed_pitch = true;
    }
    run.half_points = chars.half_points;
    run.bold = chars.bold;
    run.italic = chars.italic;
    run.underline = chars.underline;
    if (chars.color > 0 && static_cast<std::size_t>(chars.color) < colors_.size()) {
      const ColorEntry& c = colors_[static_cast<std::size_t>(chars.color)];
      if (!c.automatic) {
        constexpr char kHex[] = "0123456789abcdef";
        run.color = "#";
        for (int component : {c.red, c.green, c.blue}) {
          run.color += kHex[component / 16];
          run.color += kHex[component % 16];
        }
      }
    }
    return run;
  }

  void close_paragraph() {
    flush_high_surrogate();
    if (plain_ != nullptr) {
      start_plain_paragraph();
      newline_owed_ = true;
      return;
    }
    RtfParagraph paragraph;
    for (RtfRun& run : runs_) {
      if (!paragraph.runs.empty() && same_format(paragraph.runs.back(), run)) {
        paragraph.runs.back().text += run.text;
      } else {
        paragraph.runs.push_back(std::move(run));
      }
    }
    const ParagraphFormat& format = state().paragraph;
    paragraph.left_indent_twips = format.left_indent;
    paragraph.right_indent_twips = format.right_indent;
    paragraph.first_line_indent_twips = format.first_line_indent;
    paragraph.alignment = format.alignment;
    document_.paragraphs.push_back(std::move(paragraph));
    runs_.clear();
  }

  std::string_view line_;
  std::string* plain_ = nullptr;
  bool fold_case_ = false;
  bool newline_owed_ = false;
  std::size_t pos_ = 0;
  std::vector<GroupState> groups_;
  std::size_t groups_beyond_depth_ = 0;
  bool at_group_start_ = false;
  textforms::RtfUnitJoiner units_;
  int default_font_ = 0;
  std::vector<FontEntry> fonts_;
  FontEntry font_;
  bool font_number_seen_ = false;
  std::vector<ColorEntry> colors_;
  ColorEntry color_;
  std::vector<RtfRun> runs_;
  CharFormat run_format_;
  RtfDocument document_;
};

// Replaces the "20" of the first `marker` that is a whole control word: not
// followed by a further digit, and not behind an escaped backslash.
void replace_first_marker_size(std::string& line, std::string_view marker, std::string_view size) {
  for (std::size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at + 1)) {
    const std::size_t end = at + marker.size();
    if (end < line.size() && is_digit(line[end])) continue;
    std::size_t backslashes = 0;
    while (backslashes < at && line[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 != 0) continue;
    line.replace(end - 2, 2, size);
    return;
  }
}

void append_escaped_html(std::string& html, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\n': html += "<br />"; break;
      default: html += c;
    }
  }
}

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if (!is_utf8_continuation(c)) ++count;
  return count;
}

// How much of a line's text a pane is still given, and how much was left out.
struct TextBudget {
  std::size_t left;
  std::size_t longest_unbroken;
  std::size_t unbroken = 0;  // characters since the last blank, tab or line break
  std::size_t left_out = 0;
};

// `text` escaped, as far as the budget goes, with a zero-width space where a
// run without a blank grows too long.
void append_bounded_html(std::string& html, std::string_view text, TextBudget& budget) {
  std::size_t pos = 0;
  while (pos < text.size() && budget.left > 0) {
    const std::size_t start = pos++;
    while (pos < text.size() && is_utf8_continuation(text[pos])) ++pos;
    --budget.left;
    const char c = text[start];
    if (c == ' ' || c == '\t' || c == '\n') {
      budget.unbroken = 0;
    } else if (++budget.unbroken > budget.longest_unbroken) {
      html += "&#8203;";
      budget.unbroken = 1;
    }
    append_escaped_html(html, text.substr(start, pos - start));
  }
  budget.left_out += count_characters(text.substr(pos));
}

bool is_generic_family(std::string_view family) {
  return family == "sans-serif" || family == "serif" || family == "monospace";
}

// A family name goes into a quoted style attribute: characters that could end
// the quotes or the declaration are left out.
void append_family(std::string& html, std::string_view family) {
  if (is_generic_family(family)) {
    html += family;
    return;
  }
  html += '\'';
  for (char c : family) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet < 0x20 || c == '\'' || c == '"' || c == '\\' || c == ';' || c == '<' ||
        c == '>' || c == '&' || c == '{' || c == '}')
      continue;
    html += c;
  }
  html += '\'';
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

void append_families(std::string& html, const RtfRun& run, const RtfHtmlOptions& options) {
  const bool tag_font = equals_ignoring_case(run.font_name, kTagFontName);
  const bool text_font = run.font_name.empty() || equals_ignoring_case(run.font_name, kTextFontName);
  std::span<const std::string> fallback =
      tag_font || (run.fixed_pitch && !text_font) ? options.tag_families : options.text_families;
  bool first = true;
  if (!tag_font && !text_font) {
    append_family(html, run.font_name);
    first = false;
  }
  for (const std::string& family : fallback) {
    if (!first) html += ", ";
    append_family(html, family);
    first = false;
  }
}

// Twips at the 96 pixels an inch that style sheets count with.
std::string twips_as_pixels(int twips) { return std::to_string(twips / 15) + "px"; }

void append_paragraph_html(std::string& html, const RtfParagraph& paragraph,
                           const RtfHtmlOptions& options, TextBudget& budget) {
  html += "<p";
  switch (paragraph.alignment) {
    case RtfAlignment::kLeft: break;
    case RtfAlignment::kRight: html += " align=\"right\""; break;
    case RtfAlignment::kCenter: html += " align=\"center\""; break;
    case RtfAlignment::kJustify: html += " align=\"justify\""; break;
  }
  html += " style=\"margin-top:0px; margin-bottom:0px; margin-left:";
  html += twips_as_pixels(paragraph.left_indent_twips);
  html += "; margin-right:";
  html += twips_as_pixels(paragraph.right_indent_twips);
  html += "; text-indent:";
  html += twips_as_pixels(paragraph.first_line_indent_twips);
  html += "; white-space:pre-wrap;";
  if (paragraph.runs.empty()) html += " -qt-paragraph-type:empty;";
  html += "\">";
  if (paragraph.runs.empty()) html += "<br />";
  budget.unbroken = 0;
  for (const RtfRun& run : paragraph.runs) {
    if (budget.left == 0) {
      budget.left_out += count_characters(run.text);
      continue;
    }
    html += "<span style=\"font-family:";
    append_families(html, run, options);
    html += "; font-size:";
    html += std::to_string(run.half_points / 2);
    if (run.half_points % 2 != 0) html += ".5";
    html += "pt;";
    if (run.bold) html += " font-weight:700;";
    if (run.italic) html += " font-style:italic;";
    if (run.underline) html += " text-decoration:underline;";
    if (!run.color.empty()) html += " color:" + run.color + ";";
    html += "\">";
    append_bounded_html(html, run.text, budget);
    html += "</span>";
  }
  html += "</p>";
}

// --- The test before decoding ---

bool is_word_octet(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// An octet of the line as the folded text has it when it is shown as itself.
unsigned char folded_octet(char c) {
  const auto octet = static_cast<unsigned char>(c);
  return octet >= 'A' && octet <= 'Z' ? static_cast<unsigned char>(octet - 'A' + 'a') : octet;
}

// One bit per character up to U+FFFF.
using CharacterBits = std::array<std::uint64_t, 0x10000 / 64>;

bool has_bit(const CharacterBits& bits, char32_t c) {
  return c < 0x10000 && ((bits[c / 64] >> (c % 64)) & 1) != 0;
}

// The characters that read as a word octet once case-folded. Looked up for
// every escape of every line a search tests: made once.
const CharacterBits& word_characters() {
  static const CharacterBits bits = [] {
    CharacterBits made{};
    for (char32_t u = 0; u < 0x10000; ++u) {
      const char32_t folded = FoldCase(u);
      if (folded < 0x80 && is_word_octet(static_cast<unsigned char>(folded)))
        made[u / 64] |= std::uint64_t{1} << (u % 64);
    }
    return made;
  }();
  return bits;
}

// Whether the text character `c` reads as a word octet once case-folded.
bool folds_to_word_octet(char32_t c) { return has_bit(word_characters(), c); }

// Sixteen octets of a line, handled as one.
using Octets16 = unsigned char __attribute__((vector_size(16)));

Octets16 load16(const char* at) {
  Octets16 octets;
  std::memcpy(&octets, at, sizeof octets);
  return octets;
}

// One bit for each of sixteen lanes whose comparison held (lanes of all ones).
std::uint32_t lane_bits(Octets16 lanes) {
#if defined(__SSE2__)
  return static_cast<std::uint32_t>(_mm_movemask_epi8(std::bit_cast<__m128i>(lanes)));
#else
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(lanes[i] >> 7) << i;
  return bits;
#endif
}

// Whether `word` (lower case) stands in `line` at `at`, letters of the line
// in either case.
bool folded_word_at(std::string_view line, std::size_t at, std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i)
    if (folded_octet(line[at + i]) != static_cast<unsigned char>(word[i])) return false;
  return true;
}

// The case-folded octets `word` (letters already lower case) in `line`,
// letters of `line` in either case. Places where the first and the last
// octet of the word stand are found sixteen at a time, then tried.
bool contains_folded(std::string_view line, std::string_view word) {
  if (word.empty()) return true;
  if (line.size() < word.size()) return false;
  const std::size_t span = word.size() - 1;
  // The 0x20 bit set makes capital letters small (and a few other octets
  // something else, which the trial then turns away).
  const Octets16 first = Octets16{} + static_cast<unsigned char>(word.front());
  const Octets16 last = Octets16{} + static_cast<unsigned char>(word.back());
  std::size_t at = 0;
  for (; at + span + 16 <= line.size(); at += 16) {
    const Octets16 starts = (load16(line.data() + at) | 0x20) == first;
    const Octets16 ends = (load16(line.data() + at + span) | 0x20) == last;
    for (std::uint32_t places = lane_bits(starts & ends); places != 0; places &= places - 1)
      if (folded_word_at(line, at + static_cast<std::size_t>(std::countr_zero(places)), word)) return true;
  }
  for (; at + span < line.size(); ++at)
    if (folded_word_at(line, at, word)) return true;
  return false;
}

// Looks for what could make a word of the line's text that its octets do
// not show in one piece: a word character from an escape, or a word
// character of the text followed by markup that shows nothing and another
// word character. Such markup always stands right after the first word
// character, so the markup is read only there: most lines are passed over
// eight octets at a time. Markup that shows a character that is no word
// character (a paragraph, a tab, "\u8225?") ends a word, and a group that
// shows nothing ("{\*...}", the font table) is passed over whole.
class WordJoinScan {
 public:
  explicit WordJoinScan(std::string_view line) : line_(line), word_characters_(word_characters()) {}

  // True when a word could be joined across markup or come from an escape.
  bool Found() {
    const std::size_t size = line_.size();
    std::size_t groups = 0;
    std::size_t from = 0;
    // Sixteen octets at a time, looking only at the markup among them.
    for (; from + 16 <= size; from += 16) {
      const Octets16 octets = load16(line_.data() + from);
      const Octets16 markup = (octets == '\\') | (octets == '{') | (octets == '}') | (octets == 0x7F) |
                              (octets < 0x20);
      for (std::uint32_t places = lane_bits(markup); places != 0; places &= places - 1) {
        if (at_markup(from + static_cast<std::size_t>(std::countr_zero(places)), groups)) return true;
      }
    }
    for (; from < size; ++from)
      if (at_markup(from, groups)) return true;
    return false;
  }

 private:
  // The markup at `at`, with `groups` counting the braces so far: true when
  // a word could be joined there or come from the escape there.
  bool at_markup(std::size_t at, std::size_t& groups) {
    const char c = line_[at];
    if (c == '{' && ++groups > kDeepestGroup) return true;  // deeper groups share the reader's state
    const char next = at + 1 < line_.size() ? line_[at + 1] : '\0';
    // The escape most lines are full of, read here without a call.
    std::size_t end = 0;
    if (c == '\\' && next == 'u') {
      if (const auto unit = common_unicode_escape_at(line_, at, end))
        return is_dropped_control(*unit) || has_bit(word_characters_, *unit);
    }
    // Letter escapes, and "\bin", whose data can hold anything, wherever
    // they stand; other markup right after a word character.
    const bool escape = c == '\\' && (next == 'u' || next == '\'' || next == 'b');
    return (escape || (at > 0 && is_word_octet(folded_octet(line_[at - 1])))) && joins_or_shows_word(at);
  }

  // At `at`: true when the escape there shows a word character, or when a
  // word character of the text just before it is joined by markup from
  // there to another.
  bool joins_or_shows_word(std::size_t at) {
    const char c = line_[at];
    // Binary data is passed over by length, whatever it holds: markup read
    // anywhere after it may be no markup at all. Such a line is left to the
    // decoding.
    if (c == '\\' && at + 1 < line_.size() && line_[at + 1] == 'b' && word_at(at) == "bin") return true;
    if (c == '\\' && at + 1 < line_.size() && (line_[at + 1] == 'u' || line_[at + 1] == '\'')) {
      std::size_t end = 0;
      // Most escapes of a line: a character that ends any word, or one that
      // is a word character or shows nothing (see shows_unit).
      if (const auto unit = common_unicode_escape_at(line_, at, end))
        return is_dropped_control(*unit) || folds_to_word_octet(*unit);
      pos_ = at;
      word_before_ = false;
      if (control()) return true;
    }
    const auto octet = static_cast<unsigned char>(c);
    const bool is_markup =
        c == '\\' || c == '{' || c == '}' || octet == 0x7F || (octet < 0x20 && c != '\t');
    return is_markup && at > 0 && is_word_octet(folded_octet(line_[at - 1])) && text_ends_at(at) &&
           joins_at(at);
  }

  // Whether the word character just before `at` may be text: false only when
  // it surely ends a control word ("\f0", "\fs20") or a "\'hh" escape.
  bool text_ends_at(std::size_t at) const {
    std::size_t start = at;
    while (start > 0 && is_digit(line_[start - 1])) --start;
    const std::size_t digits_start = start;
    while (start > 0 && is_letter(line_[start - 1])) --start;
    if (start == 0 || line_[start - 1] != '\\') {
      // "\'hh": two hexadecimal digits after "\'".
      return !(at >= 4 && line_[at - 3] == '\'' && line_[at - 4] == '\\' &&
               hex_value(line_[at - 2]) >= 0 && hex_value(line_[at - 1]) >= 0 &&
               odd_backslashes_before(at - 3));
    }
    // Letters then digits after a "\" that is not itself escaped.
    return start == digits_start || !odd_backslashes_before(start);
  }

  // Whether the run of "\" that ends just before `at` is odd: its last one
  // then starts a control word.
  bool odd_backslashes_before(std::size_t at) const {
    std::size_t count = 0;
    while (at > count && line_[at - 1 - count] == '\\') ++count;
    return count % 2 == 1;
  }

  // With a word character of the text just before `at`: whether the markup
  // from `at` on shows nothing up to another word character (or shows one).
  bool joins_at(std::size_t at) {
    pos_ = at;
    word_before_ = true;
    while (pos_ < line_.size() && word_before_) {
      const auto c = static_cast<unsigned char>(line_[pos_]);
      if (kPlainOctets[c]) return is_word_octet(folded_octet(line_[pos_]));
      if (c == '{') {
        ++pos_;
        if (starts_hidden_group() && !pass_hidden_group()) return true;
      } else if (c == '}') {
        ++pos_;
      } else if (c == '\\') {
        if (control()) return true;
      } else if (c == '\t' || c >= 0x80) {
        return false;  // a tab, or an 8-bit octet read in code page 1252
      } else {
        ++pos_;  // other control characters show nothing
      }
    }
    return false;
  }

  // Group depth from which the reader shares one state for deeper groups.
  static constexpr std::size_t kDeepestGroup = kMaxGroupDepth / 2;

  // The control word at `at` ("\" and letters), without moving.
  std::string_view word_at(std::size_t at) const {
    std::size_t end = at + 1;
    while (end < line_.size() && is_letter(line_[end])) ++end;
    return line_.substr(at + 1, end - at - 1);
  }

  // After "{": whether the group shows nothing at all.
  bool starts_hidden_group() const {
    if (pos_ + 1 >= line_.size() || line_[pos_] != '\\') return false;
    if (line_[pos_ + 1] == '*') return true;
    const std::string_view word = word_at(pos_);
    return word == "fonttbl" || word == "colortbl" || is_skipped_destination(word);
  }

  // Passes over a hidden group to just after its "}"; false where that
  // cannot be done safely (binary data in it).
  bool pass_hidden_group() {
    std::size_t depth = 1;
    while (pos_ < line_.size()) {
      const char c = line_[pos_];
      if (c == '\\') {
        if (word_at(pos_) == "bin") return false;
        pos_ += 2;  // an escaped brace or backslash is no group
        continue;
      }
      ++pos_;
      if (c == '{') ++depth;
      if (c == '}' && --depth == 0) break;
    }
    return true;
  }

  // One control word or symbol at pos_. True when it shows a word character.
  bool control() {
    std::size_t end = 0;
    // The stand-in "?" of the common escape follows the character it shows.
    if (const auto unit = common_unicode_escape_at(line_, pos_, end)) {
      pos_ = end;
      return shows_unit(*unit);
    }
    const RtfToken token = textforms::ReadRtfToken(line_, pos_);
    if (token.kind == RtfTokenKind::kHexEscape) {
      // Cut short, it shows nothing.
      return token.octet && shows(cp1252_character(*token.octet));
    }
    if (token.kind == RtfTokenKind::kControlSymbol) {
      switch (token.symbol.value_or('\0')) {
        case '\\': case '{': case '}': case '~': case '_': case '\r': case '\n':
          word_before_ = false;  // a character that is no word character, or a paragraph
          return false;
        default:
          return false;  // shows nothing
      }
    }
    const auto& [word, parameter, ended_by_blank] = token.control;
    if (word == "bin") return true;
    if (word == "u" && parameter) {
      const std::optional<char16_t> unit = textforms::RtfUnicodeUnit(*parameter);
      // The first half of a surrogate pair shows nothing yet, and nothing at
      // all when a hidden group comes before its second half: the line is
      // left to the decoding, which is rare enough.
      if (unit && *unit >= 0xD800 && *unit <= 0xDBFF) return true;
      return shows_unit(unit.value_or(kReplacementCharacter));
    }
    // Without a word before it, a word that shows nothing changes nothing.
    if (word_before_ && (word == "par" || word == "line" || word == "tab" || symbol_word_character(word)))
      word_before_ = false;
    return false;
  }

  // An escape shows `c`: true when it is a word character. A control
  // character shows nothing; any other character ends a word.
  bool shows(char32_t c) {
    if (is_dropped_control(c)) return false;
    word_before_ = false;
    return folds_to_word_octet(c);
  }

  // The same for "\u": the stand-in after it follows a character that ends a
  // word, unless the escape shows nothing, when the stand-ins it hides would
  // have to be counted as the reader counts them: such a line is left to the
  // decoding.
  bool shows_unit(char32_t c) { return is_dropped_control(c) || shows(c); }

  std::string_view line_;
  const CharacterBits& word_characters_;
  std::size_t pos_ = 0;
  bool word_before_ = false;  // the last text shown ends with a word character
};

}  // namespace

bool RtfLineMayContainWord(std::string_view line, std::string_view word) {
  return contains_folded(line, word) || WordJoinScan(line).Found();
}

RtfDocument ParseRtfLine(std::string_view line) { return LineReader(line).Read(); }

std::string ApplyFontSize(std::string_view line, int font_size) {
  std::string shown(line);
  if (font_size == kLineFontSize) return shown;
  const std::string size = std::to_string(font_size);
  replace_first_marker_size(shown, "\\f0\\fs20", size);
  replace_first_marker_size(shown, "\\f1\\fs20", size);
  return shown;
}

std::string RtfToHtml(std::string_view line, const RtfHtmlOptions& options) {
  const RtfDocument document = ParseRtfLine(ApplyFontSize(line, options.font_size));
  std::string html;
  TextBudget budget{options.most_characters, options.longest_unbroken};
  for (const RtfParagraph& paragraph : document.paragraphs) {
    if (budget.left > 0) {
      append_paragraph_html(html, paragraph, options, budget);
      continue;
    }
    for (const RtfRun& run : paragraph.runs) budget.left_out += count_characters(run.text);
  }
  if (budget.left_out > 0)
    html += "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
            "text-indent:0px; white-space:pre-wrap;\"><span style=\"font-style:italic;\">[... " +
            std::to_string(budget.left_out) + " more characters not shown]</span></p>";
  return html;
}

std::string RtfToPlainText(std::string_view line) {
  std::string text;
  AppendRtfPlainText(line, text);
  return text;
}

void AppendRtfPlainText(std::string_view line, std::string& text, bool fold_case) {
  LineReader(line, &text, fold_case).Read();
}

std::string RtfEscape(std::string_view text) {
  std::string rtf;
  rtf.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = next_utf8_character(text, pos);
    if (c == '\\' || c == '{' || c == '}') {
      // "?"-closed like every other escape: a blank-closed "\u123 " would
      // make a standard reader drop the character after it.
      textforms::AppendRtfUnicodeEscape(rtf, c);
    } else if (c == '\t') {
      rtf += "\\tab ";
    } else if (c < 0x20 || c == 0x7F) {
      rtf += ' ';
    } else if (c < 0x80) {
      rtf += static_cast<char>(c);
    } else if (c < 0x10000) {
      textforms::AppendRtfUnicodeEscape(rtf, c);
    } else {
      textforms::AppendRtfUnicodeEscape(rtf, 0xD800 + ((c - 0x10000) >> 10));
      textforms::AppendRtfUnicodeEscape(rtf, 0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return rtf;
}

}  // namespace marc::reviewapp
