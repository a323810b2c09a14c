// The cost of one call of each member that edits subfields, on a field of
// 10, 100, 1,000 and 10,000 subfields.
//
// A member that touches one subfield (SfdShiftLeft, SfdShiftRight,
// SfdDelete, SfdUndelete, SfdInsertAfter, SfdInsertBefore, SfdAdd) must cost
// the same however long its field is: the goal is a median at 10,000
// subfields at most three times the one at 100. The insertions and SfdAdd
// add as many subfields as the field holds (4,096 at least), so that the
// room for elements, which grows by doubling, is paid for by as many calls
// as make it grow.
//
// SfdChange, SetSfdText and SetSfdCode rebuild their field from its text,
// as do the field's own setters (SetFldText with another text and with the
// field's own, SetFldInd1), so they cost what the field does: their goal is
// that ten times the subfields cost at most fifteen times as much (from 100
// to 1,000). A field of 10,000 subfields is longer than the 9,999 octets a
// field may hold: subfields are added to it, but a rebuild of it is
// refused, and that refusal is what its row shows.
//
// SfdChange and SetSfdText once more on a field held in MARC-8 whose every
// subfield opens with an escape sequence into Greek and closes with East
// Asian space and an escape sequence back to Basic Latin, the texts given
// alike: the trim of each subfield's edges weighs the escape sequences
// there. Its subfields are longer: the field holds 10, 100 and 500, and
// the goal is that five times the subfields cost at most seven and a half
// times as much.
//
// Then the walk of the last subfield of a field to its front, one
// SfdShiftLeft at a time, on fields of 300, 1,000 and 3,000 subfields: the
// time per shift, whose goal is that of a member that touches one subfield
// (3,000 against 300).
//
// Every field is a 590, whose subfields the built-in orders leave in the
// order given, so that each shift is one swap. The subfields have short
// texts, no two neighbours alike, and no title subfield (whose presence
// makes the order checks of a repeated code look along the field). Each
// figure is the time per call, min/median/max over the passes, the record
// made anew (not timed) for each pass.
//
// Exits 1 when a goal is missed.
//
// Usage: subfield_edits_bench [PASSES [NAME ...]]
// NAMEs narrow the run to those members ("walk" for the walk).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

using marc::Utf8MarcRecordClass;
using marc::bench::Spread;
using marc::bench::SpreadOf;
using Clock = std::chrono::steady_clock;

// The codes of the subfields in turn: every letter but "t".
constexpr char kCodes[] = "abcdefghijklmnopqrsuvwxyz";
constexpr std::size_t kCodeCount = sizeof kCodes - 1;

std::string code_of(std::size_t i) { return std::string(1, kCodes[i % kCodeCount]); }

// Two letters, so that no two neighbouring subfields are alike.
std::string text_of(std::size_t i) {
  return {static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)};
}

// A subfield's text as given to a field held in MARC-8, with escape
// sequences at its edges (see above), or as it is.
std::string held_text(const std::string& text, bool marc8) {
  return marc8 ? "\x1B(S" + text + "\x1B$1!# \x1B(B" : text;
}

// A bibliographic record of an 001, a 245 and a 590 of `count` subfields,
// the 590 current; held in MARC-8 with such texts where `marc8`.
std::unique_ptr<Utf8MarcRecordClass> record_with_field(std::size_t count, bool marc8 = false) {
  auto record = std::make_unique<Utf8MarcRecordClass>();
  record->SetDefaultFldOrderBib();
  if (marc8) record->SetCharacterSetOut("M");
  // 24 octets of leader, three directory entries and their terminator, and
  // the fields 001 "1", 245 "00$aT" and 590 "  $a", each with its
  // terminator. The 590's first subfield is then given its text.
  record->SetMarcRecordIn(
      "00075nam a2200061 a 4500"
      "001000200000"
      "245000600002"
      "590000500008"
      "\x1E"
      "1\x1E"
      "00\x1F" "aT\x1E"
      "  \x1F" "a\x1E"
      "\x1D");
  if (!record->IsMarcErrorText().empty() || !record->FldFindFirst("590", "")) {
    std::fprintf(stderr, "the record was not read: %s\n", record->IsMarcErrorText().c_str());
    std::exit(2);
  }
  record->SfdMoveFirst();
  record->SetSfdText(held_text(text_of(0), marc8));
  for (std::size_t i = 1; i < count; ++i) record->SfdAdd(code_of(i), held_text(text_of(i), marc8));
  return record;
}

// The seconds some calls of a member took, and how many calls they were.
struct Timed {
  double seconds = 0;
  std::size_t calls = 0;
};

// Calls of a member that touches one subfield: many, in runs of up to 64
// places along the field.
constexpr std::size_t kOneSubfieldCalls = 4096;
std::size_t run_length(std::size_t count) { return std::min<std::size_t>(64, count - 1); }

// Runs of `run_length` calls of `there`, each run followed by as many
// calls of `back` that undo them, until kOneSubfieldCalls are timed: those
// of `there` (`time_there`), or those of `back`. Each is given the number
// of the call within its run.
template <typename There, typename Back>
Timed to_and_fro(std::size_t count, const There& there, const Back& back, bool time_there) {
  const std::size_t run = run_length(count);
  Timed timed;
  while (timed.calls < kOneSubfieldCalls) {
    auto start = Clock::now();
    for (std::size_t i = 0; i < run; ++i) there(i);
    if (time_there) timed.seconds += marc::bench::SecondsSince(start);
    start = Clock::now();
    for (std::size_t i = 0; i < run; ++i) back(i);
    if (!time_there) timed.seconds += marc::bench::SecondsSince(start);
    timed.calls += run;
  }
  return timed;
}

// `calls` calls of `call`, timed together.
template <typename Call>
Timed in_a_row(std::size_t calls, const Call& call) {
  const auto start = Clock::now();
  for (std::size_t i = 0; i < calls; ++i) call(i);
  return {marc::bench::SecondsSince(start), calls};
}

// Calls of a member that rebuilds the field: about the same work for each
// length, and no fewer than 16.
std::size_t rebuild_calls(std::size_t count) { return std::max<std::size_t>(16, 200'000 / count); }

struct Member {
  const char* name;
  bool rebuilds;  // rebuilds the field from its text
  // Calls of the member on `record`, a field of `count` subfields current.
  std::function<Timed(Utf8MarcRecordClass& record, std::size_t count)> run;
  bool marc8 = false;  // on a field held in MARC-8 (see above)
};

// Subfields spread along the field, for the deletions.
int spread_place(std::size_t count, std::size_t i) { return static_cast<int>((i * 7919 + count / 3) % count); }

std::vector<Member> members() {
  // The subfield walked to and fro by the shifts is the last.
  const auto shifts = [](Utf8MarcRecordClass& record, std::size_t count, bool left) {
    record.SfdMoveLast();
    return to_and_fro(count, [&](std::size_t) { record.SfdShiftLeft(); },
                      [&](std::size_t) { record.SfdShiftRight(); }, left);
  };
  const auto deletions = [](Utf8MarcRecordClass& record, std::size_t count, bool delete_them) {
    return to_and_fro(
        count,
        [&](std::size_t i) {
          record.SetSfdPointer(spread_place(count, i));
          record.SfdDelete(false);
        },
        [&](std::size_t i) {
          record.SetSfdPointer(spread_place(count, i));
          record.SfdUndelete();
        },
        delete_them);
  };
  // Each subfield inserted before or after the one in the middle of the
  // field, or added at its end. The room for elements grows with the field,
  // by doubling: as many are added as the field holds, so that the copies
  // of a growth are shared by as many calls as make it.
  const auto insertions = [](Utf8MarcRecordClass& record, std::size_t count, int how) {
    record.SetSfdPointer(static_cast<int>(count / 2));
    return in_a_row(std::max(kOneSubfieldCalls, count), [&](std::size_t i) {
      if (how < 0) record.SfdInsertBefore(code_of(i), text_of(i));
      if (how == 0) record.SfdAdd(code_of(i), text_of(i));
      if (how > 0) record.SfdInsertAfter(code_of(i), text_of(i));
    });
  };
  // The subfield in the middle of the field is given another text (or
  // code) with each call, so that each call changes the field.
  const auto changes = [](Utf8MarcRecordClass& record, std::size_t count, int which, bool marc8 = false) {
    record.SetSfdPointer(static_cast<int>(count / 2));
    const std::string p = held_text("p", marc8);
    const std::string q = held_text("q", marc8);
    return in_a_row(rebuild_calls(count), [&](std::size_t i) {
      const bool even = i % 2 == 0;
      if (which == 0) record.SfdChange("b", even ? p : q);
      if (which == 1) record.SetSfdText(even ? p : q);
      if (which == 2) record.SetSfdCode(even ? "b" : "c");
    });
  };
  // The field given its own text and another by turns, or its own text
  // each time, or its first indicator changed each time.
  const auto field_rebuilds = [](Utf8MarcRecordClass& record, std::size_t count, int which) {
    const std::string own = record.FldText();
    std::string other = own;
    other.back() = other.back() == 'z' ? 'y' : 'z';
    return in_a_row(rebuild_calls(count), [&](std::size_t i) {
      const bool even = i % 2 == 0;
      if (which == 0) record.SetFldText(even ? other : own);
      if (which == 1) record.SetFldText(own);
      if (which == 2) record.SetFldInd1(even ? "1" : "0");
    });
  };
  using R = Utf8MarcRecordClass;
  using N = std::size_t;
  return {
      {"SfdShiftLeft", false, [shifts](R& r, N n) { return shifts(r, n, true); }},
      {"SfdShiftRight", false, [shifts](R& r, N n) { return shifts(r, n, false); }},
      {"SfdDelete", false, [deletions](R& r, N n) { return deletions(r, n, true); }},
      {"SfdUndelete", false, [deletions](R& r, N n) { return deletions(r, n, false); }},
      {"SfdInsertAfter", false, [insertions](R& r, N n) { return insertions(r, n, 1); }},
      {"SfdInsertBefore", false, [insertions](R& r, N n) { return insertions(r, n, -1); }},
      {"SfdAdd", false, [insertions](R& r, N n) { return insertions(r, n, 0); }},
      {"SfdChange", true, [changes](R& r, N n) { return changes(r, n, 0); }},
      {"SetSfdText", true, [changes](R& r, N n) { return changes(r, n, 1); }},
      {"SetSfdCode", true, [changes](R& r, N n) { return changes(r, n, 2); }},
      {"SetFldText", true, [field_rebuilds](R& r, N n) { return field_rebuilds(r, n, 0); }},
      {"SetFldText(same)", true, [field_rebuilds](R& r, N n) { return field_rebuilds(r, n, 1); }},
      {"SetFldInd1", true, [field_rebuilds](R& r, N n) { return field_rebuilds(r, n, 2); }},
      {"SfdChange MARC-8", true, [changes](R& r, N n) { return changes(r, n, 0, true); }, true},
      {"SetSfdText MARC-8", true, [changes](R& r, N n) { return changes(r, n, 1, true); }, true},
  };
}

// Nanoseconds per call of `member` on a field of `count` subfields, made
// anew for each pass; min/median/max over the passes. `refused` tells
// whether the calls left a reason why an edit was refused.
Spread per_call(const Member& member, int passes, std::size_t count, bool& refused) {
  std::vector<double> figures;
  refused = false;
  for (int pass = 0; pass < passes; ++pass) {
    const auto record = record_with_field(count, member.marc8);
    const Timed timed = member.run(*record, count);
    figures.push_back(timed.seconds * 1e9 / static_cast<double>(timed.calls));
    benchmark::DoNotOptimize(record->SfdPointer());
    refused = refused || !record->IsMarcErrorText().empty();
  }
  return SpreadOf(figures);
}

constexpr std::size_t kCounts[] = {10, 100, 1'000, 10'000};
constexpr std::size_t kMarc8Counts[] = {10, 100, 500};

std::string figure_name(const char* member, std::size_t from, std::size_t to) {
  return std::string(member) + ": median cost per call at " + std::to_string(to) + " subfields over " +
         std::to_string(from);
}

}  // namespace

int main(int argc, char** argv) {
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::vector<std::string> names(argv + std::min(argc, 2), argv + argc);
  const auto wanted = [&names](const std::string& name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
  };
  bool met = true;

  std::printf("Cost of one call, ns, min/median/max over %d passes\n", passes);
  std::printf("%-18s %10s %30s\n", "member", "subfields", "ns per call");
  for (const Member& member : members()) {
    if (!wanted(member.name)) continue;
    std::vector<Spread> spreads;
    const std::span<const std::size_t> counts = member.marc8 ? std::span<const std::size_t>(kMarc8Counts)
                                                             : std::span<const std::size_t>(kCounts);
    for (const std::size_t count : counts) {
      bool refused = false;
      const Spread s = per_call(member, passes, count, refused);
      spreads.push_back(s);
      std::printf("%-18s %10zu %10.0f %10.0f %10.0f%s\n", member.name, count, s.min, s.median, s.max,
                  refused ? "  (refused: the field is past 9,999 octets)" : "");
    }
    if (member.marc8) {
      met &= marc::bench::ReportGoalAtMost(figure_name(member.name, 100, 500), spreads[2].median / spreads[1].median,
                                           7.5);
    } else if (member.rebuilds) {
      met &= marc::bench::ReportGoalAtMost(figure_name(member.name, 100, 1'000), spreads[2].median / spreads[1].median,
                                           15);
    } else {
      met &= marc::bench::ReportGoalAtMost(figure_name(member.name, 100, 10'000),
                                           spreads[3].median / spreads[1].median, 3);
    }
  }

  // The last subfield walked to the front.
  if (!wanted("walk")) return met ? 0 : 1;
  std::printf("\nThe last subfield walked to the front by SfdShiftLeft: us per shift, min/median/max\n");
  const std::size_t kWalks[] = {300, 1'000, 3'000};
  std::vector<double> medians;
  for (const std::size_t count : kWalks) {
    std::vector<double> figures;
    for (int pass = 0; pass < passes; ++pass) {
      const auto record = record_with_field(count);
      record->SfdMoveLast();
      const auto start = Clock::now();
      for (std::size_t i = 1; i < count; ++i) record->SfdShiftLeft();
      figures.push_back(marc::bench::SecondsSince(start) * 1e6 / static_cast<double>(count - 1));
      record->SfdMoveFirst();
      if (record->SfdCode() != code_of(count - 1) || record->SfdText() != text_of(count - 1)) {
        std::fprintf(stderr, "the walk did not take the last subfield to the front\n");
        return 2;
      }
    }
    const Spread s = SpreadOf(figures);
    medians.push_back(s.median);
    std::printf("%6zu subfields: %9.3f %9.3f %9.3f\n", count, s.min, s.median, s.max);
  }
  met &= marc::bench::ReportGoalAtMost("walk to the front: median cost per shift at 3000 subfields over 300",
                                       medians.back() / medians.front(), 3);
  return met ? 0 : 1;
}
