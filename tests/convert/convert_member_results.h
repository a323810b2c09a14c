#pragma once

// What the conversion members that insert into or take out of a field text
// give for a large generated set of texts, under every output set, for
// comparing a change of how they work inside before and after: the
// right-to-left pattern of 880 fields (alone, as the last step of a field
// translated from MARC-8 under "ULC", and over records read so), the
// screen-font form of a field and the way back, and the translation of a
// MARC-8 field with its numeric character references.
//
// The texts: every text of one octet and short texts of the octets these
// members treat specially; long runs of the shapes that make them work
// hardest as a text grows (Hebrew subfields, 880 fields linked to a 260 many times
// over, MARC-8 marks, labels and escapes, references); texts made of pieces
// at random (MARC-8 of every script with its escapes, right-to-left UTF-8
// with delimiters, subfields 6 and c, directional marks, codes of several
// octets); texts of random octets; and the field texts of the fixture
// records in UTF-8, in UTF-8 with the pattern, and in MARC-8 and its
// variants.
//
// The dump program (convert_members_dump) writes a large set; the test holds
// a small one against a committed file.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "recordstore/record_observables.h"
#include "support/generated_texts.h"

namespace marc::testing {

// The output sets the small set is run under (UTF-8, with the right-to-left
// mark; MARC-8 and the two variants, without it, each taking its own way to
// the screen form); the large one runs under every one.
inline const std::vector<std::string>& SmallConvertMemberOutputSets() {
  static const std::vector<std::string> sets = {"U", "M", "O", "V"};
  return sets;
}

inline constexpr std::string_view kAlef = "\xD7\x90";

// Pieces of MARC-8 texts: Latin with its marks, the octets the variants and
// the screen font read otherwise, and runs of every script behind their
// escapes.
inline std::vector<std::string> Marc8Pieces() {
  std::vector<std::string> p = {
      "a", "e", "x", "Z", " ", ".", "-", "1990", "1990.", "(", ")", ";", "&", "\x02", "\x1F", "\x1F" "a",
      "\x1F" "c", "\x1F" "6", "\x1F" "6880-01", "\xDF", "\x1E", "\x1D", "\x7F", "\x80", "\x88", "\x89", "\xA0",
      "\xA1", "\xA5", "\xAE", "\xB0", "\xB9", "\xDE",
      // Escapes and runs of other sets.
      "\x1B", "\x1B(B", "\x1Bs", "\x1B(2", "\x1B(3", "\x1B)4", "\x1B(N", "\x1B)Q", "\x1B(S", "\x1B$1", "\x1Bg",
      "\x1B" "b", "\x1Bp", "\x1B)!E", "\x1B(2`ab\x1B(B", "\x1B(2`a\x1Bs", "\x1B(3\x47\x48\x1B(B",
      "\x1B)4\xA1\xA2\x1Bs", "\x1B(Nab\x1B(B", "\x1B(Sab\x1B(B", "\x1B$1\x21\x30\x21\x21\x30\x22\x1B(B",
      "\x1Bga\x1Bs", "\x1Bp1\x1Bs", "\x1B" "b2\x1Bs",
      // References.
      "&#x05D0;", "&#X41", "&#x3B;", "&#x26;", "&#x", "&#",
  };
  // Every octet from 0x90 to 0xFF: marks, labelled octets and the octets of
  // the variant V.
  for (int octet = 0x90; octet <= 0xFF; ++octet) p.emplace_back(1, static_cast<char>(octet));
  return p;
}

// Pieces of UTF-8 texts of right-to-left fields: letters of the scripts at
// the edges of the ranges that count, directional marks, delimiters with
// codes of one to four octets, links to a 245 and a 260, dates.
inline std::vector<std::string> RightToLeftPieces() {
  return {
      "\xD7\x90", "\xD7\xA9\xD7\x9C", "\xD7\xB4", "\xD7\xB5", "\xD7\x8F", "\xD8\xA7", "\xD8\x80", "\xDB\xBF",
      "\xD0\x96", "\xCE\xA3", "\xE4\xB8\xAD", "\xEF\xAD\x90", "\xF0\x9D\x84\x9E", "\xE2\x80\x8F", "\xE2\x80\xAA",
      "\xE2\x80\xAC", ".\xE2\x80\xAC", "\xE2\x80\xAC.", "\xE2\x80\x8F\xE2\x80\xAA", "\x1F", "\x1F\x1F",
      "\x1F" "a", "\x1F" "b", "\x1F" "c", "\x1F" "c1990.", "\x1F" "6", "\x1F" "6260", "\x1F" "6260-02/(2/r",
      "\x1F" "6245-01/(2/r", "\x1F" "626", "\x1F\xC3", "\x1F\xE2", "\x1F\xF0", "\x1F\xCE\xA3", "\x1F\xE2\x80\x8F",
      "\x80", "\x80\x80\x80", "\xBF", "1990", "1990.", ".", " ", "x", "c", "6", "&#x05D0;",
  };
}

// The octets these members treat specially.
inline constexpr std::string_view kConvertSpecialOctets =
    "\x1F" "c620./r\xE2\x80\x8F\xAA\xAC\xD7\x90\xE0\xF0\xAF\xC1\xDF\x02\x1B(&#x; a";

// Texts of random octets, each octet from the whole range or, in half of
// them, from the special ones.
inline std::vector<std::string> ConvertOctetTexts(std::size_t count, std::uint32_t seed) {
  return RandomOctetTexts(kConvertSpecialOctets, count, seed);
}

// Every text of one octet, and every text of two and three octets from a few
// of them (fewer in the small set).
inline std::vector<std::string> ConvertShortTexts(bool small) {
  std::vector<std::string> texts = {""};
  for (int octet = 0; octet < 256; ++octet) texts.emplace_back(1, static_cast<char>(octet));
  const std::vector<std::string> octets =
      small ? std::vector<std::string>{"\x1F", "c", "6", ".", "\xE2", "\xAF", "\xC1", "\x02"}
            : std::vector<std::string>{"\x1F", "c", "6", ".", "a", "\xE2", "\xE0", "\xF0", "\x80", "\xAF", "\xC1",
                                       "\xDF", "\x02", "\x1B", "&", "\xD7"};
  AppendPairsAndTriples(texts, octets);
  return texts;
}

// The shapes that stress the members, each at every length of `lengths`,
// and random octets of each length.
inline std::vector<std::string> ConvertShapeTexts(const std::vector<std::size_t>& lengths) {
  struct Shape {
    std::string_view head;
    std::string_view unit;
    std::string_view tail;
  };
  static const Shape kShapes[] = {
      // Right-to-left fields.
      {"", "\x1F" "a\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ", ""},
      {"\x1F" "6260-02/(2/r", "\x1F" "a\xD7\xA9\xD7\x9C ", "\x1F" "c1990."},
      {"", "\x1F" "6260-02/(2/r\x1F" "c1990.\x1F" "a\xD7\x90", ""},
      {"\x1F" "c1990.\x1F" "a\xD7\x90", "\x1F" "6260-02/(2/r", ""},
      {"\x1F" "c1990", "\x80", "\x1F" "6260\x1F" "a\xD7\x90"},
      {"\x1F" "a\xD7\x90", "\x1F" "6260\x1F" "c.\xE2\x80\xAC", ""},
      {"", "\x1F\xD7\x90", ""},
      {"", "\x1F\x1F\xD7\x90", ""},
      {"", "\x1F" "a\xE2\x80\x8F\xD7\x90\xE2\x80\x8F", ""},
      {"\x1F" "a\xD7\x90", "x", ""},
      {"\x1F" "a", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ", ""},
      // MARC-8 and the screen form.
      {"", "\xE2" "e", ""},
      {"", "\xE2", ""},
      {"x", "\xE2\xF0\xE3", "a"},
      {"", "\x1F" "aCaf\xE2" "e (1841-1904) M\xE8uller, \xA5 \xB9 5 \xC0 12\x1Bp1\x1Bs \xA2stergaard \xA1\xE2od\xE2z "
           "\x1Bga\x1Bs-rays \xC3 \xE2\xE3" "a \x1Fx History -- 20th century.", ""},
      {"", "\xAF\x93\x90\xC1\xD2\xA0", ""},
      {"", "\x02\xE2", ""},
      {"", "\xDF" "ae\xE2\xF0x", ""},
      {"", "\x1B(2\x60\x61\x62\x1B(B abc ", ""},
      {"", "\x1B$1\x21\x30\x21\x21\x30\x22\x1B(B ", ""},
      // References.
      {"", "&#x05D0;", ""},
      {"", "&#x41", ""},
      {"", "&#x3B;", ""},
      {"", "&#x26;#x41;", ""},
      {"&#x", "a", ""},
  };
  std::vector<std::string> texts;
  Dice dice(0x72C);
  for (const std::size_t length : lengths) {
    for (const Shape& shape : kShapes) texts.push_back(RepeatedTo(shape.head, shape.unit, length, shape.tail));
    std::string random;
    for (std::size_t k = 0; k < length; ++k) random += static_cast<char>(dice.Below(256));
    texts.push_back(std::move(random));
  }
  return texts;
}

// The fixture files whose records give field texts: the record store's and
// the conversion's own (880 fields of every script).
struct FixtureFile {
  std::string folder;
  std::string name;
};
inline std::vector<FixtureFile> ConvertFixtureFiles(const std::string& recordstore_data, const std::string& convert_data) {
  std::vector<FixtureFile> files;
  for (const char* name : kRecordFixtureFiles) files.push_back({recordstore_data, name});
  files.push_back({convert_data, "lc_marc8_records.mrc"});
  return files;
}

// The output sets the fixture texts are read in: UTF-8, UTF-8 with the
// right-to-left pattern, MARC-8 and its variants.
inline const std::vector<std::string>& ConvertFixtureSets() {
  static const std::vector<std::string> every = {"U", "ULC", "M", "O", "V"};
  return every;
}

// The field texts of the records of `files` (at most `records_per_file` of
// each), read as MARC-8 in each of `sets`; with `joined_fields` each
// record's fields also joined into one text. With `linked_only` only the
// fields with a subfield 6: the 880s and the fields they belong to; at most
// `fields_per_record` of them.
inline std::vector<std::string> ConvertFixtureTexts(const std::vector<FixtureFile>& files,
                                                    std::size_t records_per_file, bool joined_fields,
                                                    const std::vector<std::string>& sets, bool linked_only = false,
                                                    std::size_t fields_per_record = SIZE_MAX) {
  std::vector<std::string> texts;
  for (const FixtureFile& file : files) {
    const auto records = SplitRecords(ObservableFileText(file.folder + "/" + file.name));
    for (std::size_t r = 0; r < records.size() && r < records_per_file; ++r) {
      for (const std::string& set : sets) {
        const bool utf8 = set == "U" || set == "ULC";
        Utf8MarcRecordClass record;
        record.SetCharacterSetIn("M");
        record.SetCharacterSetOut(utf8 ? set : "U");
        record.SetMarcRecordIn(records[r]);
        if (!utf8) record.SetCharacterSetOut(set);
        std::string joined;
        std::size_t fields = 0;
        if (record.FldMoveTop()) {
          while (record.FldMoveNext(true) && fields < fields_per_record) {
            const std::string text = record.FldText();
            if (linked_only && text.find("\x1F" "6") == std::string::npos) continue;
            ++fields;
            texts.push_back(text);
            joined += text;
          }
        }
        if (joined_fields) texts.push_back(std::move(joined));
      }
    }
  }
  return texts;
}

// Writes one line per result: the number of the text, what gave the result,
// and the result in readable form (see Readable), or "=" where it is the
// text the member was handed. With `with_texts` each text is written first,
// on a line of its own.
class ConvertMemberDump {
 public:
  // `small`: the output sets of the small set, the pattern alone only under
  // those whose right-to-left mark differs (it is all the pattern reads of
  // the set), and fields translated from two of the six pairs of sets, the
  // 880 fields from MARC-8 to UTF-8 with the pattern only.
  ConvertMemberDump(LineSink sink, bool small) : lines_(std::move(sink)) {
    std::vector<std::string> marks;
    for (const std::string& set : small ? SmallConvertMemberOutputSets() : EveryOutputSet()) {
      auto record = std::make_unique<Utf8MarcRecordClass>();
      record->SetCharacterSetOut(set);
      const std::string mark = record->MarcRightToLeftMarker();
      const bool pattern = !small || std::find(marks.begin(), marks.end(), mark) == marks.end();
      marks.push_back(mark);
      records_.push_back({set, std::move(record), pattern});
    }
    // Fields translated from each 8-bit set, with the pattern and without.
    for (const char* in : {"M", "O", "V"}) {
      for (const char* out : {"ULC", "U"}) {
        const std::string name = std::string(in) + ">" + out;
        if (small && name != "M>ULC" && name != "O>U") continue;
        auto record = std::make_unique<Utf8MarcRecordClass>();
        record->SetCharacterSetIn(in);
        record->SetCharacterSetOut(out);
        translators_.push_back({name, std::move(record), !small || name == "M>ULC"});
      }
    }
  }

  // Every result of `text`, numbered `number`.
  void Write(std::size_t number, const std::string& text, bool with_texts) {
    lines_.SetNumber(number);
    if (with_texts) line("in", text, {});
    // The pattern applies to an 880 holding Hebrew or Arabic; the text
    // alone, behind a link to a 245 and to a 260 and a Hebrew letter, in
    // front of a link to a 260, and in a field of another tag.
    const std::string alef(kAlef);
    const std::string linked[] = {
        text,
        "\x1F" "6245-01/(2/r\x1F" "a" + alef + text,
        "\x1F" "6260-02/(2/r\x1F" "a" + alef + text,
        text + "\x1F" "6260-02/(3/r\x1F" "a\xD8\xA7",
    };
    for (const NamedRecord& named : records_) {
      Utf8MarcRecordClass& record = *named.record;
      if (named.pattern) {
        for (std::size_t k = 0; k < std::size(linked); ++k) {
          line(named.name + " pattern" + std::to_string(k),
               [&] { return record.TranslateMarc2Utf8OneFieldLcPattern("880", linked[k]); }, linked[k]);
        }
        const std::string other = "\x1F" "a" + alef + text;
        line(named.name + " pattern245", [&] { return record.TranslateMarc2Utf8OneFieldLcPattern("245", other); },
             other);
      }
      std::string screen;
      line(named.name + " screen", [&] { return screen = record.Marc2OclcScreenFont(text); }, text);
      line(named.name + " back", [&] { return record.OclcScreenFont2Marc(text); }, text);
      line(named.name + " round", [&] { return record.OclcScreenFont2Marc(screen); }, text);
    }
    // MARC-8 fields translated: linked to a 245 and to a 260, and a title
    // with a nonfiling count.
    struct Field {
      std::string_view tag;
      std::string_view indicators;
      std::string head;
    };
    const Field fields[] = {
        {"880", "10", "\x1F" "6245-01/(2/r\x1F" "a\x1B(2`\x1B(B"},
        {"880", "  ", "\x1F" "6260-02/(2/r\x1F" "a\x1B(2`\x1B(B\x1F" "c"},
        {"245", "14", ""},
    };
    for (const NamedRecord& named : translators_) {
      for (std::size_t k = 0; k < std::size(fields); ++k) {
        if (!named.pattern && k < 2) continue;
        const Field& f = fields[k];
        std::string indicators(f.indicators);
        std::string field = f.head + text;
        const std::string handed = field;
        bool changed = false;
        bool error = false;
        line(named.name + " field" + std::to_string(k), [&] {
          named.record->TranslateMarc2Utf8OneField("B", f.tag, indicators, field, changed, error);
          return field;
        }, handed, " [" + indicators + "] " + std::to_string(changed) + std::to_string(error));
      }
    }
  }

  // The fields of `raw`, a record read from MARC-8 under each translator's
  // sets, and the record written again.
  void WriteRecord(std::size_t number, const std::string& raw) {
    lines_.SetNumber(number);
    for (const char* out : {"ULC", "U"}) {
      Utf8MarcRecordClass record;
      record.SetCharacterSetIn("M");
      record.SetCharacterSetOut(out);
      record.SetMarcRecordIn(raw);
      std::string fields;
      if (record.FldMoveTop()) {
        while (record.FldMoveNext(true)) fields += record.FldTag() + record.FldInd() + record.FldText() + '\n';
      }
      line(std::string("record ") + out + " fields", fields, {});
      line(std::string("record ") + out + " out", [&] { return record.MarcRecordOut(); }, {});
    }
  }

  std::size_t results() const { return lines_.count(); }

 private:
  struct NamedRecord {
    std::string name;
    std::unique_ptr<Utf8MarcRecordClass> record;
    // Whether the pattern alone is called under its set; for a translating
    // record, whether it translates 880 fields.
    bool pattern;
  };

  // `also`: what else the member gave, written behind the result.
  void line(const std::string& what, const std::string& result, const std::optional<std::string>& handed,
            const std::string& also = {}) {
    lines_.Write(what, (handed && result == *handed ? std::string("=") : Readable(result)) + also);
  }

  // The result, or the error it raised.
  void line(const std::string& what, const std::function<std::string()>& member,
            const std::optional<std::string>& handed, const std::string& also = {}) {
    line(what, ResultOrError(member), handed, also);
  }

  NumberedLines lines_;
  std::vector<NamedRecord> records_;
  std::vector<NamedRecord> translators_;
};

// The records of the fixtures: every one of each file, or at most
// `records_per_file`.
inline std::vector<std::string> ConvertFixtureRecords(const std::vector<FixtureFile>& files,
                                                      std::size_t records_per_file) {
  std::vector<std::string> records;
  for (const FixtureFile& file : files) {
    const auto all = SplitRecords(ObservableFileText(file.folder + "/" + file.name));
    for (std::size_t r = 0; r < all.size() && r < records_per_file; ++r) records.push_back(all[r]);
  }
  return records;
}

// The small set the test holds against its committed dump. Its fixtures:
// the first twelve fields of the first record of each of the record store's
// files, in MARC-8, and the
// linked fields of the first five of the conversion's own, whose 880 fields
// hold every script, in MARC-8 and in UTF-8 with the pattern; and those
// records read whole.
inline std::vector<FixtureFile> SmallConvertFixtureFiles(const std::string& recordstore_data) {
  auto files = ConvertFixtureFiles(recordstore_data, "");
  files.pop_back();
  return files;
}
inline constexpr std::size_t kSmallConvertRecords = 5;
inline std::vector<std::string> SmallConvertMemberTexts(const std::string& recordstore_data,
                                                        const std::string& convert_data) {
  std::vector<std::string> texts = ConvertShortTexts(true);
  for (auto& text : ConvertShapeTexts({40, 100})) texts.push_back(std::move(text));
  for (auto& text : RandomPieceTexts(Marc8Pieces(), 150, 72, 8, 12)) texts.push_back(std::move(text));
  for (auto& text : RandomPieceTexts(RightToLeftPieces(), 150, 73, 8, 12)) texts.push_back(std::move(text));
  for (auto& text : ConvertOctetTexts(60, 74)) texts.push_back(std::move(text));
  for (auto& text : ConvertFixtureTexts(SmallConvertFixtureFiles(recordstore_data), 1, false, {"M"}, false, 12)) {
    texts.push_back(std::move(text));
  }
  for (auto& text : ConvertFixtureTexts({{convert_data, "lc_marc8_records.mrc"}}, kSmallConvertRecords, false,
                                       {"ULC", "M"}, true)) {
    texts.push_back(std::move(text));
  }
  return texts;
}
inline std::vector<std::string> SmallConvertMemberRecords(const std::string& recordstore_data,
                                                          const std::string& convert_data) {
  auto records = ConvertFixtureRecords(SmallConvertFixtureFiles(recordstore_data), 1);
  for (auto& record : ConvertFixtureRecords({{convert_data, "lc_marc8_records.mrc"}}, kSmallConvertRecords)) {
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace marc::testing
