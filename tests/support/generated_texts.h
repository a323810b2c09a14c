#pragma once

// What the member dumps share: a small generator whose numbers are the same
// on every platform, the texts made of it, the output sets and fixture files
// they run over, the writer of their numbered lines, a fingerprint for long
// texts, and the dump programs' command line and output file. The
// benchmarks make their repeated texts here too.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "util/marc_error.h"

namespace marc::testing {

class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  // 0 to n - 1.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(engine_() % n); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  template <class T>
  const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

 private:
  std::mt19937 engine_;
};

// `text` `times` times over.
inline std::string Repeated(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// `unit` repeated as often as it fits in `length` octets, whole copies only
// (one at the least), so that no character is cut in two.
inline std::string RepeatedWithin(std::string_view unit, std::size_t length) {
  std::string text;
  text.reserve(length + unit.size());
  do {
    text += unit;
  } while (text.size() + unit.size() <= length);
  return text;
}

// `unit` repeated to `length` octets (the last copy whole), with `head` in
// front and `tail` behind.
inline std::string RepeatedTo(std::string_view head, std::string_view unit, std::size_t length,
                              std::string_view tail = "") {
  std::string text(head);
  while (text.size() < length) text += unit;
  return text.append(tail);
}

// Texts made of `pieces` at random: mostly of fewer than `most` pieces, one
// in twenty of up to `longest` more; a quarter drawn from a handful of
// pieces, so that they meet often.
inline std::vector<std::string> RandomPieceTexts(const std::vector<std::string>& pieces, std::size_t count,
                                                 std::uint32_t seed, std::size_t most, std::size_t longest) {
  Dice dice(seed);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = dice.OneIn(20) ? most + dice.Below(longest) : dice.Below(most);
    std::vector<std::size_t> chosen;
    if (dice.OneIn(4)) {
      for (int k = 0; k < 5; ++k) chosen.push_back(dice.Below(pieces.size()));
    }
    std::string text;
    for (std::size_t k = 0; k < length; ++k) {
      text += pieces[chosen.empty() ? dice.Below(pieces.size()) : dice.Pick(chosen)];
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// Texts of random octets, each octet from the whole range or, in half of
// them, from `special`.
inline std::vector<std::string> RandomOctetTexts(std::string_view special, std::size_t count, std::uint32_t seed) {
  Dice dice(seed);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = dice.OneIn(10) ? dice.Below(600) : dice.Below(24);
    const bool from_special = dice.OneIn(2);
    std::string text;
    for (std::size_t k = 0; k < length; ++k) {
      text += from_special ? special[dice.Below(special.size())] : static_cast<char>(dice.Below(256));
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// Every text of two and of three of `octets`, appended to `texts`.
inline void AppendPairsAndTriples(std::vector<std::string>& texts, const std::vector<std::string>& octets) {
  for (const auto& a : octets)
    for (const auto& b : octets) texts.push_back(a + b);
  for (const auto& a : octets)
    for (const auto& b : octets)
      for (const auto& c : octets) texts.push_back(a + b + c);
}

// Every output set a record object takes.
inline const std::vector<std::string>& EveryOutputSet() {
  static const std::vector<std::string> sets = {"U", "ULC", "M", "O", "V", "L"};
  return sets;
}

// The files of real records in the record store's fixtures
// (RecordFixturesDir): the LC samples and the MARC-8 sample.
inline constexpr const char* kRecordFixtureFiles[] = {
    "lc_sandburg_bibliographic.mrc", "lc_name_authorities.mrc", "lc_subject_authorities.mrc",
    "lc_classification.mrc", "zebra_marc8_sample.mrc",
};

// A short stand-in for a long text: FNV-1a of its octets, in 16 hex digits.
inline std::string Fingerprint(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char octet : text) {
    hash ^= static_cast<unsigned char>(octet);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// Where a member dump's lines go: a file, or a string in a test.
using LineSink = std::function<void(std::string_view)>;

// The lines of a member dump, one per result: the number of the text, what
// gave the result, and the result as the dump shows it. Counts them.
class NumberedLines {
 public:
  explicit NumberedLines(LineSink sink) : sink_(std::move(sink)) {}
  // The number the lines from here on carry.
  void SetNumber(std::size_t number) { number_ = number; }
  void Write(std::string_view what, std::string_view shown) {
    std::string out = std::to_string(number_);
    out += ' ';
    out += what;
    out += ": ";
    out += shown;
    out += '\n';
    sink_(out);
    ++count_;
  }
  std::size_t count() const { return count_; }

 private:
  LineSink sink_;
  std::size_t number_ = 0;
  std::size_t count_ = 0;
};

// What `member` gives, or the error it raised as "error NUMBER SOURCE TEXT".
inline std::string ResultOrError(const std::function<std::string()>& member) {
  try {
    return member();
  } catch (const MarcError& error) {
    return "error " + std::to_string(error.number()) + " " + error.source() + " " + error.what();
  }
}

// Writes a dump program's output file: `fill` is handed a sink of lines into
// it. False, the reason on standard error, when the file cannot be written.
inline bool WriteDumpFile(const std::string& path, const std::function<void(const LineSink&)>& fill) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  fill([out](std::string_view line) { std::fwrite(line.data(), 1, line.size(), out); });
  if (std::fclose(out) != 0) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}

// The command line of a member dump:
//   PROGRAM [--count N] [--seed N] [--long] OUTPUT_FILE
//   PROGRAM --small OUTPUT_FILE
struct DumpArguments {
  bool small = false;
  bool long_shapes = false;
  std::size_t count = 6000;
  std::size_t seed = 72;
  std::string output;
};

// The arguments, or nothing after the usage went to standard error.
inline std::optional<DumpArguments> ReadDumpArguments(int argc, char** argv, const char* program) {
  const auto usage = [program] {
    std::fprintf(stderr,
                 "usage: %s [--count N] [--seed N] [--long] OUTPUT_FILE\n"
                 "       %s --small OUTPUT_FILE\n",
                 program, program);
  };
  const auto read_number = [](std::string_view text, std::size_t& number) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
  };
  DumpArguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--small") {
      args.small = true;
    } else if (arg == "--long") {
      args.long_shapes = true;
    } else if (arg == "--count" || arg == "--seed") {
      if (i + 1 == argc || !read_number(argv[i + 1], arg == "--count" ? args.count : args.seed)) {
        std::fprintf(stderr, "%s: %s takes a whole number\n", program, argv[i]);
        usage();
        return std::nullopt;
      }
      ++i;
    } else if (args.output.empty() && !arg.starts_with("--")) {
      args.output = arg;
    } else {
      usage();
      return std::nullopt;
    }
  }
  if (args.output.empty()) {
    usage();
    return std::nullopt;
  }
  return args;
}

}  // namespace marc::testing
