// The right-to-left pattern of 880 fields in Hebrew or Arabic: right-to-left
// marks at the edges of each subfield, and the date of an 880 linked to a 260
// embedded left to right.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "convert/convert_internal.h"
#include "recordstore/record_types.h"

namespace marc::convert {

namespace {

using recordstore::kSubfieldDelimiter;

constexpr std::size_t kNone = std::string::npos;

bool is_hebrew_or_arabic(char32_t cp) {
  return (cp >= 0x05D0 && cp <= 0x05F4) || (cp >= 0x0600 && cp <= 0x06FF);
}

bool has_hebrew_or_arabic(std::string_view text) {
  for (std::size_t p = 0; p < text.size();) {
    const auto lead = static_cast<unsigned char>(text[p]);
    const std::size_t length = Utf8Length(lead);
    if (length == 2 && p + 1 < text.size()) {
      const char32_t cp = static_cast<char32_t>((lead & 0x1F) << 6 |
                                                (static_cast<unsigned char>(text[p + 1]) & 0x3F));
      if (is_hebrew_or_arabic(cp)) return true;
    }
    p += length;
  }
  return false;
}

// A field's text as the pattern walks it from its end, taking insertions
// anywhere. Its octets lie in one buffer with a gap where the last insertion
// went: the next insertion moves only the octets between the two places,
// never the rest of the text, and the walk inserts near where it is. What
// the pattern adds at the end of the field is held apart behind the buffer,
// so that it costs nothing to reach from the front.
class GapText {
 public:
  explicit GapText(std::string_view text) : gap_begin_(text.size()), gap_end_(text.size() + room_for(text.size())) {
    buffer_.reserve(gap_end_);
    buffer_.assign(text);
    buffer_.resize(gap_end_);
  }

  std::size_t size() const { return body_size() + tail_.size(); }

  char operator[](std::size_t at) const {
    if (at < gap_begin_) return buffer_[at];
    const std::size_t behind = at - gap_begin_;
    return behind < back_size() ? buffer_[gap_end_ + behind] : tail_[behind - back_size()];
  }

  // Whether the octets from `at` on begin with `octets`.
  bool HoldsAt(std::size_t at, std::string_view octets) const {
    if (at > size() || size() - at < octets.size()) return false;
    // Most often in front of the gap, or behind it, in one piece.
    if (at + octets.size() <= gap_begin_) return std::string_view(buffer_).substr(at, octets.size()) == octets;
    if (at >= gap_begin_ && at - gap_begin_ + octets.size() <= back_size()) {
      return std::string_view(buffer_).substr(gap_end_ + (at - gap_begin_), octets.size()) == octets;
    }
    for (std::size_t i = 0; i < octets.size(); ++i) {
      if ((*this)[at + i] != octets[i]) return false;
    }
    return true;
  }

  // Overwrites the octet at `at`, below size().
  void Set(std::size_t at, char octet) {
    if (at < gap_begin_) {
      buffer_[at] = octet;
      return;
    }
    const std::size_t behind = at - gap_begin_;
    if (behind < back_size()) {
      buffer_[gap_end_ + behind] = octet;
    } else {
      tail_[behind - back_size()] = octet;
    }
  }

  // Inserts `octets` in front of the octet at `at`; at the end for size().
  void Insert(std::size_t at, std::string_view octets) {
    const std::size_t body = body_size();
    // Where the buffer and the part held apart meet, the cheaper side takes
    // the octets.
    if (at > body || (at == body && !tail_.empty() && tail_.size() < back_size())) {
      tail_.insert(at - body, octets);
      return;
    }
    move_gap_to(at);
    if (gap_end_ - gap_begin_ < octets.size()) grow_gap(octets.size());
    std::copy(octets.begin(), octets.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(gap_begin_));
    gap_begin_ += octets.size();
  }

  // Inserts `octets` in front of the last octet; size() is at least 1.
  void InsertBeforeLast(std::string_view octets) {
    if (tail_.empty()) {
      // The last octet goes over to the part held apart.
      if (back_size() > 0) {
        tail_.push_back(buffer_.back());
        buffer_.pop_back();
      } else {
        tail_.push_back(buffer_[--gap_begin_]);
      }
    }
    tail_.insert(tail_.size() - 1, octets);
  }

  void Append(std::string_view octets) { tail_.append(octets); }

  // The first `octet` at or behind `from`; kNone when there is none.
  std::size_t Find(char octet, std::size_t from) const {
    if (from >= gap_begin_ && tail_.empty()) {
      // Behind the gap, where the walk finds the end of its subfield.
      const std::size_t found = std::string_view(buffer_).find(octet, gap_end_ + (from - gap_begin_));
      return found == std::string_view::npos ? kNone : found - (gap_end_ - gap_begin_);
    }
    for (const Part& part : parts()) {
      if (from < part.start + part.octets.size()) {
        const std::size_t in_part = from > part.start ? from - part.start : 0;
        const std::size_t found = part.octets.find(octet, in_part);
        if (found != std::string_view::npos) return part.start + found;
      }
    }
    return kNone;
  }

  // The last `octet` at or in front of `at`; kNone when there is none.
  std::size_t FindLast(char octet, std::size_t at) const {
    if (at < gap_begin_) {
      // In front of the gap, where the walk stands.
      const std::size_t found = std::string_view(buffer_.data(), gap_begin_).rfind(octet, at);
      return found == std::string_view::npos ? kNone : found;
    }
    const auto all = parts();
    for (auto part = all.rbegin(); part != all.rend(); ++part) {
      if (at < part->start || part->octets.empty()) continue;
      const std::size_t found = part->octets.rfind(octet, at - part->start);
      if (found != std::string_view::npos) return part->start + found;
    }
    return kNone;
  }

  // The whole text; the object is left empty.
  std::string TakeText() {
    move_gap_to(body_size());
    buffer_.resize(gap_begin_);
    buffer_ += tail_;
    gap_begin_ = gap_end_ = 0;
    tail_.clear();
    return std::move(buffer_);
  }

 private:
  struct Part {
    std::size_t start;
    std::string_view octets;
  };

  // Room for insertions beside a text: each subfield takes a few marks.
  static std::size_t room_for(std::size_t octets) { return octets / 8 + 64; }

  std::size_t back_size() const { return buffer_.size() - gap_end_; }
  std::size_t body_size() const { return gap_begin_ + back_size(); }

  std::array<Part, 3> parts() const {
    const std::string_view buffer = buffer_;
    return {Part{0, buffer.substr(0, gap_begin_)}, Part{gap_begin_, buffer.substr(gap_end_)},
            Part{body_size(), tail_}};
  }

  void move_gap_to(std::size_t at) {
    if (at < gap_begin_) {
      const std::size_t count = gap_begin_ - at;
      std::copy_backward(buffer_.begin() + static_cast<std::ptrdiff_t>(at),
                         buffer_.begin() + static_cast<std::ptrdiff_t>(gap_begin_),
                         buffer_.begin() + static_cast<std::ptrdiff_t>(gap_end_));
      gap_begin_ -= count;
      gap_end_ -= count;
    } else if (at > gap_begin_) {
      const std::size_t count = at - gap_begin_;
      std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(gap_end_),
                buffer_.begin() + static_cast<std::ptrdiff_t>(gap_end_ + count),
                buffer_.begin() + static_cast<std::ptrdiff_t>(gap_begin_));
      gap_begin_ += count;
      gap_end_ += count;
    }
  }

  // A gap of `octets` at least, and room for as many insertions again as
  // the text grows.
  void grow_gap(std::size_t octets) {
    const std::size_t wider = std::max(octets, room_for(body_size()) + body_size() / 4);
    buffer_.insert(gap_end_, wider - (gap_end_ - gap_begin_), '\0');
    gap_end_ = gap_begin_ + wider;
  }

  std::string buffer_;
  std::size_t gap_begin_;
  std::size_t gap_end_;
  std::string tail_;
};

// The first subfield c of a text, found once and followed through the
// insertions: where its delimiter stands, where it ends (the next
// delimiter), and what its last two characters hold. The pattern asks for
// them at every subfield 6 of a link to a 260, where a search from the start
// of the text, or a walk back over a long run of continuation octets, would
// cost the length of the text each time.
class SubfieldC {
 public:
  explicit SubfieldC(const GapText& text) : text_(text) {}

  // The delimiter of the first "$c"; kNone when there is none.
  std::size_t Delimiter() {
    if (!found_) find();
    return delimiter_;
  }
  // The delimiter behind subfield c, or the size of the text.
  std::size_t End() const { return end_ == kNone ? text_.size() : end_; }

  // Whether its last two characters hold the pop directional formatting,
  // and whether they are "." followed by it.
  bool LastHoldPop() {
    if (!last_known_) read_last();
    return last_hold_pop_;
  }
  bool LastArePeriodAndPop() {
    if (!last_known_) read_last();
    return last_are_period_and_pop_;
  }

  // `count` octets were inserted at `at`.
  void Inserted(std::size_t at, std::size_t count) {
    if (!found_ || delimiter_ == kNone) return;
    if (at <= delimiter_) {
      delimiter_ += count;
      if (end_ != kNone) end_ += count;
    } else if (at == delimiter_ + 1) {
      found_ = false;  // the "$c" cut in two: the next one is first
    } else if (end_ == kNone || at <= end_) {
      if (end_ != kNone) end_ += count;
      last_known_ = false;
    }
  }
  // Octets at the end of the text were inserted or overwritten.
  void EndChanged() {
    if (end_ == kNone) last_known_ = false;
  }
  // Octets within the subfield were overwritten.
  void Overwritten() { last_known_ = false; }

 private:
  void find() {
    found_ = true;
    last_known_ = false;
    delimiter_ = kNone;
    end_ = kNone;
    for (std::size_t at = text_.Find(kSubfieldDelimiter, 0); at != kNone;
         at = text_.Find(kSubfieldDelimiter, at + 1)) {
      if (at + 1 < text_.size() && text_[at + 1] == 'c') {
        delimiter_ = at;
        end_ = text_.Find(kSubfieldDelimiter, at + 2);
        return;
      }
    }
  }

  void read_last() {
    constexpr std::string_view kPop = "\xE2\x80\xAC";
    last_known_ = true;
    // Back over continuation octets to the start of the second character
    // from the end, not past the start of the subfield's text.
    const std::size_t end = End();
    const std::size_t start = delimiter_ + 2;
    std::size_t from = end;
    for (int count = 2; from > start && count > 0;) {
      --from;
      if ((static_cast<unsigned char>(text_[from]) & 0xC0) != 0x80) --count;
    }
    std::string last;
    for (std::size_t at = from; at < end; ++at) last.push_back(text_[at]);
    last_hold_pop_ = last.find(kPop) != std::string::npos;
    last_are_period_and_pop_ = last.size() == 1 + kPop.size() && last.front() == '.' && last.substr(1) == kPop;
  }

  const GapText& text_;
  bool found_ = false;
  std::size_t delimiter_ = kNone;
  std::size_t end_ = kNone;
  bool last_known_ = false;
  bool last_hold_pop_ = false;
  bool last_are_period_and_pop_ = false;
};

}  // namespace

std::string LcPattern(std::string_view tag, std::string_view field, std::string_view rlm) {
  if (tag != "880" || !has_hebrew_or_arabic(field) || field.size() < 2) return std::string(field);
  constexpr std::string_view kEmbedding = "\xE2\x80\xAA";  // U+202A
  constexpr std::string_view kPop = "\xE2\x80\xAC";        // U+202C
  GapText text(field);
  SubfieldC c(text);
  const auto holds_at = [&](std::size_t at, std::string_view what) { return text.HoldsAt(at, what); };
  const auto insert_at = [&](std::size_t at, std::string_view what) {
    at = std::min(at, text.size());
    text.Insert(at, what);
    c.Inserted(at, what.size());
  };
  // Where the text of the subfield whose delimiter stands at `at` begins:
  // behind its code (a whole character, should it not be ASCII).
  const auto text_start = [&](std::size_t at) {
    const std::size_t code = at + 1;
    return code < text.size() ? std::min(text.size(), code + Utf8Length(static_cast<unsigned char>(text[code])))
                              : text.size();
  };
  // From the last delimiter to the first. The marks of a subfield go in at
  // or behind its code, so that the delimiters still to be visited stay
  // where they are; only the embedding of a subfield c that comes first
  // moves the octets in front of the walk, which then goes on from the same
  // place. The last octet is no delimiter with a code.
  for (std::size_t from = field.size() - 1; from-- > 0;) {
    const std::size_t p = text.FindLast(kSubfieldDelimiter, from);
    if (p == kNone) break;
    from = p;
    const std::size_t next = text.Find(kSubfieldDelimiter, p + 1);
    if (next != kNone && !rlm.empty() && !(next >= 3 && holds_at(next - 3, rlm))) {
      insert_at(next, rlm);  // ends the subfield
    }
    if (text[p + 1] != '6') {
      if (!rlm.empty() && !holds_at(text_start(p), rlm)) insert_at(text_start(p), rlm);
      continue;
    }
    if (!holds_at(p + 1, "6260") || c.Delimiter() == kNone) continue;
    // The date of an 880 linked to a 260 reads left to right; its final
    // period stays outside the embedding. The embedding follows the
    // right-to-left mark that opens the subfield, or its code where there is
    // none.
    std::size_t embed = c.Delimiter() + 2;
    if (!rlm.empty() && holds_at(embed, rlm)) embed += rlm.size();
    if (!holds_at(embed, kEmbedding)) insert_at(embed, kEmbedding);
    if (c.LastHoldPop()) {
      // A period behind the pop goes in front of it, at the end of the
      // subfield where the two stand.
      if (c.LastArePeriodAndPop()) {
        const std::size_t end = c.End();
        for (std::size_t i = 0; i < kPop.size(); ++i) text.Set(end - 1 - kPop.size() + i, kPop[i]);
        text.Set(end - 1, '.');
        c.Overwritten();
      }
    } else if (text[text.size() - 1] == '.') {
      text.InsertBeforeLast(kPop);
      c.EndChanged();
    } else {
      text.Append(kPop);
      c.EndChanged();
    }
  }
  return text.TakeText();
}

}  // namespace marc::convert
