#pragma once

// The sweep of the text members: every public member of the record object
// and of the character object that takes a text, each called on texts of
// growing length in the shapes that stress it, to find any whose cost per
// octet grows with the text. Shared by the sweep's files: the shapes of
// text (text_sweep_shapes.cpp), the table of members and how each is called
// (text_sweep_members.cpp), the reading of the two class declarations that
// keeps the table complete (text_sweep_declarations.cpp), and the runner
// (text_sweep_bench.cpp).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "recordstore/Utf8MarcRecordClass.h"

namespace marc::bench::sweep {

// --- Shapes of text ---

// A text of one shape at about `size` octets (whole repeating units, so that
// no character is cut), and the output set the record object reads it in.
struct Shape {
  std::string_view name;
  std::string_view output_set = {};  // "U", or the 8-bit letter of a MARC-8 text
  std::string (*make)(std::size_t size);
};

// Every shape; a member's entry names the ones it is called on.
const std::vector<Shape>& Shapes();
const Shape* FindShape(std::string_view name);

// --- One call of a member ---

// What one call of a member works with: the record object (new for each
// size of each shape, in the shape's output set), a character object, the
// text, and room for what the member changes or gives back. `work` is
// where a member that changes its text argument gets its own copy.
struct Case {
  explicit Case(const std::string& text_of_size) : text(text_of_size) {}
  Utf8MarcRecordClass record;
  Utf8CharClass character;
  const std::string& text;
  std::string work;
  std::string out1, out2, out3, out4;
  // The text cut into pieces, for members called once for each.
  std::vector<std::string> pieces;
  bool flag1 = false, flag2 = false;
  int number = 0;
};

using Step = void (*)(Case&);

// How the text reaches the member.
enum class Input {
  kArgument,    // as an argument (the member's text parameter)
  kField,       // as the text of the current field, built with FldAdd and SfdAdd
  kRecordRead,  // as an ISO 2709 record read with SetMarcRecordIn
};

// One way of calling one member. A member may have several (its variants:
// another argument, form or mode), each swept over its shapes.
struct Entry {
  std::string_view owner = {};    // "Utf8CharClass" for the character object's
  std::string_view member = {};   // its name as declared
  std::string_view variant = {};  // what sets this way apart; "" for the only one
  Input input = Input::kArgument;
  std::vector<std::string_view> shapes = {};
  // The output set of the record object when it is not that of the shape:
  // a member that turns UTF-8 text into MARC-8 reads UTF-8 shapes under "M".
  std::string_view output_set = {};
  // The longest text the member takes in this way (0: no limit short of the
  // sweep's own 1 MB), and why.
  std::size_t cap = 0;
  std::string_view why_capped = {};
  // The same while the record's output set is an 8-bit one, where it is
  // lower (the 8-bit comparison forms hold 32,767 octets at most).
  std::size_t eight_bit_cap = 0;
  std::string_view why_eight_bit_capped = {};
  // What a reader of the figures should know about this way of calling.
  std::string_view note = {};
  Step setup = nullptr;   // once for each size, not timed
  Step prepare = nullptr; // before each call, not timed
  Step call = nullptr;    // the timed call
};

// Every entry, those of the record object first.
const std::vector<Entry>& RecordEntries();
const std::vector<Entry>& CharacterEntries();

// --- The declarations ---

// The public members of class `class_name` declared in the header at `path`
// that take a text: a parameter of type std::string or std::string_view, by
// value or reference. Each name once, in the order declared. Empty when the
// file or the class cannot be read.
std::vector<std::string> TextMembersDeclared(const std::string& path, std::string_view class_name);

// Keeps what a call gives from being optimized away, as Google Benchmark's
// DoNotOptimize does; written out so that the sweep's smoke test, built with
// the unit tests, needs no benchmark library.
template <typename T>
inline void Keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

}  // namespace marc::bench::sweep
