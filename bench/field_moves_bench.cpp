// The cost per call of the edits that place a field, and of a read: a change
// that keeps the field in its slot, one that files it again elsewhere, after
// 0 to 20,000 such moves in the record (each leaves a deleted copy of the
// field in its slot while the table has room, which later placements must
// not come to pay for), a field added, a field inserted, and a record read
// with invalid indicators forced valid or kept.
//
// Usage: field_moves_bench [benchmark flags]

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "support/own_settings_folder.h"

namespace {

using marc::Utf8MarcRecordClass;
using marc::testing::BuildRecord;

constexpr const char* kLeader = "00000nam a2200000 a 4500";

// A bibliographic record of `notes` 5XX notes besides its heading, title,
// subjects and added entries, under the built-in order.
std::string Record(int notes) {
  std::vector<marc::testing::TestField> fields = {{"001", "ocm0000000000000000001"},
                                                  {"008", "850101s1985    xx            000 0 eng d"},
                                                  {"100", "1 \x1F" "aSmith, John,\x1F" "d1900-"},
                                                  {"245", "10\x1F" "aTitle :\x1F" "bsubtitle /\x1F" "cby John Smith."}};
  for (int i = 0; i < notes; ++i) fields.push_back({"500", "  \x1F" "aNote " + std::to_string(i) + "."});
  fields.push_back({"650", " 0\x1F" "aSubject\x1F" "vForm."});
  fields.push_back({"700", "1 \x1F" "aJones, Ann."});
  return BuildRecord(kLeader, fields);
}

void Read(Utf8MarcRecordClass& record, const std::string& raw) {
  record.SetDefaultFldOrderBib();
  record.SetMarcRecordIn(raw);
}

// The first note changed to another text: its key stays, and so does it.
void BM_ChangeInItsSlot(benchmark::State& state) {
  Utf8MarcRecordClass record;
  Read(record, Record(static_cast<int>(state.range(0))));
  record.FldFindFirst("500", "");
  int i = 0;
  for (auto _ : state) {
    record.FldChange("500", "  ", (++i & 1) != 0 ? "\x1F" "aOne note." : "\x1F" "aAnother note.");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChangeInItsSlot)->Arg(4)->Arg(200);

// The first note made a 100 and back, each change filing it again on the
// other side of the title, after `range(0)` such moves. The moves measured
// are each followed by another note changed where it stands, beside where
// the moved one stood.
void BM_ChangeThatMoves(benchmark::State& state) {
  Utf8MarcRecordClass record;
  const std::string raw = Record(4);
  const auto moves_before = static_cast<int>(state.range(0));
  int moves = 0;
  const auto start = [&] {
    Read(record, raw);
    record.FldFindFirst("500", "");
    for (moves = 0; moves < moves_before; ++moves) record.FldChange((moves & 1) == 0 ? "100" : "500", "  ", "Note.");
  };
  start();
  for (auto _ : state) {
    record.FldChange((moves & 1) == 0 ? "100" : "500", "  ", "Note.");
    if (++moves >= moves_before + 2000) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChangeThatMoves)->Arg(0)->Arg(2000)->Arg(20000);

// Runs `edit` once an iteration on the record `raw` gives, read afresh
// (outside the time) every 1,000 edits, so that it does not grow without end.
template <typename Edit>
void EditReadAfresh(benchmark::State& state, const std::string& raw, const Edit& edit) {
  Utf8MarcRecordClass record;
  Read(record, raw);
  int edits = 0;
  for (auto _ : state) {
    edit(record);
    if (++edits == 1000) {
      state.PauseTiming();
      Read(record, raw);
      edits = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// A subject added to a record of `range(0)` notes, placed by its key.
void BM_AddField(benchmark::State& state) {
  EditReadAfresh(state, Record(static_cast<int>(state.range(0))), [](Utf8MarcRecordClass& record) {
    record.FldAdd("650", " 0", "\x1F" "aAnother subject.", false);
  });
}
BENCHMARK(BM_AddField)->Arg(4)->Arg(200);

// A note inserted after the first note, where its key fits.
void BM_InsertField(benchmark::State& state) {
  EditReadAfresh(state, Record(4), [](Utf8MarcRecordClass& record) {
    record.FldFindFirst("500", "");
    record.FldInsertAfter("500", "  ", "Inserted note.");
  });
}
BENCHMARK(BM_InsertField);

// A record of 200 notes read with invalid indicators forced valid
// (range(0) 1) or kept (0); with range(1) 1, every tenth note's indicators
// are a letter and the delimiter, which the read blanks, keying the field
// again by what it is written with.
void BM_ReadRecord(benchmark::State& state) {
  Utf8MarcRecordClass record;
  record.SetForceInvalidIndicatorValues(state.range(0) != 0);
  std::vector<marc::testing::TestField> fields = {{"001", "ocm0000000000000000001"},
                                                  {"245", "10\x1F" "aTitle."}};
  for (int i = 0; i < 200; ++i) {
    const bool blanked = state.range(1) != 0 && i % 10 == 0;
    fields.push_back({"500", std::string(blanked ? "x\x1F" : "  ") + "\x1F" "aNote " + std::to_string(i) + "."});
  }
  const std::string raw = BuildRecord(kLeader, fields);
  for (auto _ : state) {
    record.SetMarcRecordIn(raw);
    benchmark::DoNotOptimize(record.FldPointer());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadRecord)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1});

}  // namespace

int main(int argc, char** argv) {
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
