#pragma once

// What the member dumps share: a small generator whose numbers are the same
// on every platform, the texts made of it, and the dump programs' command
// line. The benchmarks make their repeated texts here too.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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
