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

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_member_results.h"
#include "support/generated_texts.h"
#include "support/own_settings_folder.h"

int main(int argc, char** argv) {
  using namespace marc::testing;
  const auto args = ReadDumpArguments(argc, argv, "convert_members_dump");
  if (!args) return 2;
  const bool small = args->small;
  const std::size_t count = args->count;
  const std::string& output = args->output;
  UseOwnSettingsFolder("tallyglass-convert-members-dump");
  std::vector<std::string> texts;
  std::vector<std::string> records;
  if (small) {
    texts = SmallConvertMemberTexts(MARC_RECORDSTORE_DATA, MARC_CONVERT_DATA);
    records = SmallConvertMemberRecords(MARC_RECORDSTORE_DATA, MARC_CONVERT_DATA);
  } else {
    texts = ConvertShortTexts(false);
    std::vector<std::size_t> lengths = {1000, 10000, 40000};
    if (args->long_shapes) lengths.push_back(100000);
    for (auto& text : ConvertShapeTexts(lengths)) texts.push_back(std::move(text));
    const auto seed32 = static_cast<std::uint32_t>(args->seed);
    for (auto& text : RandomPieceTexts(Marc8Pieces(), count, seed32, 30, 400)) texts.push_back(std::move(text));
    for (auto& text : RandomPieceTexts(RightToLeftPieces(), count, seed32 + 1, 30, 400)) {
      texts.push_back(std::move(text));
    }
    for (auto& text : ConvertOctetTexts(count / 2, seed32 + 2)) texts.push_back(std::move(text));
    const auto files = ConvertFixtureFiles(MARC_RECORDSTORE_DATA, MARC_CONVERT_DATA);
    for (auto& text : ConvertFixtureTexts(files, 1000, true, ConvertFixtureSets())) texts.push_back(std::move(text));
    records = ConvertFixtureRecords(files, 1000);
  }
  std::size_t results = 0;
  const bool written = WriteDumpFile(output, [&](const LineSink& sink) {
    ConvertMemberDump dump(sink, small);
    for (std::size_t i = 0; i < texts.size(); ++i) dump.Write(i, texts[i], small);
    for (std::size_t i = 0; i < records.size(); ++i) dump.WriteRecord(texts.size() + i, records[i]);
    results = dump.results();
  });
  if (!written) return 1;
  std::fprintf(stderr, "%zu texts, %zu records, %zu results\n", texts.size(), records.size(), results);
  return 0;
}
