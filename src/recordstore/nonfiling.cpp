#include "recordstore/nonfiling.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "recordstore/character_tests.h"

namespace marc::recordstore {

namespace {

struct NonfilingEntry {
  std::string_view tag;
  int indicator;
};

constexpr NonfilingEntry kAuthority[] = {{"130", 2}, {"430", 2}, {"530", 2}};
constexpr NonfilingEntry kBibliographic[] = {
    {"130", 1}, {"240", 2}, {"242", 2}, {"243", 2}, {"245", 2},
    {"440", 2}, {"630", 1}, {"730", 1}, {"740", 1}, {"830", 2},
};
constexpr NonfilingEntry kCommunity[] = {
    {"245", 2}, {"440", 2}, {"630", 1}, {"730", 1}, {"740", 1},
};

std::span<const NonfilingEntry> entries_for(std::string_view format_letter) {
  if (format_letter == "A") return kAuthority;
  if (format_letter.size() == 1 && std::string_view("BDFMPSU").find(format_letter) != std::string_view::npos)
    return kBibliographic;
  if (format_letter == "Q") return kCommunity;
  return {};
}

struct Marks {
  std::string_view begin;
  std::string_view end;
};

Marks marks_for(const TextPath& path) {
  if (path.utf8) return {"\xC2\x98", "\xC2\x9C"};
  return {"\x88", "\x89"};
}

// The walk that removes the nonfiling zones: from the last octet to the
// first, each begin mark taking away its zone up to the next end mark or
// delimiter, each end mark without a begin mark in its subfield taking
// away its subfield's text up to it (or, in front of the first delimiter,
// everything up to it); the first word of the whole text upper-cased after
// the removals that may have opened it.
//
// A text edited at the walk's place, or by a string copied at each removal,
// costs as much for each zone as the text is long. Here the text is held in
// one buffer as two parts, the part before the walk at its front and the
// part walked at its back, with a gap between: the walk moves an octet from
// one to the other, and a removal moves the ends of the parts. What the
// removals look for in the walked part (its first delimiter and its first
// end mark) is kept as it grows, and so is the search for the first word:
// the steps it has passed in the front part, and for each octet of the
// walked part where its search from there ends.
class ZoneWalk {
 public:
  ZoneWalk(const TextPath& path, const Marks& marks, std::string_view text)
      : path_(path), marks_(marks), buffer_(text), front_end_(text.size()), back_start_(text.size()) {}

  // Walks the text; true when a zone, or text before an end mark, went.
  bool Run() {
    bool removed = false;
    std::size_t p = Size();
    while (p > 0) {
      --p;
      if (Size() == 0) break;
      if (p >= Size()) p = Size() - 1;
      SetWalkAt(p);
      if (WalkedStartsWith(marks_.begin)) {
        removed = true;
        const std::size_t delimiter = delimiters_.empty() ? kNoPlace : delimiters_.back();
        const std::size_t end_mark = end_marks_.empty() ? kNoPlace : end_marks_.back();
        if (delimiter != kNoPlace && (end_mark == kNoPlace || delimiter < end_mark)) {
          RemoveWalkedFront(delimiter);
        } else if (end_mark != kNoPlace) {
          RemoveWalkedFront(end_mark + marks_.end.size());
          // The zone opened the text, or its first subfield.
          if (p == 0 || p == 2) UpperCaseFirstWord();
        } else {
          RemoveWalkedFront(buffer_.size());
        }
        continue;
      }
      if (!WalkedStartsWith(marks_.end)) continue;
      // An end mark: look back for its begin mark or the start of its
      // subfield. The end marks of one zone find the same begin mark.
      std::size_t r = p;
      bool begin_found = false;
      bool delimiter_found = false;
      if (begin_before_ != kNoPlace && begin_before_ < p) {
        begin_found = true;
      } else {
        while (r > 0) {
          --r;
          if (At(r) == kSubfieldDelimiter) {
            delimiter_found = true;
            break;
          }
          if (MarkAt(r, marks_.begin)) {
            begin_found = true;
            begin_before_ = r;
            break;
          }
        }
      }
      if (begin_found) continue;  // removed when the walk reaches the begin mark
      removed = true;
      if (delimiter_found) {
        // From behind the subfield's code (or the end mark itself) through
        // the end mark.
        const std::size_t from = std::min(r + 2, p);
        RemoveAround(from);
        UpperCaseFirstWord();
        p = r + 1;  // what follows was walked already
      } else {
        RemoveAround(0);
        UpperCaseFirstWord();
        p = 0;
      }
    }
    return removed;
  }

  std::string Text() const {
    std::string text(buffer_, 0, front_end_);
    text.append(buffer_, back_start_);
    return text;
  }

 private:
  static constexpr std::size_t kNoPlace = std::string::npos;

  std::size_t Size() const { return front_end_ + (buffer_.size() - back_start_); }

  // The octet at place `i` of the text.
  char At(std::size_t i) const { return i < front_end_ ? buffer_[i] : buffer_[back_start_ + (i - front_end_)]; }

  bool MarkAt(std::size_t i, std::string_view mark) const {
    if (i + mark.size() > Size()) return false;
    for (std::size_t k = 0; k < mark.size(); ++k) {
      if (At(i + k) != mark[k]) return false;
    }
    return true;
  }

  // Whether `mark` begins at buffer index `b` of the walked part. The marks
  // are an octet or two: compared in place, not by a call for each octet.
  bool WalkedMarkAt(std::size_t b, std::string_view mark) const {
    if (b + mark.size() > buffer_.size()) return false;
    for (std::size_t k = 0; k < mark.size(); ++k) {
      if (buffer_[b + k] != mark[k]) return false;
    }
    return true;
  }

  bool WalkedStartsWith(std::string_view mark) const { return WalkedMarkAt(back_start_, mark); }

  // The walk stands at place `p`: the walked part begins there.
  void SetWalkAt(std::size_t p) {
    while (front_end_ > p) {
      --front_end_;
      --back_start_;
      buffer_[back_start_] = buffer_[front_end_];
      if (!search_ends_.empty()) search_ends_[back_start_] = kUnknownEnd;
      if (buffer_[back_start_] == kSubfieldDelimiter) delimiters_.push_back(back_start_);
      if (WalkedMarkAt(back_start_, marks_.end)) end_marks_.push_back(back_start_);
    }
    while (front_end_ < p) {
      if (!delimiters_.empty() && delimiters_.back() == back_start_) delimiters_.pop_back();
      if (!end_marks_.empty() && end_marks_.back() == back_start_) end_marks_.pop_back();
      buffer_[front_end_] = buffer_[back_start_];
      ++front_end_;
      ++back_start_;
    }
  }

  // Removes the walked part's front up to buffer index `to`.
  void RemoveWalkedFront(std::size_t to) {
    Removed(front_end_, to - back_start_);
    back_start_ = to;
    while (!delimiters_.empty() && delimiters_.back() < back_start_) delimiters_.pop_back();
    while (!end_marks_.empty() && end_marks_.back() < back_start_) end_marks_.pop_back();
  }

  // Removes the octets from place `from` of the front part through the end
  // mark the walked part begins with.
  void RemoveAround(std::size_t from) {
    const std::size_t through = back_start_ + marks_.end.size();
    Removed(from, front_end_ - from + marks_.end.size());
    front_end_ = from;
    back_start_ = through;
    while (!end_marks_.empty() && end_marks_.back() < back_start_) end_marks_.pop_back();
  }

  // What a removal of `count` octets at place `at` makes stale.
  void Removed(std::size_t at, std::size_t count) {
    begin_before_ = kNoPlace;
    // A step of the search reads up to four octets from its place.
    while (!search_steps_.empty() && search_steps_.back() + 4 > at) search_steps_.pop_back();
    if (at < 2 || (delimiter_after_two_ != kNoPlace && delimiter_after_two_ < at + count &&
                   delimiter_after_two_ >= at)) {
      delimiter_after_two_known_ = false;
    } else if (delimiter_after_two_ != kNoPlace && delimiter_after_two_ >= at + count) {
      delimiter_after_two_ -= count;
    }
  }

  // --- The first word ---

  // Where the search for the first word starts (see FirstWordFront).
  std::size_t SearchFront() {
    const std::size_t size = Size();
    if (size == 0 || At(0) != kSubfieldDelimiter) return 0;
    std::size_t front = std::min<std::size_t>(2, size);
    if (front == 2 && At(1) == '6') {
      if (!delimiter_after_two_known_) {
        delimiter_after_two_ = kNoPlace;
        for (std::size_t i = 2; i < size; ++i) {
          if (At(i) == kSubfieldDelimiter) {
            delimiter_after_two_ = i;
            break;
          }
        }
        delimiter_after_two_known_ = true;
      }
      if (delimiter_after_two_ != kNoPlace) front = std::min(delimiter_after_two_ + 2, size);
    }
    return front;
  }

  // The step of the search at place `i` of the text.
  FirstWordStep StepAt(std::size_t i) const {
    char window[4];
    const std::size_t n = std::min<std::size_t>(4, Size() - i);
    for (std::size_t k = 0; k < n; ++k) window[k] = At(i + k);
    return FirstWordStepAt(path_, std::string_view(window, n), 0);
  }

  // The step at buffer index `b` of the walked part.
  FirstWordStep StepAtWalked(std::size_t b) const {
    const std::size_t n = std::min<std::size_t>(4, buffer_.size() - b);
    return FirstWordStepAt(path_, std::string_view(buffer_).substr(b, n), 0);
  }

  // Where the search from buffer index `b` of the walked part ends: the
  // index of the character that ends it, or the buffer's size.
  std::size_t SearchEndFrom(std::size_t b) {
    if (search_ends_.size() != buffer_.size()) search_ends_.assign(buffer_.size(), kUnknownEnd);
    std::size_t end = b;
    passed_.clear();
    while (true) {
      if (end >= buffer_.size()) {
        end = buffer_.size();
        break;
      }
      if (search_ends_[end] != kUnknownEnd) {
        end = search_ends_[end];
        break;
      }
      const FirstWordStep step = StepAtWalked(end);
      if (step.kind != FirstWordStep::Kind::kPass) {
        search_ends_[end] = end;
        break;
      }
      passed_.push_back(end);
      end += step.length;
    }
    for (const std::size_t i : passed_) search_ends_[i] = end;
    return end;
  }

  // Upper-cases the first letter of the first word, as UCaseFirstWord does
  // to the whole text.
  void UpperCaseFirstWord() {
    const std::size_t front = SearchFront();
    if (front != search_front_) {
      search_steps_.clear();
      search_front_ = front;
    }
    std::size_t q = search_steps_.empty() ? front : search_steps_.back() + StepAt(search_steps_.back()).length;
    std::size_t found = kNoPlace;
    FirstWordStep step{FirstWordStep::Kind::kPass, 0};
    while (q < Size()) {
      if (q < front_end_) {
        step = StepAt(q);
        if (step.kind == FirstWordStep::Kind::kPass) {
          search_steps_.push_back(q);
          q += step.length;
          continue;
        }
        found = q;
        break;
      }
      const std::size_t end = SearchEndFrom(back_start_ + (q - front_end_));
      if (end < buffer_.size()) {
        found = front_end_ + (end - back_start_);
        step = StepAtWalked(end);
      }
      break;
    }
    if (found == kNoPlace || step.kind != FirstWordStep::Kind::kLower) return;
    std::string letter;
    for (std::size_t k = 0; k < step.length; ++k) letter.push_back(At(found + k));
    const std::string upper = UpperOfLetter(path_, letter);
    if (upper == letter) return;
    // A capital changes the text before the walk or behind it, seldom:
    // the parts are made again around it.
    std::string text = Text();
    text.replace(found, letter.size(), upper);
    const std::size_t walk_at = std::min(front_end_, text.size());
    buffer_ = std::move(text);
    front_end_ = back_start_ = buffer_.size();
    delimiters_.clear();
    end_marks_.clear();
    search_ends_.clear();
    search_steps_.clear();
    delimiter_after_two_known_ = false;
    begin_before_ = kNoPlace;
    SetWalkAt(walk_at);
  }

  static constexpr std::size_t kUnknownEnd = std::string::npos;

  const TextPath& path_;
  Marks marks_;
  // The front part, [0, front_end_), and the walked part,
  // [back_start_, size), of the text.
  std::string buffer_;
  std::size_t front_end_;
  std::size_t back_start_;
  // Buffer indices of the delimiters and of the end marks in the walked
  // part, the nearest last.
  std::vector<std::size_t> delimiters_;
  std::vector<std::size_t> end_marks_;
  // The begin mark the last look back from an end mark found: the end marks
  // before it, up to the mark, find it too until the text changes.
  std::size_t begin_before_ = kNoPlace;
  // The first delimiter from place 2 on, for the search's front behind a
  // leading $6.
  std::size_t delimiter_after_two_ = kNoPlace;
  bool delimiter_after_two_known_ = false;
  // The search for the first word: where it started, the places of the
  // steps it passed over (as far as the text before them is unchanged),
  // and for each buffer index of the walked part where a search from there
  // ends (kUnknownEnd until asked).
  std::size_t search_front_ = 0;
  std::vector<std::size_t> search_steps_;
  std::vector<std::size_t> search_ends_;
  std::vector<std::size_t> passed_;
};

}  // namespace

int NonfilingIndicator(std::string_view format_letter, std::string_view tag) {
  for (const NonfilingEntry& entry : entries_for(format_letter)) {
    if (entry.tag == tag) return entry.indicator;
  }
  return 0;
}

bool RemoveNonfilingZone(const TextPath& path, std::string& text) {
  const Marks marks = marks_for(path);
  // Most texts hold no mark at all.
  if (text.find(marks.begin) == std::string::npos && text.find(marks.end) == std::string::npos) return false;
  ZoneWalk walk(path, marks, text);
  const bool removed = walk.Run();
  if (removed) text = walk.Text();
  return removed;
}

std::string RemoveNonfilingCharacters(const TextPath& path, std::string_view format_letter,
                                      std::string_view tag, std::string& indicators,
                                      std::string_view field, bool uppercase_first_word) {
  const int indicator = NonfilingIndicator(format_letter, tag);
  const auto index = static_cast<std::size_t>(indicator - 1);
  if (indicator > 0 && indicators.size() < 2) indicators.resize(2, ' ');

  std::string zoned(field);
  if (RemoveNonfilingZone(path, zoned)) {
    if (indicator > 0 && indicators[index] >= '1' && indicators[index] <= '9') indicators[index] = '0';
    return zoned;
  }
  if (indicator == 0) return std::string(field);

  const char count_char = indicators[index];
  const int count = count_char >= '0' && count_char <= '9' ? count_char - '0' : 0;
  indicators[index] = '0';
  if (count == 0) return std::string(field);

  std::size_t front = field.find("\x1F" "a");
  front = front == std::string_view::npos ? 0 : front + 2;
  std::string_view rest = field.substr(front);
  for (int i = 0; i < count && !rest.empty(); ++i) {
    const std::size_t n = path.utf8 ? Utf8LeadLength(static_cast<unsigned char>(rest[0])) : 1;
    rest.remove_prefix(std::min(n, rest.size()));
  }
  std::string result(field.substr(0, front));
  result += uppercase_first_word ? UCaseFirstWord(path, rest, false) : std::string(rest);
  return result;
}

}  // namespace marc::recordstore
