#pragma once

// The default leader and 008 of new records, and the rules for reading and
// changing leader and 008 positions (0-based, as MARC 21 numbers them).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "util/clock.h"

namespace marc::recordstore {

// Leader of a new record; the output fills in the lengths and base address.
inline constexpr std::string_view kDefaultLeader = "00000n    2200000n  4500";

// The default 008 of a format letter as held, its first six octets "000000"
// standing for the date entered on file; "" for a letter without one (the
// comparison is exact: "A", "B", "D", "F", "H", "M", "P", "Q", "S", "U", "W").
std::string_view Default008Template(std::string_view format_letter);

// The default 008 of a format letter: `supplied_date` when it has exactly
// six octets, else `today_yymmdd`, followed by the template from its seventh
// octet on. "" for a letter without a template.
std::string Default008(std::string_view format_letter, std::string_view supplied_date,
                       std::string_view today_yymmdd);

// The length of the 008 of a record of `format_letter`, to which every 008
// the record holds is cut or filled with blanks: 32 in a holdings record
// ("H"), 15 in a community-information record ("Q"), 14 in a
// classification record ("W"), 40 in any other.
std::size_t Fixed008Length(std::string_view format_letter);

// What a cut of an 008 `text` to its first `kept` octets drops that is not
// blanks: the octets from there up to the last that is not a blank; "" when
// the cut drops blanks alone, or nothing.
std::string_view Cut008Loss(std::string_view text, std::size_t kept);

// Why a change of `octets` octets from `position` cannot be made in the 008
// of a record of `format_letter`: it reaches past the 008's length (see
// Fixed008Length), and would be lost when the record written is read. ""
// where it lies inside, and for a negative position or no octets, which
// are refused without a word.
std::string Fixed008RangeProblem(int position, std::size_t octets, std::string_view format_letter);

// The 005 of a record made at `t`: "yyyymmddhhnnss.0".
std::string TransactionStamp(const util::LocalTime& t);

// The leader/07 value a new record takes: one blank for the record types
// without a bibliographic level ("w", "u", "v", "x", "y", "z", and an empty
// type), otherwise `bibliographic_level`.
std::string NewRecordBibliographicLevel(std::string_view record_type,
                                        std::string_view bibliographic_level);

// The octets of `leader` from `position`; "" for an empty leader, a position
// above 23 or a range past position 23. Throws error 5 for a negative
// position or length.
std::string LeaderValue(std::string_view leader, int position, int length);

// True when `value` may overwrite `leader` at `position`: a non-empty value
// inside the 24 octets of a full leader, and at position 6 a first octet the
// group of the current type of record allows (bibliographic types among
// themselves, holdings types among themselves, authority, community
// information and classification never, a blank leader/06 anything).
bool LeaderChangeAccepted(std::string_view leader, int position, std::string_view value);

// The octets of an 008 from `position`; "" for a negative position, a length
// below 1 or a range past position 39.
std::string Fixed008Value(std::string_view text, int position, int length);

// The 008 text with `value` written from `position`, or nothing when the
// change is refused (empty value, negative position, range past the 008's
// `length`, which is 40 but in the records Fixed008Length gives another). A
// shorter 008 is first padded with blanks up to the position, so the value
// always lands where it was asked to. In `utf8` text a character that the
// value overwrites only in part is blanked whole, octet by octet, so that
// no lead octet is left without its tail nor a tail without its lead.
std::optional<std::string> Changed008Text(std::string_view text, int position,
                                          std::string_view value, bool utf8 = false,
                                          std::size_t length = 40);

}  // namespace marc::recordstore
