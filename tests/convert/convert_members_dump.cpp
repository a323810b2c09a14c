// Writes what the conversion members that insert into or take out of a field
// text give for a large generated set of texts under every output set (see
// convert_member_results.h), so that a change of how they work inside can be
// compared before and after with cmp.
//
// Usage: convert_members_dump [--count N] [--seed N] [--long] OUTPUT_FILE
//        convert_members_dump --small OUTPUT_FILE   (the test's set)
// The texts: the short texts, the stressing shapes at 1,000, 10,000 and
// 40,000 octets (with --long also at 100,000), N texts of MARC-8 pieces and N
// of right-to-left pieces at random and N / 2 texts of octets (N 6,000 unless
// --count says), and the field texts of every fixture record; then every
// fixture record read. The count of texts and results goes to standard
// error.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "convert/convert_member_results.h"
#include "support/own_settings_folder.h"

namespace {

using namespace marc::testing;

constexpr const char* kUsage =
    "usage: convert_members_dump [--count N] [--seed N] [--long] OUTPUT_FILE\n"
    "       convert_members_dump --small OUTPUT_FILE\n";

bool read_number(std::string_view text, std::size_t& number) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  bool small = false;
  bool long_shapes = false;
  std::size_t count = 6000;
  std::size_t seed = 72;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--small") {
      small = true;
    } else if (arg == "--long") {
      long_shapes = true;
    } else if (arg == "--count" || arg == "--seed") {
      if (i + 1 == argc || !read_number(argv[i + 1], arg == "--count" ? count : seed)) {
        std::fprintf(stderr, "convert_members_dump: %s takes a whole number\n%s", argv[i], kUsage);
        return 2;
      }
      ++i;
    } else if (output.empty() && !arg.starts_with("--")) {
      output = arg;
    } else {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }
  if (output.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  UseOwnSettingsFolder("tallyglass-convert-members-dump");
  std::vector<std::string> texts;
  std::vector<std::string> records;
  if (small) {
    texts = SmallConvertMemberTexts(MARC_RECORDSTORE_DATA, MARC_CONVERT_DATA);
    records = SmallConvertMemberRecords(MARC_RECORDSTORE_DATA, MARC_CONVERT_DATA);
  } else {
    texts = ConvertShortTexts(false);
    std::vector<std::size_t> lengths = {1000, 10000, 40000};
    if (long_shapes) lengths.push_back(100000);
    for (auto& text : ConvertShapeTexts(lengths)) texts.push_back(std::move(text));
    const auto seed32 = static_cast<std::uint32_t>(seed);
    for (auto& text : ConvertPieceTexts(Marc8Pieces(), count, seed32, 30, 400)) texts.push_back(std::move(text));
    for (auto& text : ConvertPieceTexts(RightToLeftPieces(), count, seed32 + 1, 30, 400)) {
      texts.push_back(std::move(text));
    }
    for (auto& text : ConvertOctetTexts(count / 2, seed32 + 2)) texts.push_back(std::move(text));
    const auto files = ConvertFixtureFiles(MARC_RECORDSTORE_DATA, MARC_CONVERT_DATA);
    for (auto& text : ConvertFixtureTexts(files, 1000, true, ConvertFixtureSets())) texts.push_back(std::move(text));
    records = ConvertFixtureRecords(files, 1000);
  }
  std::FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) {
    std::perror(output.c_str());
    return 1;
  }
  ConvertMemberDump dump([out](std::string_view line) { std::fwrite(line.data(), 1, line.size(), out); },
                         small);
  for (std::size_t i = 0; i < texts.size(); ++i) dump.Write(i, texts[i], small);
  for (std::size_t i = 0; i < records.size(); ++i) dump.WriteRecord(texts.size() + i, records[i]);
  if (std::fclose(out) != 0) {
    std::perror(output.c_str());
    return 1;
  }
  std::fprintf(stderr, "%zu texts, %zu records, %zu results\n", texts.size(), records.size(), dump.results());
  return 0;
}
