#pragma once

// What the record object keeps for its character-set conversions between
// calls: the single-octet translation table of the direction last set up, the
// list of combining marks waiting for their base character, and the classes
// of the UTF-8 marks read once from the record's class list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marc::convert {

// One octet of the single-octet table: when active, the octet is replaced by
// `replacement` (one octet, an escape run of five, or a numeric reference).
struct TranslationTableEntry {
  bool active = false;
  std::string replacement;
};

// The single-octet table of one direction between "M", "O" and "V" (or the
// empty table of the code page 1252 translation). Entries 1 to 255 are used;
// octet 0 has no entry and passes unchanged. `mode` names the direction held
// ("M2O", "V2M", ...), "" before the first set-up; `count` is 255 from then on.
struct TranslationState {
  std::string mode;
  int count = 0;
  std::array<TranslationTableEntry, 256> entries{};
};

// The new form of one held field that a record translation made: the slot
// the field stands in, whether it is a control field, and the tag,
// indicators and text it is rewritten with.
struct TranslatedField {
  int slot = -1;
  bool control = false;
  std::string tag;
  std::string indicators;
  std::string text;
};

// Combining marks collected since the last base character, given back in the
// order they go out: by ascending combining class, the marks of one class in
// the order collected. Callers collect marks in the order of their text.
class PendingMarks {
 public:
  // `mark` holds one to four octets (a UTF-8 mark or a MARC-8 octet).
  void Collect(std::string_view mark, int combining_class);
  // Appends the marks in output order and empties the list.
  void FlushTo(std::string& out) {
    if (count_ != 0) FlushSome(out);
  }
  std::string Flush();
  void Clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  void FlushSome(std::string& out);

  struct Mark {
    std::array<char, 4> octets{};
    std::uint8_t size = 0;
    int combining_class = 0;
    int sequence = 0;
  };
  // Kept between flushes, so collecting costs no allocation once warm.
  std::vector<Mark> marks_;
  std::size_t count_ = 0;
};

// The combining marks of a class-list text (each mark followed by its class
// as three decimal digits, entries joined without separators).
class MarkClasses {
 public:
  MarkClasses() = default;
  explicit MarkClasses(std::string_view class_list);
  // The class of exactly `mark`; -1 when the list does not hold it.
  int ClassOf(std::string_view mark) const;
  bool empty() const { return entries_.empty(); }

 private:
  // A mark's octets (at most four) read as one big-endian number.
  static std::uint32_t KeyOf(std::string_view mark);
  struct Entry {
    std::uint32_t key = 0;
    std::uint8_t size = 0;
    int combining_class = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace marc::convert
