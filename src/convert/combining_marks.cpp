// Combining marks waiting for their base character, and the classes that put
// them in output order.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "convert/convert_state.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc {

namespace convert {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void PendingMarks::Collect(std::string_view mark, int combining_class) {
  if (mark.empty() || mark.size() > 4) return;
  if (count_ == marks_.size()) marks_.emplace_back();
  Mark& slot = marks_[count_];
  std::copy(mark.begin(), mark.end(), slot.octets.begin());
  slot.size = static_cast<std::uint8_t>(mark.size());
  slot.combining_class = combining_class;
  slot.sequence = static_cast<int>(++count_);
}

void PendingMarks::FlushSome(std::string& out) {
  if (count_ > 1) {
    // Marks of a lower class go first; marks of one class keep the order
    // they came in, whatever the class: two marks above one letter stand in
    // MARC-8 as in Unicode, the one nearest the letter first.
    const auto goes_before = [](const Mark& a, const Mark& b) {
      if (a.combining_class != b.combining_class) return a.combining_class < b.combining_class;
      return a.sequence < b.sequence;
    };
    std::sort(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(count_), goes_before);
  }
  for (std::size_t i = 0; i < count_; ++i) out.append(marks_[i].octets.data(), marks_[i].size);
  count_ = 0;
}

std::string PendingMarks::Flush() {
  std::string out;
  FlushTo(out);
  return out;
}

MarkClasses::MarkClasses(std::string_view class_list) {
  // Each entry is the mark's octets (none of them a digit) and three digits.
  std::size_t p = 0;
  while (p < class_list.size()) {
    std::size_t digits = p;
    while (digits < class_list.size() && !is_digit(class_list[digits])) ++digits;
    if (digits == p || digits + 3 > class_list.size() || !is_digit(class_list[digits + 1]) ||
        !is_digit(class_list[digits + 2])) {
      break;
    }
    const int value = (class_list[digits] - '0') * 100 + (class_list[digits + 1] - '0') * 10 +
                      (class_list[digits + 2] - '0');
    const std::string_view mark = class_list.substr(p, digits - p);
    if (mark.size() <= 4) entries_.push_back({KeyOf(mark), static_cast<std::uint8_t>(mark.size()), value});
    p = digits + 3;
  }
}

std::uint32_t MarkClasses::KeyOf(std::string_view mark) {
  std::uint32_t key = 0;
  for (const char c : mark) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

int MarkClasses::ClassOf(std::string_view mark) const {
  if (mark.empty() || mark.size() > 4) return -1;
  const std::uint32_t key = KeyOf(mark);
  for (const Entry& entry : entries_) {
    if (entry.key == key && entry.size == mark.size()) return entry.combining_class;
  }
  return -1;
}

}  // namespace convert

void Utf8MarcRecordClass::CombiningMarkCollect(std::string_view mark, std::string_view class_list) {
  // The record's own UTF-8 list is read once; any other list when given.
  const int combining_class = class_list == state_.marks.utf8_mark_classes
                                  ? Utf8MarkClasses().ClassOf(mark)
                                  : convert::MarkClasses(class_list).ClassOf(mark);
  if (combining_class >= 0) pending_marks_.Collect(mark, combining_class);
}

std::string Utf8MarcRecordClass::CombiningMarkFlush() { return pending_marks_.Flush(); }

}  // namespace marc
