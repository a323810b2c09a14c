// Any octets as a before-and-after line: reading must never fault, text
// escaped for a line must read back unchanged, and the search's test before
// decoding must never rule out a word the decoded line holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reviewapp/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  marc::reviewapp::RtfHtmlOptions options;
  options.font_size = size > 0 ? 8 + data[0] % 29 : 24;
  // Small bounds, so that cutting the text and breaking long runs are tried too.
  if (size > 2) {
    options.most_characters = data[1];
    options.longest_unbroken = 1 + data[2] % 16;
  }
  (void)marc::reviewapp::RtfToHtml(line, options);
  const std::string text = marc::reviewapp::RtfToPlainText(line);

  // The decoded text is valid UTF-8 without control characters other than
  // TAB and LF, so escaping it and reading it back must give it again.
  const std::string escaped = marc::reviewapp::RtfEscape(text);
  for (char c : escaped) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n') std::abort();
  }
  std::string back = marc::reviewapp::RtfToPlainText(escaped);
  std::string want = text;
  // A LF has no escape of its own: RtfEscape writes it as a blank.
  for (char& c : want)
    if (c == '\n') c = ' ';
  if (back != want) std::abort();

  // Every piece (up to 8 long) of every run of letters and digits in the
  // folded text passes the test.
  std::string folded;
  marc::reviewapp::AppendRtfPlainText(line, folded, true);
  const auto is_word = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  for (std::size_t start = 0; start < folded.size(); ++start) {
    for (std::size_t length = 1; length <= 8 && start + length <= folded.size(); ++length) {
      if (!is_word(folded[start + length - 1])) break;
      if (!marc::reviewapp::RtfLineMayContainWord(line, std::string_view(folded).substr(start, length)))
        std::abort();
    }
  }
  return 0;
}
