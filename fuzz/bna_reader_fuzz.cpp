// Any octets as a before-and-after file: its lines are those that ending
// lines at CR LF, CR and LF gives, however the text arrives, and the table's
// pairs are made of them in order, with a last line without partner handed
// back. The markers of every line are read without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "reviewapp/bna_format.h"
#include "reviewapp/pair_table.h"

namespace {

// The lines as the plain rule gives them, one octet after the other.
std::vector<std::string_view> plain_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marc::reviewapp;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> want = plain_lines(text);

  std::istringstream in(text);
  std::vector<ReviewPair> pairs;
  std::string error;
  std::optional<std::string> unpaired;
  int progress = 0;
  check(ReadBnaPairs(in, pairs, error, [&](int n) { check(n == ++progress); }, &unpaired));
  check(pairs.size() == want.size() / 2 && progress == static_cast<int>(pairs.size()));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    check(pairs[i].BeforeRtf == want[2 * i] && pairs[i].AfterRtf == want[2 * i + 1]);
    (void)ControlNumberFromAfterRtf(pairs[i].AfterRtf);
    (void)LccnFromAfterRtf(pairs[i].AfterRtf);
    (void)RecordKindFromBeforeRtf(pairs[i].BeforeRtf);
  }
  check(unpaired == (want.size() % 2 == 1 ? std::optional<std::string>(want.back()) : std::nullopt));
  (void)NotBeforeAndAfterReason(pairs, unpaired);

  std::istringstream again(text);
  BnaLineReader reader(again);
  std::string line;
  for (const std::string_view wanted : want) check(reader.Next(line) && line == wanted);
  check(!reader.Next(line) && !reader.Failed());

  // The text arriving in pieces, their sizes taken from its own octets.
  LineEndFinder finder;
  std::size_t start = 0;
  std::size_t taken = 0;
  std::size_t read = 0;
  for (std::size_t step = 0; read < text.size(); ++step) {
    read = std::min(text.size(), read + 1 + static_cast<std::uint8_t>(text[step % text.size()]) % 64);
    const auto input = read == text.size() ? LineEndFinder::Input::kComplete : LineEndFinder::Input::kOpen;
    const std::string_view so_far = std::string_view(text).substr(0, read);
    while (const auto found = finder.Next(so_far, start, input)) {
      check(taken < want.size() && so_far.substr(start, found->end - start) == want[taken]);
      ++taken;
      start = found->next;
    }
  }
  check(taken == want.size());
  return 0;
}
