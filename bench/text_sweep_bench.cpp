// The sweep of the text members: every public member of the record object
// and of the character object that takes a text, called on texts of 1 KB,
// 10 KB, 100 KB and 1 MB of each shape its entry names (text_sweep_members.cpp),
// to find any whose cost per octet grows with the text. A member that takes
// no longer text than some cap is swept at a hundredth, a tenth and the
// whole of it.
//
// Each size is timed in passes, the passes of all sizes taken in turn so
// that a slow spell of the machine falls on every size alike; a pass calls
// the member as often as fills a millisecond (once, for the long texts):
// up to five passes at the shorter sizes, three at the longest, two at the
// least. Prints for each member, way of calling and shape the nanoseconds
// per octet at each size (min / median / max over the passes) and the
// growth: the cost per octet at 1 MB over that at 10 KB, pass by pass (at a
// cap, at the cap over a tenth of it), min / median / max. A size whose
// first call takes half a second or more is not timed again; its growth is
// that first call's cost per octet over the first call's at the smaller
// size, and is marked "first calls". Then one goal line for each member, its
// largest median growth over all its ways and shapes, met when it is at
// most 3: a cost that grows with the length of the text goes far past it.
// A cost below 1 ns per octet at the longest size meets the goal whatever
// its growth (see kFloorNanoseconds). A sweep that one call makes too slow
// to go on (over a second and a half for one call, or over two and a half
// foreseen for the next size) stops there and misses its goal; so does a
// call that throws where the table expects none.
//
// First the table is held against the two class declarations: a public
// member with a text parameter that has no entry misses the goal of the
// table.
//
// Usage: text_sweep_bench [--smoke] [--list] [--member NAME] [--shape NAME] [--source DIR]
//   --smoke   every entry once at 1 KB, untimed, on its first shape in each
//             output set: the calls run and the table is complete (exits 0
//             then). A record object takes a few milliseconds to make under
//             the sanitizers, where this runs: one for each shape and size
//             would take minutes.
//   --list    the table: members, ways of calling, shapes, caps
//   --member, --shape   only the members or shapes whose name contains NAME
//   --source  the source tree whose class declarations the table is held
//             against (default: the one it was built from)

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "support/own_settings_folder.h"
#include "text_sweep.h"
#include "util/marc_error.h"

namespace {

using marc::bench::sweep::Case;
using marc::bench::sweep::Entry;
using marc::bench::sweep::Input;
using marc::bench::sweep::Shape;
using marc::bench::SecondsSince;
using marc::bench::Spread;
using marc::bench::SpreadOf;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kKB = 1024;
constexpr std::size_t kSizes[] = {kKB, 10 * kKB, 100 * kKB, 1024 * kKB};
constexpr std::size_t kSmokeSize = kKB;
// The most the cost per octet may grow from 10 KB to 1 MB.
constexpr double kMostGrowth = 3;
// A cost per octet at the largest size below this meets the goal whatever
// its growth: a member that takes a millisecond for a megabyte keeps no
// caller waiting, and the growth of so small a cost is that of the memory
// (a text of 1 MB and its copy no longer fit the caches that hold one of
// 10 KB), not of the member's work.
constexpr double kFloorNanoseconds = 1.0;
// A pass at one size calls the member for at least this long.
constexpr double kBatchSeconds = 0.001;
// The passes at one size take about this long in all, at least two and at
// most kMostPasses (kMostLongPasses at the largest size, where each is one
// call or a few).
constexpr double kSizeSeconds = 0.08;
constexpr int kMostPasses = 5;
constexpr int kMostLongPasses = 3;
// One call this long ends the sweep at its size, and the next size is not
// tried when one call of it is foreseen to take longer than kLongestForeseen
// (foreseen only from a call of kForeseenFrom at least: a shorter one says
// too little). A first call is not timed with the rest: it pays for pages
// its results take for the first time, and for what the record keeps from
// one call to the next (the comparison forms of its subfields). A first call
// of kOnePass or longer is the only one at its size, and its growth is taken
// over the first call at the smaller size, which paid for the same things:
// over the later, cheaper calls there it would come out too high. (Timing it
// again would take as long once more.)
constexpr double kLongCall = 1.5;
constexpr double kLongestForeseen = 2.5;
constexpr double kForeseenFrom = 0.02;
constexpr double kOnePass = 0.5;

std::string size_text(std::size_t size) {
  if (size % (1024 * kKB) == 0) return std::to_string(size / (1024 * kKB)) + " MB";
  if (size % kKB == 0) return std::to_string(size / kKB) + " KB";
  // Octets in groups of three: 1,048,572.
  char digits[32];
  const int count = std::snprintf(digits, sizeof digits, "%zu", size);
  char grouped[48];
  int out = 0;
  for (int at = 0; at < count; ++at) {
    if (at > 0 && (count - at) % 3 == 0) grouped[out++] = ',';
    grouped[out++] = digits[at];
  }
  return std::string(grouped, static_cast<std::size_t>(out));
}

// The sizes an entry is swept at, and the two its growth compares.
struct Plan {
  std::vector<std::size_t> sizes;
  std::size_t small = 0, large = 0;
  std::size_t apart = 1;  // how many sizes lie from the small one to the large one
};

// The cap of an entry under the output set `output_set`; 0 for none.
std::size_t cap_of(const Entry& entry, std::string_view output_set) {
  if (output_set != "U" && entry.eight_bit_cap != 0) return entry.eight_bit_cap;
  return entry.cap;
}

Plan plan_of(std::size_t cap, bool smoke) {
  Plan plan;
  if (smoke) {
    plan.sizes = {cap == 0 ? kSmokeSize : std::min(kSmokeSize, cap)};
    return plan;
  }
  if (cap == 0) {
    plan.sizes.assign(std::begin(kSizes), std::end(kSizes));
    plan.small = 10 * kKB;
    plan.large = 1024 * kKB;
    plan.apart = 2;
    return plan;
  }
  // At a cap, the hundredth of it is mostly the cost of the call itself.
  plan.sizes = {cap / 100, cap / 10, cap};
  plan.small = cap / 10;
  plan.large = cap;
  return plan;
}

// The texts of each shape and size, made once.
const std::string& text_of(const Shape& shape, std::size_t size) {
  static std::map<std::pair<std::string_view, std::size_t>, std::string> texts;
  const auto key = std::make_pair(shape.name, size);
  auto found = texts.find(key);
  if (found == texts.end()) found = texts.emplace(key, shape.make(size)).first;
  return found->second;
}

// One size of a sweep, alive while its passes are taken.
struct Size {
  std::size_t planned = 0;
  const std::string* text = nullptr;
  std::unique_ptr<Case> c;
  double one_call = 0;     // seconds of the first call
  double one_round = 0;    // ... with what is done before it
  int calls = 1;           // in each pass
  int passes = 1;          // 0: timed in its first call only
  std::vector<double> per_octet;  // nanoseconds, one for each pass
  double first_per_octet() const { return one_call * 1e9 / static_cast<double>(text->size()); }
};

struct Sweep {
  const Entry* entry = nullptr;
  const Shape* shape = nullptr;
  Plan plan;
  std::vector<std::size_t> sizes;    // the octets of the texts reached
  std::vector<Spread> per_octet;     // at each
  std::vector<bool> first_call_only; // at each: timed in its first call only
  std::string refused;               // a throw the table does not expect
  std::string cut;                   // why the sweep stopped before its largest size
  bool has_growth = false;
  Spread growth;
  std::size_t growth_small = 0, growth_large = 0;  // the sizes compared
  bool growth_of_first_calls = false;
  bool under_floor = false;  // the cost per octet at the largest size is below kFloorNanoseconds
  double seconds = 0;        // the sweep took
  bool met() const {
    return refused.empty() && cut.empty() && (!has_growth || growth.median <= kMostGrowth || under_floor);
  }
  // How far the sweep is from its goal, to find a member's worst.
  double badness() const {
    if (!refused.empty()) return 1e12;
    if (!cut.empty()) return 1e9 + (has_growth ? growth.median : 0);
    if (!has_growth) return 0;
    return under_floor ? std::min(growth.median, kMostGrowth) : growth.median;
  }
};

// Calls the entry `calls` times on `c`; the seconds of the calls alone.
double time_calls(const Entry& entry, Case& c, int calls) {
  if (entry.prepare == nullptr) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < calls; ++i) entry.call(c);
    return SecondsSince(start);
  }
  double seconds = 0;
  for (int i = 0; i < calls; ++i) {
    entry.prepare(c);
    const Clock::time_point start = Clock::now();
    entry.call(c);
    seconds += SecondsSince(start);
  }
  return seconds;
}

std::string refusal_text(const std::exception& error, std::size_t size) {
  std::string text = "threw at " + size_text(size) + " octets: ";
  if (const auto* marc_error = dynamic_cast<const marc::MarcError*>(&error)) {
    text += "error " + std::to_string(marc_error->number()) + " (" + marc_error->source() + ") ";
  }
  return text + error.what();
}

Sweep run_sweep(const Entry& entry, const Shape& shape, bool smoke) {
  Sweep sweep;
  sweep.entry = &entry;
  sweep.shape = &shape;
  const std::string_view output_set = entry.output_set.empty() ? shape.output_set : entry.output_set;
  sweep.plan = plan_of(cap_of(entry, output_set), smoke);
  const Clock::time_point sweep_start = Clock::now();
  std::vector<Size> sizes;
  for (std::size_t i = 0; i < sweep.plan.sizes.size(); ++i) {
    Size size;
    size.planned = sweep.plan.sizes[i];
    size.text = &text_of(shape, size.planned);
    try {
      size.c = std::make_unique<Case>(*size.text);
      if (output_set != "U") size.c->record.SetCharacterSetOut(output_set);
      if (entry.setup != nullptr) entry.setup(*size.c);
      const Clock::time_point start = Clock::now();
      size.one_call = time_calls(entry, *size.c, 1);
      size.one_round = SecondsSince(start);
    } catch (const std::exception& error) {
      sweep.refused = refusal_text(error, size.text->size());
      break;
    }
    sizes.push_back(std::move(size));
    if (smoke) continue;
    const Size& last = sizes.back();
    if (last.one_call > kLongCall) {
      if (i + 1 < sweep.plan.sizes.size()) {
        char why[128];
        std::snprintf(why, sizeof why, "one call at %s took %.1f s", size_text(last.planned).c_str(), last.one_call);
        sweep.cut = why;
      }
      break;
    }
    if (i + 1 < sweep.plan.sizes.size() && sizes.size() >= 2 && last.one_call >= kForeseenFrom) {
      // A cost per octet that grew over the last step is taken to grow with
      // the length from here (as a cost that grows with its square does);
      // one that did not, to stay.
      const Size& before = sizes[sizes.size() - 2];
      const double step_growth = (last.one_call / static_cast<double>(last.text->size())) /
                                 (before.one_call / static_cast<double>(before.text->size()));
      const double longer = static_cast<double>(sweep.plan.sizes[i + 1]) / static_cast<double>(last.planned);
      const double foreseen = last.one_call * longer * (step_growth > 2 ? longer : std::max(1.0, step_growth));
      if (foreseen > kLongestForeseen) {
        char why[160];
        std::snprintf(why, sizeof why, "one call at %s took %.2f s; at %s foreseen %.0f s", size_text(last.planned).c_str(),
                      last.one_call, size_text(sweep.plan.sizes[i + 1]).c_str(), foreseen);
        sweep.cut = why;
        break;
      }
    }
  }
  for (const Size& size : sizes) sweep.sizes.push_back(size.text->size());
  if (smoke) return sweep;

  // The passes, all sizes in turn.
  int most_passes = 0;
  for (Size& size : sizes) {
    if (size.one_call >= kOnePass) {
      size.per_octet.push_back(size.first_per_octet());
      size.passes = 0;
      continue;
    }
    const double round = std::max(size.one_round, 1e-8);
    size.calls = static_cast<int>(std::clamp(std::ceil(kBatchSeconds / round), 1.0, 1e6));
    const int most = &size == &sizes.back() ? kMostLongPasses : kMostPasses;
    size.passes = static_cast<int>(std::clamp(std::floor(kSizeSeconds / (round * size.calls)), 2.0,
                                              static_cast<double>(most)));
    most_passes = std::max(most_passes, size.passes);
  }
  for (int pass = 0; pass < most_passes && sweep.refused.empty(); ++pass) {
    for (Size& size : sizes) {
      if (pass >= size.passes) continue;
      try {
        const double seconds = time_calls(entry, *size.c, size.calls);
        size.per_octet.push_back(seconds * 1e9 / (static_cast<double>(size.calls) * static_cast<double>(size.text->size())));
      } catch (const std::exception& error) {
        sweep.refused = refusal_text(error, size.text->size());
        break;
      }
    }
  }
  for (const Size& size : sizes) {
    sweep.per_octet.push_back(SpreadOf(size.per_octet));
    sweep.first_call_only.push_back(size.passes == 0);
  }
  sweep.under_floor = !sweep.per_octet.empty() && sweep.per_octet.back().median < kFloorNanoseconds;

  // The growth, pass by pass, between the sizes the plan compares; when the
  // sweep was cut, between the largest reached and the size as many times
  // shorter, for the record. Where either was timed in its first call only,
  // the first calls of both are compared (see kOnePass).
  const Size* large = nullptr;
  const Size* small = nullptr;
  if (sizes.size() > sweep.plan.apart) {
    large = &sizes.back();
    small = &sizes[sizes.size() - 1 - sweep.plan.apart];
  }
  if (large != nullptr && small != nullptr && small != large) {
    std::vector<double> growths;
    if (large->passes == 0 || small->passes == 0) {
      growths.push_back(large->first_per_octet() / small->first_per_octet());
      sweep.growth_of_first_calls = true;
    } else {
      for (std::size_t pass = 0; pass < std::min(large->per_octet.size(), small->per_octet.size()); ++pass) {
        growths.push_back(large->per_octet[pass] / small->per_octet[pass]);
      }
    }
    if (!growths.empty()) {
      sweep.has_growth = true;
      sweep.growth = SpreadOf(growths);
      sweep.growth_small = small->planned;
      sweep.growth_large = large->planned;
    }
  }
  sweep.seconds = SecondsSince(sweep_start);
  return sweep;
}

// The member's name, behind its class for the character object's.
std::string name_of(const Entry& entry) {
  return entry.owner.empty() ? std::string(entry.member) : std::string(entry.owner) + "::" + std::string(entry.member);
}

std::string way_of(const Entry& entry) {
  return name_of(entry) + (entry.variant.empty() ? "" : " (" + std::string(entry.variant) + ")");
}

void print_sweep(const Sweep& sweep) {
  std::printf("%s [%s]", way_of(*sweep.entry).c_str(), std::string(sweep.shape->name).c_str());
  if (!sweep.entry->output_set.empty()) std::printf(" under %s", std::string(sweep.entry->output_set).c_str());
  std::printf("\n   ns per octet min/median/max:");
  for (std::size_t i = 0; i < sweep.per_octet.size(); ++i) {
    const Spread& s = sweep.per_octet[i];
    std::printf("  %s %.3g/%.3g/%.3g%s", size_text(sweep.sizes[i]).c_str(), s.min, s.median, s.max,
                sweep.first_call_only[i] ? " (first call)" : "");
  }
  if (sweep.has_growth) {
    std::printf("\n   growth %s / %s%s: %.2f/%.2f/%.2f", size_text(sweep.growth_large).c_str(),
                size_text(sweep.growth_small).c_str(), sweep.growth_of_first_calls ? ", first calls" : "",
                sweep.growth.min, sweep.growth.median, sweep.growth.max);
  }
  if (sweep.under_floor) std::printf(" (under %.0f ns per octet)", kFloorNanoseconds);
  if (!sweep.cut.empty()) std::printf("\n   cut short: %s", sweep.cut.c_str());
  if (!sweep.refused.empty()) std::printf("\n   %s", sweep.refused.c_str());
  std::printf("%s  (%.2f s)\n", sweep.met() ? "" : "   << over the goal", sweep.seconds);
  std::fflush(stdout);
}

// Holds the table against the declarations of both classes; prints the goal.
bool table_is_complete(const std::string& source_dir, const std::vector<Entry>& record_entries,
                       const std::vector<Entry>& character_entries) {
  struct ClassTable {
    std::string header;
    const char* class_name;
    const std::vector<Entry>* entries;
  };
  const ClassTable kClasses[] = {
      {source_dir + "/src/recordstore/Utf8MarcRecordClass.h", "Utf8MarcRecordClass", &record_entries},
      {source_dir + "/src/charobject/Utf8CharClass.h", "Utf8CharClass", &character_entries},
  };
  bool complete = true;
  for (const ClassTable& table : kClasses) {
    const std::vector<std::string> declared = marc::bench::sweep::TextMembersDeclared(table.header, table.class_name);
    std::set<std::string, std::less<>> in_table;
    for (const Entry& entry : *table.entries) in_table.emplace(entry.member);
    std::vector<std::string> missing;
    for (const std::string& member : declared) {
      if (!in_table.contains(member)) missing.push_back(member);
    }
    std::vector<std::string> undeclared;
    for (const std::string& member : in_table) {
      if (!declared.empty() && std::ranges::find(declared, member) == declared.end()) undeclared.push_back(member);
    }
    for (const std::string& member : missing) std::printf("%s::%s takes a text and has no entry\n", table.class_name, member.c_str());
    for (const std::string& member : undeclared) {
      std::printf("%s::%s has an entry but is no public member with a text parameter\n", table.class_name, member.c_str());
    }
    const bool whole = !declared.empty() && missing.empty() && undeclared.empty();
    char figure[96];
    std::snprintf(figure, sizeof figure, "%zu of %zu members declared, %zu entries%s", declared.size() - missing.size(),
                  declared.size(), table.entries->size(), declared.empty() ? " (header not read)" : "");
    marc::bench::ReportGoal(std::string("sweep table of the text members of ") + table.class_name, figure,
                            "every one, nothing else", whole);
    complete = complete && whole;
  }
  return complete;
}

void list_table(const std::vector<const Entry*>& entries) {
  for (const Entry* entry : entries) {
    const char* input = entry->input == Input::kField        ? "the current field's text"
                        : entry->input == Input::kRecordRead ? "a record read"
                                                             : "an argument";
    std::printf("%s\n   the text as %s; shapes:", way_of(*entry).c_str(), input);
    for (const std::string_view shape : entry->shapes) std::printf(" [%s]", std::string(shape).c_str());
    if (entry->cap != 0) std::printf("\n   up to %s octets: %s", size_text(entry->cap).c_str(), std::string(entry->why_capped).c_str());
    if (entry->eight_bit_cap != 0) {
      std::printf("\n   up to %s octets in an 8-bit output set: %s", size_text(entry->eight_bit_cap).c_str(),
                  std::string(entry->why_eight_bit_capped).c_str());
    }
    if (!entry->note.empty()) std::printf("\n   %s", std::string(entry->note).c_str());
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  bool list = false;
  std::string member_filter;
  std::string shape_filter;
  std::string source_dir = MARC_SWEEP_SOURCE_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--smoke") {
      smoke = true;
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--member" && i + 1 < argc) {
      member_filter = argv[++i];
    } else if (arg == "--shape" && i + 1 < argc) {
      shape_filter = argv[++i];
    } else if (arg == "--source" && i + 1 < argc) {
      source_dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--smoke] [--list] [--member NAME] [--shape NAME] [--source DIR]\n", argv[0]);
      return 2;
    }
  }
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  // Texts of a megabyte are allocated from the heap and kept there between
  // calls, as the small ones are: by default the allocator maps each such
  // text from the system afresh and hands it back when freed, and the page
  // faults of the fresh pages would count as a cost per octet of every
  // member at 1 MB.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  const std::vector<Entry>& record_entries = marc::bench::sweep::RecordEntries();
  const std::vector<Entry>& character_entries = marc::bench::sweep::CharacterEntries();
  std::vector<const Entry*> entries;
  for (const std::vector<Entry>* table : {&record_entries, &character_entries}) {
    for (const Entry& entry : *table) {
      if (entry.member.find(member_filter) != std::string_view::npos) entries.push_back(&entry);
    }
  }
  if (list) {
    list_table(entries);
    return 0;
  }

  const Clock::time_point start = Clock::now();
  const bool complete = table_is_complete(source_dir, record_entries, character_entries);
  // Every shape an entry names must be one.
  bool shapes_known = true;
  for (const Entry* entry : entries) {
    for (const std::string_view name : entry->shapes) {
      if (marc::bench::sweep::FindShape(name) == nullptr) {
        std::printf("%s names the shape [%s], which is none\n", way_of(*entry).c_str(), std::string(name).c_str());
        shapes_known = false;
      }
    }
  }

  std::vector<Sweep> sweeps;
  for (const Entry* entry : entries) {
    std::set<std::string_view> output_sets;
    for (const std::string_view name : entry->shapes) {
      const Shape* shape = marc::bench::sweep::FindShape(name);
      if (shape == nullptr || shape->name.find(shape_filter) == std::string_view::npos) continue;
      if (smoke && !output_sets.insert(shape->output_set).second) continue;
      sweeps.push_back(run_sweep(*entry, *shape, smoke));
      if (!smoke || !sweeps.back().refused.empty()) print_sweep(sweeps.back());
    }
  }

  if (smoke) {
    bool ran = true;
    for (const Sweep& sweep : sweeps) ran = ran && sweep.refused.empty();
    std::printf("%zu calls of %zu entries in %.1f s: %s\n", sweeps.size(), entries.size(), SecondsSince(start),
                ran ? "every call ran" : "some calls threw");
    return complete && shapes_known && ran ? 0 : 1;
  }

  // Each member's worst sweep, in the order of the table.
  std::vector<std::string> members;
  std::map<std::string, const Sweep*> worst;
  for (const Sweep& sweep : sweeps) {
    const std::string member = name_of(*sweep.entry);
    const Sweep*& kept = worst[member];
    if (kept == nullptr) members.push_back(member);
    if (kept == nullptr || sweep.badness() > kept->badness()) kept = &sweep;
  }

  std::printf("\n== Growth of the cost per octet, each member's worst way and shape (min/median/max over the passes)\n");
  for (const std::string& member : members) {
    const Sweep& sweep = *worst[member];
    std::printf("%-48s %-40s", member.c_str(),
                ((sweep.entry->variant.empty() ? "" : "(" + std::string(sweep.entry->variant) + ") ") + "[" +
                 std::string(sweep.shape->name) + "]")
                    .c_str());
    if (sweep.has_growth) {
      std::printf(" %s/%s %.2f/%.2f/%.2f%s", size_text(sweep.growth_large).c_str(), size_text(sweep.growth_small).c_str(),
                  sweep.growth.min, sweep.growth.median, sweep.growth.max,
                  sweep.growth_of_first_calls ? " (first calls)" : "");
    }
    if (sweep.under_floor) std::printf(" (under %.0f ns per octet)", kFloorNanoseconds);
    if (!sweep.cut.empty()) std::printf(" cut short: %s", sweep.cut.c_str());
    if (!sweep.refused.empty()) std::printf(" %s", sweep.refused.c_str());
    std::printf("\n");
  }

  std::printf("\n== Every way and shape over the goal\n");
  for (const Sweep& sweep : sweeps) {
    if (!sweep.met()) print_sweep(sweep);
  }

  std::printf("\n== Members swept short of 1 MB, and why\n");
  std::set<std::string> capped;
  for (const Entry* entry : entries) {
    if (entry->cap != 0) {
      const std::string line = way_of(*entry) + ": up to " + size_text(entry->cap) + " octets; " + std::string(entry->why_capped);
      if (capped.insert(line).second) std::printf("%s\n", line.c_str());
    }
    if (entry->eight_bit_cap != 0) {
      const std::string line = way_of(*entry) + ": up to " + size_text(entry->eight_bit_cap) +
                               " octets in an 8-bit output set; " + std::string(entry->why_eight_bit_capped);
      if (capped.insert(line).second) std::printf("%s\n", line.c_str());
    }
  }
  std::printf("\n== Notes on the calls\n");
  for (const Entry* entry : entries) {
    if (!entry->note.empty()) std::printf("%s: %s\n", way_of(*entry).c_str(), std::string(entry->note).c_str());
  }

  std::printf("\n");
  bool met = complete && shapes_known;
  for (const std::string& member : members) {
    const Sweep& sweep = *worst[member];
    std::string figure;
    char text[200];
    if (!sweep.refused.empty()) {
      figure = sweep.refused;
    } else if (!sweep.cut.empty()) {
      figure = "cut short, " + sweep.cut;
    } else if (sweep.has_growth) {
      std::snprintf(text, sizeof text, "%.2f", sweep.growth.median);
      figure = text;
      if (sweep.growth_of_first_calls) figure += " (first calls)";
      if (sweep.under_floor) {
        std::snprintf(text, sizeof text, " (under %.0f ns per octet)", kFloorNanoseconds);
        figure += text;
      }
    } else {
      figure = "no growth measured";
    }
    // The sizes compared; those planned when none were.
    const std::size_t large = sweep.has_growth ? sweep.growth_large : sweep.plan.large;
    const std::size_t small = sweep.has_growth ? sweep.growth_small : sweep.plan.small;
    std::snprintf(text, sizeof text, "sweep %s: cost per octet at %s over %s, worst %s[%s]", member.c_str(),
                  size_text(large).c_str(), size_text(small).c_str(),
                  sweep.entry->variant.empty() ? "" : ("(" + std::string(sweep.entry->variant) + ") ").c_str(),
                  std::string(sweep.shape->name).c_str());
    met &= marc::bench::ReportGoal(text, figure, "at most 3", sweep.met());
  }
  std::printf("%zu members, %zu entries, %zu sweeps in %.0f s\n", members.size(), entries.size(), sweeps.size(),
              SecondsSince(start));
  return met ? 0 : 1;
}
