/*
 * Tests lines for the start of an RTF document and words the reason when one fails. Both entry
 * points share one test of a single line, so a line gets the same message whether checked alone or
 * within its pair.
 */
#include "reviewapp/bna_format.h"

#include <cstring>
#include <string_view>

namespace marc::reviewapp {
namespace {

// "" when `line` may be a line of a before-and-after file, else why not.
std::string_view line_problem(std::string_view line) {
  // Tested before the blanks, so a line of blanks with a NUL among them is refused too.
  if (std::memchr(line.data(), '\0', line.size()) != nullptr) return " holds a NUL octet";
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";  // empty, or blanks only
  if (line.substr(start, 5) != "{\\rtf") return " is not an RTF document";
  return "";
}

std::string described(std::size_t line_number, std::string_view problem) {
  return "line " + std::to_string(line_number) + std::string(problem);
}

}  // namespace

std::string BnaLineProblem(std::size_t line_number, std::string_view line) {
  const std::string_view problem = line_problem(line);
  return problem.empty() ? "" : described(line_number, problem);
}

std::string NotBeforeAndAfterReason(const std::vector<ReviewPair>& pairs,
                                    const std::optional<std::string>& unpaired_line) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (std::string problem = BnaLineProblem(2 * i + 1, pairs[i].BeforeRtf); !problem.empty())
      return problem;
    if (std::string problem = BnaLineProblem(2 * i + 2, pairs[i].AfterRtf); !problem.empty())
      return problem;
  }
  if (unpaired_line) return BnaLineProblem(2 * pairs.size() + 1, *unpaired_line);
  return "";
}

}  // namespace marc::reviewapp
