/*
 * Builds the default leader/07, 005 and 008 values of new records and applies the range and type
 * rules for reading and changing leader and 008 positions. The functions keep no state: they take
 * text and positions and return new strings, views or verdicts, so the caller stores the result.
 * The format letter drives the 008 side, selecting both the template a default is built from and
 * the length a change is measured against. Refusals are mostly silent, as an empty result, false
 * or nullopt; a negative argument to the leader read throws instead.
 */
#include "recordstore/leader_008.h"

#include <algorithm>
#include <span>

#include "recordstore/octet_string.h"
#include "util/marc_error.h"

namespace marc::recordstore {

namespace {

struct Template008 {
  char letter;
  std::string_view text;
};

// One template per format letter, sorted by letter. The fill character "|"
// marks the positions a cataloguer must decide.
constexpr Template008 kTemplates008[] = {
    {'A', "000000n| aaannaabn          |n ana     d"},
    {'B', "000000n                      000 0     d"},
    {'D', "000000n                   |   000 0    d"},
    {'F', "000000n           |||            |     d"},
    {'H', "0000000u    8   1001uu   0000000"},
    {'M', "000000n           |||                  d"},
    {'P', "000000n                  |     0       d"},
    {'Q', "000000uuuuuuunk"},
    {'S', "000000n            |         0         d"},
    {'U', "0000000u    0   1001aa   0000000"},
    {'W', "000000aaaaaaaa"},
};

// Demands strictly rising letters, so a duplicate fails the build as well as a misplaced row. The
// binary search in Default008Template relies on this order.
constexpr bool sorted_by_letter(std::span<const Template008> t) {
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i - 1].letter >= t[i].letter) return false;
  }
  return true;
}
static_assert(sorted_by_letter(kTemplates008));

// Types found in neither group, such as "z", "q" and "w", cannot be changed once set (see
// LeaderChangeAccepted).
constexpr std::string_view kBibliographicTypes = "acdefgijkmoprt";
constexpr std::string_view kHoldingsTypes = "uvxy";

bool in(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

}  // namespace

std::string_view Default008Template(std::string_view format_letter) {
  if (format_letter.size() != 1) return {};
  const auto it = std::ranges::lower_bound(kTemplates008, format_letter[0], {},
                                           &Template008::letter);
  // The search yields the first letter not below the one sought: "C" lands on the row of "D" and
  // "Z" on the end, so the match must be confirmed.
  if (it == std::end(kTemplates008) || it->letter != format_letter[0]) return {};
  return it->text;
}

std::string Default008(std::string_view format_letter, std::string_view supplied_date,
                       std::string_view today_yymmdd) {
  const std::string_view text = Default008Template(format_letter);
  // Without this return, substr(6) on an empty text would throw.
  if (text.empty()) return {};
  // Only the size of the supplied date is tested, not that it holds digits.
  std::string result(supplied_date.size() == 6 ? supplied_date : today_yymmdd);
  return result.append(text.substr(6));
}

std::size_t Fixed008Length(std::string_view format_letter) {
  if (format_letter == "H") return 32;
  if (format_letter == "Q") return 15;
  if (format_letter == "W") return 14;
  return 40;
}

std::string_view Cut008Loss(std::string_view text, std::size_t kept) {
  if (kept >= text.size()) return {};
  const std::string_view cut = text.substr(kept);
  // When the cut is all blanks, find_last_not_of gives npos, and adding 1 wraps it to 0, so the
  // result is empty.
  return cut.substr(0, cut.find_last_not_of(' ') + 1);
}

std::string Fixed008RangeProblem(int position, std::size_t octets, std::string_view format_letter) {
  const std::size_t length = Fixed008Length(format_letter);
  // The sign is tested first because a negative position would become a huge number in the cast.
  // For "H", position 30 and 3 octets, 33 exceeds 32 and the text reads "positions 30 to 32 lie
  // past the 32 octets".
  if (position < 0 || octets == 0 || static_cast<std::size_t>(position) + octets <= length) return {};
  const std::size_t last = static_cast<std::size_t>(position) + octets - 1;
  std::string problem = "Field 008 position";
  if (octets == 1) {
    problem.append(" ").append(std::to_string(position)).append(" lies");
  } else {
    problem.append("s ").append(std::to_string(position));
    problem.append(" to ").append(std::to_string(last)).append(" lie");
  }
  problem.append(" past the ").append(std::to_string(length)).append(" octets of an 008");
  if (format_letter == "H") problem += " in a holdings record";
  if (format_letter == "Q") problem += " in a community-information record";
  if (format_letter == "W") problem += " in a classification record";
  return problem;
}

std::string TransactionStamp(const util::LocalTime& t) {
  // NewRecord cuts six characters from the third on as the 008 date, so the year, month and day
  // must stay in front.
  return util::FormatTime(t, "yyyymmddhhnnss") + ".0";
}

// The result is a blank, not an empty string, because LeaderChangeAccepted refuses an empty value.
std::string NewRecordBibliographicLevel(std::string_view record_type,
                                        std::string_view bibliographic_level) {
  // The empty type occurs in any text, as the original test by search has it.
  if (record_type.empty() || std::string_view("wuvxyz").find(record_type) != std::string_view::npos)
    return " ";
  return std::string(bibliographic_level);
}

std::string LeaderValue(std::string_view leader, int position, int length) {
  if (position < 0 || length < 0)
    throw MarcError(kErrInvalidProcedureCall, "GetLeaderValue", "Invalid procedure call or argument");
  if (leader.empty() || position > 23 || position + length > 24) return {};
  const auto start = static_cast<std::size_t>(position);
  // A leader shorter than 24 octets can end before the position, where substr would throw; one
  // ending inside the range gives just the octets it has.
  if (start >= leader.size()) return {};
  return std::string(leader.substr(start, static_cast<std::size_t>(length)));
}

bool LeaderChangeAccepted(std::string_view leader, int position, std::string_view value) {
  if (value.empty() || position < 0 || position > 23 || leader.size() < 24) return false;
  if (static_cast<std::size_t>(position) + value.size() > 24) return false;
  if (position != 6) return true;
  const char current = leader[6];
  const char wanted = value[0];
  // kDefaultLeader has a blank here, which lets a new record take its first type.
  if (current == ' ') return true;
  if (in(kBibliographicTypes, current)) return in(kBibliographicTypes, wanted);
  if (in(kHoldingsTypes, current)) return in(kHoldingsTypes, wanted);
  // Even writing the same letter again is refused here.
  return false;
}

std::string Fixed008Value(std::string_view text, int position, int length) {
  // The bound is 40 for every format, so a 32-octet text asked for 5 octets from 30 returns 2.
  if (position < 0 || length < 1 || position + length > 40) return {};
  const auto start = static_cast<std::size_t>(position);
  if (start >= text.size()) return {};
  return std::string(text.substr(start, static_cast<std::size_t>(length)));
}

std::optional<std::string> Changed008Text(std::string_view text, int position,
                                          std::string_view value, bool utf8, std::size_t length) {
  if (value.empty() || position < 0) return std::nullopt;
  if (static_cast<std::size_t>(position) + value.size() > length) return std::nullopt;
  std::string changed(text);
  const auto start = static_cast<std::size_t>(position);
  // A 10-octet text changed at position 15 first gains five blanks, at 10 to 14.
  if (changed.size() < start) changed.resize(start, ' ');
  Overwrite(changed, start, value, utf8);
  return changed;
}

}  // namespace marc::recordstore
