#pragma once

// What the record object's text members give for a large generated set of
// texts, under every output set and every option they take, for comparing a
// change of how they work inside before and after: the labels read back into
// characters, long lines cut for the printer, the date sort keys, sentence
// and title case, the call-number keys of every scheme, the blanks around
// delimiters removed and octet strings replaced, the front of a text cut
// off, the nonfiling zones and characters removed; and the fields built of
// a text's pieces by inserting subfield after subfield (the cursor after
// each insertion, the field and the record's order results at the end).
//
// The texts: short texts of the octets these members treat specially; long
// runs of the shapes that make them work hardest as a text grows (labels,
// labels between MARC-8 escapes, one long line, runs without digits, "v. 12, "
// repeated, "1-" and "1/" repeated, blanks around delimiters, nonfiling
// zones, marks after a title); texts made of pieces at random; and the
// field texts of the fixture records in UTF-8, in MARC-8 and as labels.
//
// The dump program (text_members_dump) writes a large set; the test holds a
// small one against a committed file.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charobject/named_characters.h"
#include "labels/label_table.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "recordstore/record_builder.h"
#include "recordstore/record_observables.h"
#include "support/generated_texts.h"
#include "util/marc_error.h"
#include "util/printer_metrics.h"

namespace marc::testing {

// Printer metrics beside the default ones: a page a few characters wide, so
// that the cut falls back on its forced pieces; one so wide that only the
// longest piece is cut; and a font whose octets differ in width.
class NarrowPrinter : public util::PrinterMetrics {
 public:
  double PageWidth() const override { return 1000; }
};

class WidePrinter : public util::PrinterMetrics {
 public:
  double PageWidth() const override { return 1e12; }
};

class ProportionalPrinter : public util::PrinterMetrics {
 public:
  double TextWidth(std::string_view text) const override {
    double width = 0;
    for (const char octet : text) width += 40.0 * (static_cast<unsigned char>(octet) % 7 + 1);
    return width;
  }
};

// The output sets the small set is run under; the large one runs under
// every one.
inline const std::vector<std::string>& SmallTextMemberOutputSets() {
  static const std::vector<std::string> sets = {"U", "M"};
  return sets;
}

// Pieces the generated texts are made of.
inline std::vector<std::string> TextMemberPieces() {
  std::vector<std::string> p = {
      "a", "e", "v", "x", "A", "Y", "Z", "ca", "CA", "fl", "The ", " ", "  ", "   ", "0", "1", "5", "12", "1900",
      "1841-1904", "20th", "cent", "century", "centuries", "B.C.", "B. C.", "BC", " BC", "B.C.E.", "BCE", "A.D.",
      "A. D.", "C.E.", "C. E.", " AD", "ca.", "CA. ", " CA.", "approximately", "active", "fl.", "FL. ", "Jan",
      "january", "15", "(", ")", "[", "]", "{", "}", ",", ", ", ".", ". ", ".  ", "v. 12, ", ";", ":", "/", "-",
      "--", "---", "1-", "1/", "1.", "A1/", "|", "$", "$a", "'", "d'", "<", ">", "<-", "->", "<->", "<-->",
      "-->", "<--", "&", "*", "Y 4.2:", "Y 3.", "Pr", "ed.", "no.",
      "\x1F" "a", "\x1F" "b", "\x1F" "d", "\x1F" "6", "\x1F" "6880-01", "\x1F", "\x1F\x1F", " \x1F" "a ",
      " \x1F", "\x1F ", "\x1E", "\x1D", "\x1B", "\x1B(2", "\x1B(B", "\x1Bs", "\x1B(3", "\x1B)4", "\x1B)!E",
      "\x1B" "b", "\x1Bg", "\x1Bp", "\x1B$1", "\x1B(N", "\x1B(S",
      // Letters whose capitals are longer or shorter in UTF-8, and others.
      "\xC4\xB1", "\xC5\xBF", "\xC9\x90", "\xC9\x91", "\xE2\xB1\xA5", "\xC3\x9F", "\xC3\xA9", "\xC3\x89",
      "\xC3\xB6", "\xC5\x93", "\xCE\xB1", "\xCE\x90", "\xD0\xB9", "\xE1\xBA\x9E", "\xEF\xAC\x80", "\xC7\x85",
      "\xE4\xB8\xAD", "\xD7\xA9", "\xD8\xA7", "\xF0\x9D\x84\x9E", "\xE2\x80\x8F", "\xE2\x82\xAC", "\xC2\xA0",
      "\xCC\x81", "\xCC\x88", "\xCD\xA1", "\xEF\xB8\xA0",
      // Cut and stray sequences.
      "\x80", "\xBF", "\xC3", "\xE2\x82", "\xF0\x9D\x84", "\xF0", "\xF8", "\xFF", "\xC0\xAF",
  };
  for (const auto& row : charobject::named_character_table()) {
    p.emplace_back(row.utf8);
    if (!row.marc8.empty()) p.emplace_back(row.marc8);
  }
  for (const labels::LabelEntry& entry : labels::LabelTable()) {
    p.push_back(std::string(labels::kLabelOpen).append(entry.name).append(labels::kLabelClose));
  }
  for (int octet = 0x80; octet <= 0xFF; octet += 3) p.emplace_back(1, static_cast<char>(octet));
  return p;
}

// Texts made of the pieces at random.
inline std::vector<std::string> PieceTexts(std::size_t count, std::uint32_t seed, std::size_t most,
                                           std::size_t longest) {
  return RandomPieceTexts(TextMemberPieces(), count, seed, most, longest);
}

// Texts of the pieces that nonfiling zones, the front of a title and the
// month names are made of, at random: fewer pieces, so that marks, letters
// and delimiters meet often.
inline std::vector<std::string> NonfilingTexts(std::size_t count, std::uint32_t seed) {
  static const std::vector<std::string> kPieces = {
      "\xC2\x98", "\xC2\x9C", "\x88", "\x89", "\x1F" "a", "\x1F" "b", "\x1F" "6", "\x1F", "\x1F\x1F", " ", "  ",
      "The ", "the ", "a", "x", "X", "1", ".", "-", ",", ", ", "JAN", "MAY ", "\xC4\xB1", "\xC5\xBF", "\xC9\x90",
      "\xE2\xB1\xA5", "\xC3\xA9", "\xC3", "\xA9", "\xE4", "\xF0", "\xCC\x81", "\xF0\x9D\x84\x9E", "\xC2\xA0",
  };
  Dice dice(seed);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t pieces = dice.OneIn(10) ? 20 + dice.Below(200) : dice.Below(20);
    std::string text;
    for (std::size_t k = 0; k < pieces; ++k) text += dice.Pick(kPieces);
    texts.push_back(std::move(text));
  }
  return texts;
}

// The octets the members treat specially.
inline constexpr std::string_view kSpecialOctets = " .-/:,;<>$|()[]\x1F\x1E\x1B" "aeAE01259";

// Texts of random octets, each octet from the whole range or, in half of
// them, from the special ones.
inline std::vector<std::string> OctetTexts(std::size_t count, std::uint32_t seed) {
  return RandomOctetTexts(kSpecialOctets, count, seed);
}

// Every text of one octet (in the small set, of the special ones), and
// every text of two and three octets from a few of them, in the large set
// also of four from fewer.
inline std::vector<std::string> ShortTexts(bool small) {
  std::vector<std::string> texts = {""};
  if (small) {
    for (const char octet : kSpecialOctets) texts.emplace_back(1, octet);
  } else {
    for (int octet = 0; octet < 256; ++octet) texts.emplace_back(1, static_cast<char>(octet));
  }
  const std::vector<std::string> octets =
      small ? std::vector<std::string>{" ", ".", "-", "\x1F", "a", "1"}
            : std::vector<std::string>{" ", ".", "-", "/", ":", ",", "\x1F", "\x1B", "a", "A", "x", "1", "2",
                                       "<", ">", "(", "\xC3", "\xA9", "\xE4", "|"};
  AppendPairsAndTriples(texts, octets);
  if (!small) {
    const std::vector<std::string> few = {" ", ".", "-", "/", "\x1F", "a", "1"};
    for (const auto& a : few)
      for (const auto& b : few)
        for (const auto& c : few)
          for (const auto& d : few) texts.push_back(a + b + c + d);
  }
  return texts;
}

// The shapes that stress the members, each at every length of `lengths`.
inline std::vector<std::string> ShapeTexts(const std::vector<std::size_t>& lengths) {
  struct Shape {
    std::string_view head;
    std::string_view unit;
    std::string_view tail;
  };
  static const Shape kShapes[] = {
      {"", "e<-acute->", ""},
      {"", "<-acute->", ""},
      {"", "\x1B(2<-Hebrew letter alef->\x1B(B", ""},
      {"", "<-Hebrew letter alef->\x1B(2x\x1B(B", ""},
      {"x\x1B(2", "<-Hebrew letter bet->", "\x1B(B"},
      {"", "<-Arabic letter alef->\x1B)4\xA1\x1Bs", ""},
      {"", "<-RTL-><-", ""},
      {"", "<-<-acute->->", ""},
      {"", "a", ""},
      {"", "word ", ""},
      {"", "\x1F" "aword ", ""},
      {"", "|-", ""},
      {"", " ", "x"},
      {"", "\xE4\xB8\xAD", ""},
      {"", "\x80", ""},
      {"", "e\xCC\x81", ""},
      {"", "\xE4\xB8\xAD", "1900"},
      {"", "x", "-1900"},
      {"", "CA. ", "1900"},
      {"", "B.C.", "-14"},
      {"", "1900-", ""},
      {"", "v. 12, ", ""},
      {"", ". ", "a"},
      {"", "x. ", ""},
      {"", "x. \xC4\xB1", ""},
      {"", ". \x1F" "6x", ""},
      {"", "a.  \x1F" "a ", ""},
      {"Y 4.2:", "1-", ""},
      {"Y 4.2:", "1/", ""},
      {"", "1-", ""},
      {"", "1/", ""},
      {"A 1.", "1.", ":1"},
      {"Y 3:", "1 /", ""},
      {"", " \x1F" "a ", ""},
      {"", " $a ", ""},
      {"   ", "\x1F" "a  ", "   "},
      {"", "\x1F\x1F ", ""},
      {"", "<-", ""},
      {"", "->", ""},
      {"", "<-x->", ""},
      {"", "\x1B(2a\x1B(B", "<-Hebrew letter alef->"},
      {"x", " ", "x"},
      {"", "\x1F" "a", ""},
      {"1900 ", "JAN ", ""},
      {"", "a. \x1F" "6", ""},
      {"A:", "1. ", ""},
      {"", ":", "1"},
      {"QA1", ".", ""},
      {"QA76", " .A1", ""},
      {"813", ".5", ""},
      // Nonfiling zones: many of them, begin marks without an end, end
      // marks without a begin (in subfields of their own, in front of the
      // first letter, before small letters whose capitals are shorter or
      // longer), a linkage subfield in front; in UTF-8 and 8-bit.
      {"", "\xC2\x98The \xC2\x9C" "title ", ""},
      {"", "\x88The \x89" "title ", ""},
      {"\x1F" "a", "\xC2\x98" "a ", "\xC2\x9C" "x"},
      {"\xC2\x98", "x\xC2\x9C", ""},
      {"\x88", "x\x89", ""},
      {"", "\x1F" "ax\xC2\x9C", ""},
      {"", "\x1F" "ax\x89", ""},
      {"\x1F" "a", ".\xC2\x9C\x1F" "a", "x"},
      {"", "\x1F" "a\xC4\xB1\xC2\x9C\xC4\xB1", ""},
      {"", "\xC2\x98\xC4\xB1", "\xC2\x9C"},
      {"\xC2\x98", "\xC2\x98" "a", "\xC2\x9C"},
      {"\x1F" "6", "\xC2\x98x\xC2\x9C", ""},
      {"\x1F" "6x", "\x1F" "a\xC2\x9C.", ""},
      {"", "\x1F\x1F\xC2\x9C", ""},
      {"", "\xC2\x98\xC9\x90\x1F" "b", ""},
      {"\x1F" "a", "\xC2\x98-\xC2\x9C\xC3", "\xA9"},
      // Characters whose comparison form is empty, after a title.
      {"", "\xCC\x81", ""},
      {"", "\xF0\x9D\x84\x9E", ""},
      {"The ", "\xCC\x81 ", "x"},
      // Month names after commas.
      {"", "JANX, ", ""},
      {"", ", JAN", ""},
      {"", "JANUARY, ", "1900"},
      {"", "X, ", "JAN 15"},
      {"1900, ", "MAYBE, ", ""},
  };
  std::vector<std::string> texts;
  for (const std::size_t length : lengths) {
    for (const Shape& shape : kShapes) texts.push_back(RepeatedTo(shape.head, shape.unit, length, shape.tail));
  }
  return texts;
}

// The field texts of the records of the fixtures in `data_dir` (at most
// `records_per_file` of each file): in UTF-8, in MARC-8 and with labels, and
// each record's fields joined into one text.
inline std::vector<std::string> FixtureTexts(const std::string& data_dir, std::size_t records_per_file,
                                             bool joined_fields = true) {
  std::vector<std::string> texts;
  for (const char* name : kRecordFixtureFiles) {
    const auto file = SplitRecords(ObservableFileText(data_dir + "/" + name));
    for (std::size_t r = 0; r < file.size() && r < records_per_file; ++r) {
      for (const char* set : {"U", "M"}) {
        Utf8MarcRecordClass record;
        record.SetCharacterSetOut("U");
        record.SetMarcRecordIn(file[r]);
        if (std::string_view(set) != "U") record.SetCharacterSetOut(set);
        std::string joined;
        if (record.FldMoveTop()) {
          while (record.FldMoveNext(true)) {
            const std::string text = record.FldText();
            texts.push_back(text);
            texts.push_back(record.TranslateDiacriticsIntoLabels(text));
            joined += text;
            joined += ' ';
          }
        }
        if (joined_fields) texts.push_back(joined);
      }
    }
  }
  return texts;
}

// Writes one line per result: the number of the text, what gave the result,
// and the result in readable form (see Readable). With `with_texts` each
// text is written first, on a line of its own.
class TextMemberDump {
 public:
  // `small`: the output sets of the small set, and fewer titles, fronts and
  // field builds for each text.
  TextMemberDump(LineSink sink, bool small) : lines_(std::move(sink)), small_(small) {
    for (const std::string& set : small ? SmallTextMemberOutputSets() : EveryOutputSet()) {
      for (const char* scheme : {"V", "P"}) {
        auto record = std::make_unique<Utf8MarcRecordClass>();
        record->SetCharacterSetOut(set);
        record->SetNormalizationScheme(scheme);
        records_.push_back({set + "/" + scheme, std::move(record)});
      }
      if (set == "U" || set == "M") {
        auto builder = std::make_unique<Utf8MarcRecordClass>();
        builder->SetCharacterSetOut(set);
        builders_.push_back({set, std::move(builder)});
      }
    }
  }

  // Every result of `text`, numbered `number`.
  void Write(std::size_t number, const std::string& text, bool with_texts) {
    lines_.SetNumber(number);
    if (with_texts) line("in", text);
    static const NarrowPrinter narrow;
    static const WidePrinter wide;
    static const ProportionalPrinter proportional;
    for (std::size_t r = 0; r < records_.size(); ++r) {
      Utf8MarcRecordClass& record = *records_[r].record;
      const std::string& where = records_[r].name;
      const bool first_scheme = r % 2 == 0;
      if (first_scheme) {
        line(where + " labels", [&] { return record.TranslateLabelsIntoDiacritics(text); });
        const util::PrinterMetrics* const printers[] = {nullptr, &narrow, &wide, &proportional};
        for (std::size_t k = 0; k < 4; ++k) {
          util::SetPrinterMetrics(printers[k]);
          line(where + " printer" + std::to_string(k), [&] { return record.BreakLongLinesForPrinter(text); });
        }
        util::SetPrinterMetrics(nullptr);
        // One code of each scheme: the others of a scheme take the same path.
        for (const char* scheme : {"0", "1", "3", "X"}) {
          line(where + " call" + scheme, [&] { return record.NormalizeCallNumber(text, scheme); });
        }
      }
      line(where + " dates", [&] { return record.SfdSortingFormD(text); });
      line(where + " chrono", [&] { return record.SfdSortingFormY(text); });
      line(where + " sentence", [&] { return record.SafeSentenceCase(text); });
      line(where + " title", [&] { return record.SafeTitleCase(text, "*THE*OF*A*"); });
    }
    Utf8MarcRecordClass& record = *records_.front().record;
    line("spaces", [&] { return record.RemoveSpacesAroundDelimiters(text); });
    struct Replacement {
      std::string_view remove;
      std::string_view replacement;
      bool fold;
    };
    static constexpr Replacement kReplacements[] = {
        {"CA. ", " ", false}, {"B.C.", " ", true}, {"aa", "a", false}, {"ab", "b", false},
        {"aba", "ab", false}, {"ab", "aab", false}, {"\x1F" "a", "$a", false}, {"  ", " ", true},
        {"a", "bb", false},   {"--", "-", false},  {"-", "", false},     {"<-", "->", false},
        {". ", ".", true},    {"\x1F", "|", false}, {"1/", "/1", false}, {" \x1F", "\x1F", false},
    };
    for (std::size_t k = 0; k < std::size(kReplacements); ++k) {
      const Replacement& c = kReplacements[k];
      line("replace" + std::to_string(k),
           [&] { return record.ReplaceCharacters(text, c.remove, c.replacement, c.fold); });
    }
    WriteNonfiling(text, small_);
    WriteFrontRemoved(text, small_);
    for (const auto& builder : builders_) WriteFieldBuilds(builder, text, small_);
  }

  std::size_t results() const { return lines_.count(); }

 private:
  struct NamedRecord {
    std::string name;
    std::unique_ptr<Utf8MarcRecordClass> record;
  };

  void line(const std::string& what, const std::string& result) { lines_.Write(what, Readable(result)); }

  // The result, or the error it raised.
  void line(const std::string& what, const std::function<std::string()>& member) {
    line(what, ResultOrError(member));
  }

  // The nonfiling zones removed under every output set, and the nonfiling
  // characters of a title field of the text for each kind of indicator
  // (the small set: three of them).
  void WriteNonfiling(const std::string& text, bool small) {
    for (std::size_t r = 0; r < records_.size(); r += 2) {
      const Utf8MarcRecordClass& record = *records_[r].record;
      const std::string& where = records_[r].name;
      line(where + " zone", [&] {
        std::string zoned = text;
        const bool removed = record.RemoveNonfilingZone(zoned);
        return std::to_string(removed) + " " + AsChanged(zoned, text);
      });
      struct Title {
        std::string_view format;
        std::string_view tag;
        std::string_view indicators;
        bool uppercase;
      };
      static constexpr Title kTitles[] = {
          {"B", "245", "14", true}, {"B", "245", "10", false}, {"B", "130", "3", true},
          {"A", "130", " 2", true}, {"Q", "740", "9 ", false}, {"B", "100", "14", true},
      };
      for (std::size_t k = 0; k < std::size(kTitles); ++k) {
        if (small && k != 0 && k != 1 && k != 3) continue;
        const Title& title = kTitles[k];
        const std::string field = k % 2 == 0 ? "\x1F" "a" + text : text;
        line(where + " nonfiling" + std::to_string(k), [&] {
          std::string indicators(title.indicators);
          const std::string result =
              record.RemoveNonfilingCharacters(title.format, title.tag, indicators, field, title.uppercase);
          return indicators + "|" + AsChanged(result, field);
        });
      }
    }
  }

  // The front of the text cut off: a title in front of it, its own first
  // characters, a text no front matches; with and without the characters
  // of empty form after it. An 8-bit output set cuts nothing: one call
  // shows it (the small set: only the title and the text's own front in
  // UTF-8).
  void WriteFrontRemoved(const std::string& text, bool small) {
    for (std::size_t r = 0; r < records_.size(); r += 2) {
      Utf8MarcRecordClass& record = *records_[r].record;
      const std::string& where = records_[r].name;
      if (where != "U/V" && where != "M/V") continue;
      const std::string own_front = text.substr(0, std::min<std::size_t>(text.size(), 3));
      const std::string_view fronts[] = {"title", "The", "Zq zq", own_front};
      for (std::size_t k = 0; k < std::size(fronts); ++k) {
        if (where == "M/V" ? k != 0 : small && k != 0 && k != 3) continue;
        for (const bool nulls : {false, true}) {
          std::string cut = k == 0 ? "Title " + text : text;
          line(where + " front" + std::to_string(k) + (nulls ? "n" : ""), [&] {
            const bool removed = record.RemoveTextFromFront(fronts[k], cut, nulls);
            return std::to_string(removed) + " " + AsChanged(cut, k == 0 ? "Title " + text : text);
          });
        }
      }
      // The front to cut given as a view of the text it is cut from.
      if (where == "U/V") {
        std::string cut = text;
        line(where + " front own", [&] {
          const std::string_view own(cut.data(), std::min<std::size_t>(cut.size(), 2));
          const bool removed = record.RemoveTextFromFront(own, cut, true);
          return std::to_string(removed) + " " + AsChanged(cut, text);
        });
      }
    }
  }

  // A field built of the pieces of the text, subfield by subfield, under
  // each way of inserting and each order switch, in a field without and one
  // with a title subfield; and one whose change to a title subfield was
  // refused as too long before the pieces went in.
  void WriteFieldBuilds(const NamedRecord& builder, const std::string& text, bool small) {
    Utf8MarcRecordClass& record = *builder.record;
    struct Start {
      std::string_view tag;
      std::string_view text;
    };
    static constexpr Start kStarts[] = {
        {"700", "\x1F" "aName,\x1F" "d1900-\x1F" "tTitle."},
        {"245", "\x1F" "aA title :\x1F" "bthe rest /\x1F" "cby someone."},
        {"600", "\x1F" "aName.\x1F" "xTopic"},
    };
    // The small set builds in UTF-8 alone, in the field with a title.
    if (small && builder.name != "U") return;
    // Each way of inserting with the order kept ('d'), and the mixed way
    // with the order only reported ('n') and not tested ('t'); a long text
    // the mixed way alone.
    static constexpr std::string_view kWays[] = {"ad", "bd", "md", "mn", "mt"};
    static constexpr std::string_view kSmallWays[] = {"ad", "md", "mn"};
    const bool long_text = text.size() > 1000;
    for (const Start& start : std::span(kStarts).first(small ? 1 : std::size(kStarts))) {
      const std::span<const std::string_view> ways = small ? std::span<const std::string_view>(kSmallWays) : kWays;
      for (const std::string_view way : ways) {
        if (long_text && way.front() != 'm') continue;
        record.NewRecord("a", "m");
        record.SetMakeNoChange(way[1] == 'n');
        record.SetTestSubfieldOrder(way[1] != 't');
        record.FldAdd(start.tag, "10", start.text, false);
        record.SfdMoveFirst();
        std::string steps = BuildField(record, text, way.front(), !small && text.size() <= 300);
        FieldBuilt(record, builder.name + " build " + std::string(start.tag) + std::string(way), steps);
      }
    }
    // A change to a title subfield that the field's length refuses leaves
    // the field as it was.
    for (const char code : std::string_view(small ? "t" : "ta")) {
      record.NewRecord("a", "m");
      record.SetMakeNoChange(false);
      record.SetTestSubfieldOrder(true);
      record.FldAdd("700", "10", "\x1F" "aName,\x1F" "d1900-\x1F" "kx", false);
      record.SfdMoveFirst();
      record.SfdMoveNext();
      record.SfdChange(std::string(1, code), std::string(10000, 'y'));
      record.SfdMoveFirst();
      std::string steps = BuildField(record, text, 'm', !small && text.size() <= 300);
      FieldBuilt(record, builder.name + " refused " + std::string(1, code), steps);
    }
    record.SetMakeNoChange(false);
    record.SetTestSubfieldOrder(true);
  }

  // Inserts the pieces of `text` into the current field: `mode` 'a' each
  // behind the current subfield, 'b' each in front of it, 'm' either as the
  // piece's first octet says, now and then after moving the cursor to the
  // first or last subfield or one back, and with the structural octets of
  // the pieces kept (their subfields refused). Gives the cursor after each
  // insertion and, with `fingerprints`, the fingerprint of the field text.
  static std::string BuildField(Utf8MarcRecordClass& record, std::string_view text, char mode, bool fingerprints) {
    static constexpr std::string_view kCodes = "abtdkfnpvxt9";
    std::string steps;
    std::size_t at = 0;
    for (std::size_t k = 0; at < text.size(); ++k) {
      const auto first = static_cast<unsigned char>(text[at]);
      std::string piece(text.substr(at, 1 + (first + k) % 40));
      at += piece.size();
      if (mode != 'm') {
        for (char& octet : piece) {
          if (octet == '\x1F' || octet == '\x1E' || octet == '\x1D') octet = '$';
        }
      }
      const std::string code(1, kCodes[(first * 7 + k) % kCodes.size()]);
      const std::size_t choice = (first + k) % 10;
      try {
        if (mode == 'm' && choice == 6) record.SfdMoveFirst();
        if (mode == 'm' && choice == 7) record.SfdMoveLast();
        if (mode == 'm' && choice == 8) record.SfdMovePrev();
        if (mode == 'a' || (mode == 'm' && choice < 5)) {
          record.SfdInsertAfter(code, piece);
        } else {
          record.SfdInsertBefore(code, piece);
        }
        steps += ' ' + std::to_string(record.SfdPointer());
      } catch (const MarcError& error) {
        steps += " e" + std::to_string(error.number());
      }
      if (fingerprints) steps += ':' + Fingerprint(record.FldText());
    }
    return steps;
  }

  // The steps, then the field: its text, its subfields in order and back,
  // and the record's order results.
  void FieldBuilt(Utf8MarcRecordClass& record, const std::string& what, const std::string& steps) {
    line(what + " steps", steps);
    // A long field by its fingerprint: its subfields in order show where
    // each went.
    const std::string field_text = record.FldText();
    std::string walk = field_text.size() <= 2000
                           ? field_text
                           : std::to_string(field_text.size()) + " octets " + Fingerprint(field_text);
    walk += " |";
    if (record.SfdMoveTop()) {
      while (record.SfdMoveNext()) walk += ' ' + std::to_string(record.SfdPointer()) + record.SfdCode();
    }
    walk += " | back";
    if (record.SfdMoveBottom()) {
      while (record.SfdMovePrev()) walk += ' ' + std::to_string(record.SfdPointer());
    }
    walk += " | sfdsOut=" + std::to_string(record.SubfieldsOutOfOrder()) + " [" +
            record.FldsWithSfdsOutOfOrder() + "] sfdChg=" + std::to_string(record.SfdOrderChanged()) +
            " modified=" + std::to_string(record.MarcRecordModified());
    line(what + " field", walk);
  }

  // "=" for a result that is the text it was made from, else "~" and the
  // result: most texts have no zone and no front to cut.
  static std::string AsChanged(std::string_view result, std::string_view text) {
    return result == text ? std::string("=") : "~" + std::string(result);
  }

  NumberedLines lines_;
  bool small_;
  std::vector<NamedRecord> records_;
  // Records the fields are built in, UTF-8 and MARC-8.
  std::vector<NamedRecord> builders_;
};

// The small set the test holds against its committed dump.
inline std::vector<std::string> SmallTextMemberTexts(const std::string& data_dir) {
  std::vector<std::string> texts = ShortTexts(true);
  for (auto& text : ShapeTexts({50, 160})) texts.push_back(std::move(text));
  for (auto& text : PieceTexts(120, 72, 8, 12)) texts.push_back(std::move(text));
  for (auto& text : OctetTexts(60, 73)) texts.push_back(std::move(text));
  for (auto& text : NonfilingTexts(60, 74)) texts.push_back(std::move(text));
  for (auto& text : FixtureTexts(data_dir, 1, false)) texts.push_back(std::move(text));
  return texts;
}

}  // namespace marc::testing
