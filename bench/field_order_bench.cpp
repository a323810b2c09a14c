// Reading records of many fields under the field and subfield orders in
// force: placing a field must stay cheap however many fields come before it.
// Records of 250 to 2,000 fields, in their field order (the common case), in
// reverse order, and with an 880 beside every second field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

struct Field {
  std::string tag;
  std::string body;  // indicators and text, or the text of a control field
};

std::string digits(std::size_t value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*zu", width, value);
  return buffer;
}

std::string iso2709(const std::vector<Field>& fields) {
  std::string directory;
  std::string data;
  for (const Field& f : fields) {
    const std::string body = f.body + "\x1E";
    directory += f.tag + digits(body.size(), 4) + digits(data.size(), 5);
    data += body;
  }
  directory += "\x1E";
  const std::size_t base = 24 + directory.size();
  const std::size_t length = base + data.size() + 1;
  return digits(length, 5) + "nam a22" + digits(base, 5) + " a 4500" + directory + data + "\x1D";
}

// A bibliographic record of `count` fields as the built-in order keeps them:
// control fields, numbers, main entry and title, notes, subjects, added
// entries, series and links.
std::vector<Field> bibliographic_fields(std::size_t count, bool with_880s) {
  std::vector<Field> fields = {
      {"001", "ocm12345678"},
      {"005", "20240101120000.0"},
      {"008", "240101s2024    xxu           000 0 eng d"},
  };
  const std::size_t body = count - fields.size();
  const char* const kKinds[] = {"020", "035", "245", "500", "650", "700", "830", "856"};
  const std::size_t per_kind = body / std::size(kKinds);
  std::size_t occurrence = 0;
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    const std::size_t n = k + 1 == std::size(kKinds) ? body - per_kind * k : per_kind;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string tag = kKinds[k];
      const std::string number = std::to_string(i);
      std::string text;
      // Short texts, so that 2,000 fields fit the 99,999 octets of a record.
      if (tag == "020") text = "  \x1F" "a978" + number + "\x1F" "qpbk";
      if (tag == "035") text = "  \x1F" "a(OCoLC)" + number;
      if (tag == "245") text = "10\x1F" "aT" + number + " :\x1F" "bsub /\x1F" "cX.";
      if (tag == "500") text = "  \x1F" "aNote " + number + ".";
      if (tag == "650") text = " 0\x1F" "aS" + number + "\x1F" "xHist.";
      if (tag == "700") text = "1 \x1F" "aName, P" + number + ",\x1F" "d1900-";
      if (tag == "830") text = " 0\x1F" "aSer " + number + " ;\x1F" "v" + number;
      if (tag == "856") text = "40\x1F" "uhttp://e.org/" + number;
      const bool paired = with_880s && i % 2 == 0 && (tag == "245" || tag == "700");
      if (paired) {
        ++occurrence;
        const std::string link = digits(occurrence % 100, 2);
        const std::string indicators = text.substr(0, 2);
        const std::string subfields = text.substr(2);
        std::string partner = indicators;
        partner.append("\x1F" "6880-").append(link).append(subfields);
        std::string script = indicators;
        script.append("\x1F" "6").append(tag).append("-").append(link).append("/$1").append(subfields);
        fields.push_back({tag, partner});
        fields.push_back({"880", script});
        ++i;
        continue;
      }
      fields.push_back({tag, text});
    }
  }
  // 880 fields stand at the end of the record as it comes in.
  std::stable_partition(fields.begin(), fields.end(), [](const Field& f) { return f.tag != "880"; });
  return fields;
}

void read_record(benchmark::State& state, const std::string& record) {
  if (record.size() > 99999) {
    state.SkipWithError("record longer than ISO 2709 allows");
    return;
  }
  marc::Utf8MarcRecordClass rec;
  // The built-in bibliographic field order, so that every field is placed by
  // its key.
  rec.SetDefaultFldOrderBib();
  for (auto _ : state) {
    rec.SetMarcRecordIn(record);
    benchmark::DoNotOptimize(rec.FldPointer());
  }
  if (!rec.IsMarcErrorText().empty()) state.SkipWithError(rec.IsMarcErrorText().c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_ReadInFieldOrder(benchmark::State& state) {
  read_record(state, iso2709(bibliographic_fields(static_cast<std::size_t>(state.range(0)), false)));
}

void BM_ReadInReverseOrder(benchmark::State& state) {
  std::vector<Field> fields = bibliographic_fields(static_cast<std::size_t>(state.range(0)), false);
  std::reverse(fields.begin(), fields.end());
  read_record(state, iso2709(fields));
}

void BM_ReadWith880s(benchmark::State& state) {
  read_record(state, iso2709(bibliographic_fields(static_cast<std::size_t>(state.range(0)), true)));
}

BENCHMARK(BM_ReadInFieldOrder)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();
BENCHMARK(BM_ReadInReverseOrder)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();
BENCHMARK(BM_ReadWith880s)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  // The record objects keep their settings out of the user's folder and
  // measure the default options, not what another program left in /tmp.
  marc::testing::UseOwnSettingsFolder("tallyglass-bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
