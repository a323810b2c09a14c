// The blank that ends a subfield's data held in MARC-8, and the escape
// sequence in front of it, as the reader of MARC-8 reads the data: asked of
// the data, and of its beginnings one after another by the trim of its end.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/char_codec.h"
#include "charprops/char_properties.h"
#include "convert/convert_internal.h"
#include "recordstore/record_types.h"

namespace marc::convert {

namespace {

using recordstore::kEscape;

constexpr std::size_t kNone = std::string_view::npos;

// Whether a blank stands in `utf8` with one combining mark or more behind
// the last one, and nothing else.
bool ends_in_marked_blank(std::string_view utf8) {
  const std::size_t blank = utf8.rfind(' ');
  if (blank == kNone || blank + 1 == utf8.size()) return false;
  for (std::size_t at = blank + 1; at < utf8.size();) {
    const std::size_t length = charobject::read_utf8(utf8, at).length;
    if (length == 0 || !charprops::begins_with_combining_mark(utf8.substr(at))) return false;
    at += length;
  }
  return true;
}

// Whether `octet` may stand behind the "&" of a numeric reference: "#", "x"
// or "X", a hexadecimal digit, ";".
bool may_stand_in_reference(char octet) {
  return octet == '#' || octet == 'x' || octet == 'X' || octet == ';' || (octet >= '0' && octet <= '9') ||
         (octet >= 'a' && octet <= 'f') || (octet >= 'A' && octet <= 'F');
}

// Whether `utf8` holds a character that is neither a combining mark nor one
// that may stand in a numeric reference; false as well where it holds an
// octet that begins no character.
bool holds_other_than_marks(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = charobject::read_utf8(utf8, at).length;
    if (length == 0) return false;
    const std::string_view character = utf8.substr(at, length);
    if (!charprops::begins_with_combining_mark(character) &&
        !(length == 1 && may_stand_in_reference(character.front()))) {
      return true;
    }
    at += length;
  }
  return false;
}

// The answers to whether the octet 20 is a blank, for the last few G0 codes
// asked of in a set of one letter (of a longer one each is asked afresh).
class OctetBlankAnswers {
 public:
  template <class Ask>
  bool Of(std::string_view set_letter, const Marc8SetCode& g0, Ask&& ask) {
    if (set_letter.size() != 1) return ask();
    const char letter = set_letter.front();
    for (std::size_t i = 0; i < count_; ++i) {
      if (letters_[i] == letter && codes_[i] == g0) return answers_[i];
    }
    const std::size_t i = count_ < kKept ? count_++ : next_++ % kKept;
    letters_[i] = letter;
    codes_[i] = g0;
    answers_[i] = ask();
    return answers_[i];
  }

 private:
  static constexpr std::size_t kKept = 4;
  char letters_[kKept] = {};
  Marc8SetCode codes_[kKept];
  bool answers_[kKept] = {};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

bool Marc8ClosingBlankCarriesMarks(std::string_view data, std::string_view set_letter) {
  if (data.empty() || data.back() != ' ') return false;
  // A blank that an escape sequence takes as its own is no character.
  bool other_sets = false;
  if (Marc8ClosingEscapeStart(data, other_sets) != kNone) return false;
  return ends_in_marked_blank(Marc8SubfieldDataToUtf8(data, set_letter));
}

namespace {

// Whether the step of a piece read three octets at a time that holds its
// first octet (or its last, where `at_end`) holds an octet other than 20;
// false where the piece holds a reference, a step of its own length.
bool ThreeOctetStepHoldsNoBlank(std::string_view piece, bool at_end) {
  if (std::memchr(piece.data(), '&', piece.size()) != nullptr) return false;
  const std::size_t start = at_end ? (piece.size() - 1) / 3 * 3 : 0;
  const std::size_t end = std::min(start + 3, piece.size());
  for (std::size_t at = start; at < end; ++at) {
    if (piece[at] != ' ') return true;
  }
  return false;
}

// Whether the character of `piece`, read in a G0 set that reads three
// octets at a time or not, that holds its first octet (or its last, where
// `at_end`) is told to be no blank: an octet other than 20, or such a step.
bool EdgeCharacterIsNoBlank(std::string_view piece, bool three_octets, bool at_end) {
  if ((at_end ? piece.back() : piece.front()) != ' ') return true;
  return three_octets && ThreeOctetStepHoldsNoBlank(piece, at_end);
}

}  // namespace

bool Marc8EdgesHoldNoBlank(std::string_view data) {
  // Without a delimiter every escape octet begins an escape sequence and
  // ends a piece: where the sequences and pieces stand, and the G0 set of
  // each, is told by the octets of the sequences alone. Most such data is
  // a few octets long: it is looked at octet by octet, once.
  const char* const end = data.data() + data.size();
  bool three_octets = false;  // the G0 set in force reads three octets at a time
  const auto past_sequences = [&three_octets, end](const char* p) {
    while (p != end && *p == kEscape) {
      const std::string_view after(p + 1, static_cast<std::size_t>(end - p - 1));
      const std::string_view designation = after.substr(0, Marc8DesignationLength(after));
      // A designation into G0 replaces the set there.
      if (!designation.empty() && !Marc8DesignatesIntoG1(designation)) three_octets = ReadsThreeOctets(designation);
      p += 1 + designation.size();
    }
    return p;
  };
  const char* piece = past_sequences(data.data());
  if (piece == end) return true;  // escape sequences alone
  // The first piece and the last, each at least one octet long: a run of
  // sequences ends at an octet other than an escape.
  std::string_view first;
  bool first_three_octets = false;
  std::string_view last;
  bool last_three_octets = false;
  while (piece != end) {
    const bool piece_three_octets = three_octets;
    const char* piece_end = piece;
    for (; piece_end != end && *piece_end != kEscape; ++piece_end) {
      if (*piece_end == recordstore::kSubfieldDelimiter) return false;
    }
    last = std::string_view(piece, static_cast<std::size_t>(piece_end - piece));
    last_three_octets = piece_three_octets;
    if (first.data() == nullptr) {
      first = last;
      first_three_octets = piece_three_octets;
    }
    piece = past_sequences(piece_end);
  }
  return EdgeCharacterIsNoBlank(first, first_three_octets, false) &&
         EdgeCharacterIsNoBlank(last, last_three_octets, true);
}

// An escape sequence of the data, and the piece in front of it: where they
// begin, the codes in force over the piece and those behind the sequence.
struct Marc8DataBeginnings::Escape {
  std::size_t piece_start = 0;
  std::size_t start = 0;
  Marc8Codes codes;
  Marc8Codes next;
};

Marc8DataBeginnings::Marc8DataBeginnings(std::string_view data, std::string_view set_letter)
    : data_(data), set_letter_(set_letter), first_character_start_(data.size()) {
  // Room for every escape sequence at once.
  const auto escape_octets = static_cast<std::size_t>(std::count(data.begin(), data.end(), kEscape));
  escapes_.reserve(escape_octets);
  sequences_.reserve(escape_octets);
  // Whether the octet 20 is a blank is asked of a piece that holds one in a
  // set other than the default one, which reads it as one; the answers for
  // the last few sets are kept in each thread, as the data of subfield after
  // subfield is read.
  thread_local OctetBlankAnswers answers;
  ForEachPiece(data, [&](std::string_view piece, const Marc8Codes& codes, std::string_view escape,
                         const Marc8Codes& next) {
    const bool blanks = !(codes.g0 == "s") && piece.find(' ') != kNone;
    NotePiece(piece, ReadsThreeOctets(codes.g0),
              !blanks || answers.Of(set_letter_, codes.g0, [&] { return ReadsOctet20AsBlank(codes.g0); }));
    if (escape.empty()) return;
    const auto start = static_cast<std::size_t>(escape.data() - data_.data());
    escapes_.push_back({static_cast<std::size_t>(piece.data() - data_.data()), start, codes, next});
    const std::string_view designation = escape.substr(1);
    sequences_.push_back({start, start + escape.size(), !(next.g0 == "s" && next.g1 == "s"),
                          Marc8DesignationBringsBasicLatinBack(designation)});
  });
}

bool Marc8DataBeginnings::ReadsOctet20AsBlank(std::string_view g0) const {
  if (g0 == "s") return true;
  // A set without a blank reads the octet as no character: it stands for a
  // blank all the same, as the readers of other libraries read it.
  std::string utf8;
  bool changed = false;
  return !TranslateOneCharacter(set_letter_, g0, " ", utf8, changed) || utf8 == " ";
}

void Marc8DataBeginnings::NotePiece(std::string_view piece, bool three_octets, bool octet_20_is_blank) {
  const auto start = static_cast<std::size_t>(piece.data() - data_.data());
  if (!octet_20_is_blank) {
    // Extended Latin read into G0 in the variant V reads it as a letter.
    if (!piece.empty()) NoteCharacters(start, start + piece.size());
    return;
  }
  if (three_octets) {
    // Step by step as the reader reads the piece: a step of octets 20 alone
    // is a blank. The steps between blanks are noted together.
    std::size_t characters = kNone;  // where the steps since the last blank begin
    std::size_t last_step = 0;        // where the last of them begins
    for (std::size_t at = 0; at < piece.size();) {
      const std::size_t length = ThreeOctetStepLength(piece, at);
      if (piece.substr(at, length).find_first_not_of(' ') == std::string_view::npos) {
        if (characters != kNone) NoteCharacters(start + characters, start + at, start + last_step);
        characters = kNone;
        NoteBlanks(start + at, start + at, start + at + length);
      } else {
        if (characters == kNone) characters = at;
        last_step = at;
      }
      at += length;
    }
    if (characters != kNone) NoteCharacters(start + characters, start + piece.size(), start + last_step);
    return;
  }
  // Octet by octet: the blanks at either edge of the piece, and what stands
  // between them. Each edge is read only as far as its blanks go.
  const std::size_t first = piece.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    if (!piece.empty()) NoteBlanks(start, start + piece.size() - 1, start + piece.size());
    return;
  }
  if (first > 0) NoteBlanks(start, start + first - 1, start + first);
  const std::size_t last = piece.find_last_not_of(' ');
  NoteCharacters(start + first, start + last + 1);
  if (last + 1 < piece.size()) NoteBlanks(start + last + 1, start + piece.size() - 1, start + piece.size());
}

void Marc8DataBeginnings::NoteCharacters(std::size_t start, std::size_t end, std::size_t last) {
  // The piece being noted stands in front of the escape sequence to be
  // noted next.
  if (first_character_start_ == data_.size()) {
    first_character_start_ = start;
    first_character_piece_ = escapes_.size();
  }
  last_character_start_ = last == kNone ? end - 1 : last;
  last_character_end_ = end;
  last_character_piece_ = escapes_.size();
  first_closing_blank_ = kNone;
}

void Marc8DataBeginnings::NoteBlanks(std::size_t start, std::size_t last, std::size_t end) {
  if (first_character_start_ == data_.size()) {
    last_opening_blank_ = last;
    last_opening_blank_end_ = end;
  }
  if (first_closing_blank_ == kNone) first_closing_blank_ = start;
}

std::string Marc8DataBeginnings::Utf8From(std::size_t at) const {
  // The codes behind the last escape sequence in front of `at`.
  const auto behind = std::partition_point(sequences_.begin(), sequences_.end(),
                                           [at](const EscapeSequence& sequence) { return sequence.end <= at; });
  const auto escapes_in_front = static_cast<std::size_t>(behind - sequences_.begin());
  const Marc8Codes codes = escapes_in_front == 0 ? Marc8Codes() : escapes_[escapes_in_front - 1].next;
  PendingMarks pending;
  const Marc8Reading reading{set_letter_, LatinMarkClasses(), pending};
  std::string utf8;
  bool error = false;
  TranslatePiecesToUtf8(reading, data_.substr(at), codes, utf8, error, nullptr);
  if (utf8.find("&#") != kNone) DecodeNumericReferences(utf8);
  return utf8;
}

bool Marc8DataBeginnings::PlainCharacterAt(std::size_t at, std::size_t piece, char reference_edge) const {
  const auto octet = static_cast<unsigned char>(data_[at]);
  // A code behind a subfield delimiter is read with it.
  if (octet <= ' ' || octet >= 0x7F || octet == static_cast<unsigned char>(reference_edge) ||
      (at > 0 && data_[at - 1] == recordstore::kSubfieldDelimiter)) {
    return false;
  }
  const Marc8Codes codes = piece < escapes_.size() ? escapes_[piece].codes
                           : escapes_.empty()      ? Marc8Codes()
                                                   : escapes_.back().next;
  if (codes.g0 == "s") return true;
  if (ReadsThreeOctets(codes.g0)) {
    // The East Asian set has no combining marks: a step of three graphic
    // octets it reads as a character is one.
    const std::string_view step = data_.substr(at, 3);
    if (step.size() != 3 || step.find('&') != kNone) return false;
    for (const char c : step.substr(1)) {
      if (c < ' ' || c > 0x7E) return false;
    }
    return !LookupEacc(static_cast<std::uint32_t>(static_cast<unsigned char>(step[0])) << 16 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(step[1])) << 8 |
                       static_cast<unsigned char>(step[2]))
                .empty();
  }
  // Some characters the set reads as spacing ones are marks to Unicode.
  const Utf8Octets& read = RememberedPieceSetsFor(codes, set_letter_).table0[octet];
  return !read.empty() && read.combining_class == 0 && !charprops::begins_with_combining_mark(read.view());
}

bool Marc8DataBeginnings::FirstCharacterIsPlain() const {
  return first_character_start_ < data_.size() && PlainCharacterAt(first_character_start_, first_character_piece_, '&');
}

bool Marc8DataBeginnings::LastCharacterIsPlain() const {
  return last_character_end_ > 0 && PlainCharacterAt(last_character_start_, last_character_piece_, ';');
}

Marc8DataBeginnings::~Marc8DataBeginnings() = default;

const Marc8DataBeginnings::Escape* Marc8DataBeginnings::LastEscapeWithin(std::size_t length) const {
  const auto behind = std::partition_point(escapes_.begin(), escapes_.end(),
                                           [length](const Escape& escape) { return escape.start < length; });
  return behind == escapes_.begin() ? nullptr : &*(behind - 1);
}

// A beginning is cut into pieces as the data is up to its last escape
// sequence: an escape sequence is read of graphic octets alone, so that none
// takes an escape octet behind it, and the data holds no text that the
// reader of a piece looks at beyond the next escape octet. The sequence
// itself may be cut short by the end of the beginning, and the text behind
// it is cut afresh: from the piece in front of it on, the beginning is read
// from the codes in force there.
std::size_t Marc8DataBeginnings::ClosingEscapeStart(std::size_t length, bool& other_sets) const {
  other_sets = false;
  const Escape* const last = LastEscapeWithin(length);
  if (last == nullptr) return kNone;
  const std::size_t start =
      ClosingEscapeStartFrom(data_.substr(last->piece_start, length - last->piece_start), last->codes, other_sets);
  return start == kNone ? kNone : last->piece_start + start;
}

bool Marc8DataBeginnings::ClosingBlankCarriesMarks(std::size_t length) const {
  const std::string_view beginning = data_.substr(0, length);
  if (beginning.empty() || beginning.back() != ' ') return false;
  bool other_sets = false;
  if (ClosingEscapeStart(length, other_sets) != kNone) return false;
  if (const Escape* const last = LastEscapeWithin(length)) {
    // What the reader gives for the text behind that piece, with the marks
    // the piece carries over the escape sequence, ends its UTF-8 of the
    // beginning. The references are decoded from the end of the text, each
    // reading only what stands behind it: this decodes alone as it does
    // there, but that a reference in front may take octets off its front,
    // none but those a reference is written with. Its blanks, and all from
    // the first on, end the beginning's UTF-8 as they stand here.
    PendingMarks pending;
    const Marc8Reading reading{set_letter_, LatinMarkClasses(), pending};
    std::string utf8;
    bool error = false;
    std::size_t piece_end = 0;
    TranslatePiecesToUtf8(reading, beginning.substr(last->piece_start), last->codes, utf8, error, &piece_end);
    utf8.erase(0, piece_end);
    if (utf8.find("&#") != kNone) DecodeNumericReferences(utf8);
    if (utf8.find(' ') != kNone) return ends_in_marked_blank(utf8);
    // Without a blank here, the last blank of the beginning's UTF-8 stands in
    // front of all of this that no reference takes: a character other than a
    // mark that no reference takes keeps it from carrying marks alone.
    if (holds_other_than_marks(utf8)) return false;
  }
  return ends_in_marked_blank(Marc8SubfieldDataToUtf8(beginning, set_letter_));
}

}  // namespace marc::convert
