// Writes what the record object's text members give for a large generated
// set of texts under every output set and option (see text_member_results.h),
// so that a change of how they work inside can be compared before and after
// with cmp.
//
// Usage: text_members_dump [--count N] [--seed N] [--long] OUTPUT_FILE
//        text_members_dump --small OUTPUT_FILE   (the test's set)
// The texts: the short texts, the stressing shapes at 1,000, 10,000 and
// 40,000 octets (with --long also at 100,000), N texts of pieces and N / 2
// texts of octets at random, N / 2 of the pieces of nonfiling zones and
// month names (N 6,000 unless --count says) and the field texts of every
// fixture record. The count of texts and results goes to
// standard error.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/text_member_results.h"
#include "support/generated_texts.h"
#include "support/own_settings_folder.h"

int main(int argc, char** argv) {
  using namespace marc::testing;
  const auto args = ReadDumpArguments(argc, argv, "text_members_dump");
  if (!args) return 2;
  const bool small = args->small;
  const std::size_t count = args->count;
  const std::string& output = args->output;
  UseOwnSettingsFolder("tallyglass-text-members-dump");
  std::vector<std::string> texts;
  if (small) {
    texts = SmallTextMemberTexts(MARC_OBSERVABLES_DATA);
  } else {
    texts = ShortTexts(false);
    std::vector<std::size_t> lengths = {1000, 10000, 40000};
    if (args->long_shapes) lengths.push_back(100000);
    for (auto& text : ShapeTexts(lengths)) texts.push_back(std::move(text));
    const auto seed32 = static_cast<std::uint32_t>(args->seed);
    for (auto& text : PieceTexts(count, seed32, 30, 400)) texts.push_back(std::move(text));
    for (auto& text : OctetTexts(count / 2, seed32 + 1)) texts.push_back(std::move(text));
    for (auto& text : NonfilingTexts(count / 2, seed32 + 2)) texts.push_back(std::move(text));
    for (auto& text : FixtureTexts(MARC_OBSERVABLES_DATA, 1000)) texts.push_back(std::move(text));
  }
  std::size_t results = 0;
  const bool written = WriteDumpFile(output, [&](const LineSink& sink) {
    TextMemberDump dump(sink, small);
    for (std::size_t i = 0; i < texts.size(); ++i) dump.Write(i, texts[i], small);
    results = dump.results();
  });
  if (!written) return 1;
  std::fprintf(stderr, "%zu texts, %zu results\n", texts.size(), results);
  return 0;
}
