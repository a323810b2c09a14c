#include "reviewapp/search.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <vector>

#include "charobject/char_codec.h"
#include "recordstore/octet_string.h"
#include "reviewapp/case_fold.h"
#include "reviewapp/output_file.h"
#include "reviewapp/pair_table.h"
#include "reviewapp/reviewapp_internal.h"
#include "reviewapp/rtf_reader.h"
#include "util/clock.h"
#include "util/text_utils.h"

namespace marc::reviewapp {
namespace {

constexpr std::string_view kSubfieldCodes = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kNoText = "You must specify a piece of searchable text.";
// The subfield delimiter as the display shows it (U+2021, "\u8225?" in the RTF).
constexpr std::string_view kShownDelimiter = "\xE2\x80\xA1";
constexpr std::string_view kAuthorityTypeLine = "Type:     z";
// The two digits that follow a digit in the tags "nXX" stands for.
constexpr std::string_view kGroupEndings[] = {"00", "10", "11", "30", "50", "51"};
constexpr std::string_view kAuthorityFirstDigits = "145";
constexpr std::string_view kBibliographicFirstDigits = "145678";

bool is_digit(std::string_view character) {
  return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The characters of a UTF-8 text, each as its octets; an octet that starts no
// sequence, or a sequence cut short, is a character of its own.
std::vector<std::string_view> characters_of(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t length = static_cast<std::size_t>(
        charobject::utf8_length_of_lead(static_cast<unsigned char>(text[pos])));
    if (length > text.size() - pos) length = 1;
    characters.push_back(text.substr(pos, length));
    pos += length;
  }
  return characters;
}

// Checks one tag and adds what it stands for to the two lists; the message
// when it is no tag.
std::string add_tag(std::string_view tag, SearchTerms& terms) {
  const std::string quoted(tag);
  const std::vector<std::string_view> c = characters_of(tag);
  if (c.size() != 3) return "Search tag '" + quoted + "' must have exactly 3 characters.";
  if (c[0] == "X") {
    if (!is_digit(c[1]))
      return "Second character of beginning with 'X' ('" + quoted + "') must be a numeral.";
    if (!is_digit(c[2]))
      return "Third character of beginning with 'X' ('" + quoted + "') must be a numeral.";
    const std::string ending = std::string(c[1]) + std::string(c[2]);
    for (char first : kAuthorityFirstDigits) terms.authority_tags += first + ending + " ";
    for (char first : kBibliographicFirstDigits) terms.bibliographic_tags += first + ending + " ";
    return "";
  }
  if (!is_digit(c[0])) return "Search tag '" + quoted + "' must begin either with a numeral, or 'X'.";
  if (c[1] == "X") {
    if (c[2] != "X")
      return "Third character of tag containing 'X' ('" + quoted + "') must also be 'X'.";
    std::string group = " ";
    for (std::string_view ending : kGroupEndings) group += std::string(c[0]) + std::string(ending) + " ";
    terms.authority_tags += group;
    terms.bibliographic_tags += group;
    return "";
  }
  if (!is_digit(c[1])) return "Search tag '" + quoted + "' contains an unrecognized character.";
  if (!is_digit(c[2]))
    return "Third character of beginning with two numerals ('" + quoted +
           "') must also be a numeral.";
  terms.authority_tags += quoted + " ";
  terms.bibliographic_tags += quoted + " ";
  return "";
}

// Where a display line's text ends: at the next "\n" or the end of the text.
std::size_t display_line_end(std::string_view text, std::size_t from) {
  const std::size_t end = text.find('\n', from);
  return end == std::string_view::npos ? text.size() : end;
}

// The number of a tag of three digits; -1 for any other text.
int tag_number(std::string_view tag) {
  if (tag.size() != 3) return -1;
  int number = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The tags of a tag list (three digits each, separated by blanks), by number.
std::array<bool, 1000> tag_table(std::string_view tag_list) {
  std::array<bool, 1000> table{};
  std::string rest(tag_list);
  while (!rest.empty()) {
    std::string tag;
    SplitAtDelimiter(rest, tag, " ");
    if (const int number = tag_number(tag); number >= 0) table[static_cast<std::size_t>(number)] = true;
  }
  return table;
}

}  // namespace

std::string ValidateSearchInput(const SearchRequest& request, SearchTerms& terms) {
  SearchTerms checked;
  checked.tags = ascii_upper(recordstore::RemoveRepeatedCharacters(TrimBlanks(request.tags), " "));
  std::string rest = checked.tags;
  while (!rest.empty()) {
    std::string tag;
    SplitAtDelimiter(rest, tag, " ");
    if (std::string message = add_tag(tag, checked); !message.empty()) return message;
  }
  const std::string_view code = TrimBlanks(request.subfield_code);
  if (!code.empty()) {
    checked.subfield_code = std::string(characters_of(code).front());
    if (checked.subfield_code.size() != 1 || kSubfieldCodes.find(checked.subfield_code[0]) == std::string_view::npos)
      return "Subfield code '" + checked.subfield_code + "' must be a-z or 0-9.";
  }
  checked.text = TrimBlanks(request.text);
  if (checked.text.empty()) return std::string(kNoText);
  terms = std::move(checked);
  return "";
}

SearchRequest SearchRequestOf(const SearchTerms& terms) {
  return {terms.tags, terms.subfield_code, terms.text};
}

// --- PairMatcher ---

PairMatcher::PairMatcher(const SearchTerms& terms)
    : authority_tags_(tag_table(terms.authority_tags)),
      bibliographic_tags_(tag_table(terms.bibliographic_tags)) {
  AppendCaseFolded(terms.text, folded_text_);
  for (std::size_t at = 0; at < folded_text_.size();) {
    const auto is_word = [&](std::size_t i) {
      const char c = folded_text_[i];
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    std::size_t end = at;
    while (end < folded_text_.size() && is_word(end)) ++end;
    if (end - at > key_word_.size()) key_word_ = folded_text_.substr(at, end - at);
    at = end + 1;
  }
  by_tag_ = !TrimBlanks(terms.tags).empty();
  if (!terms.subfield_code.empty())
    delimiter_and_code_ = std::string(kShownDelimiter) + terms.subfield_code;
}

bool PairMatcher::Matches(std::string_view before_rtf, std::string_view after_rtf) {
  // Every way of matching needs the text in the decoded pair; most pairs are
  // seen not to hold it without decoding them.
  if (!key_word_.empty() && !RtfLineMayContainWord(before_rtf, key_word_) &&
      !RtfLineMayContainWord(after_rtf, key_word_))
    return false;
  // Anywhere in the pair: the lines are read case-folded in one step.
  const bool anywhere = !by_tag_ && delimiter_and_code_.empty();
  plain_.clear();
  AppendRtfPlainText(before_rtf, plain_, anywhere);
  plain_ += '\n';
  AppendRtfPlainText(after_rtf, plain_, anywhere);
  if (anywhere) return plain_.find(folded_text_) != std::string::npos;
  const std::string_view text = plain_;
  if (!by_tag_) return subfields_match(text);
  const std::array<bool, 1000>& tags =
      FindText(before_rtf, kAuthorityTypeLine) != std::string_view::npos ? authority_tags_
                                                                         : bibliographic_tags_;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = display_line_end(text, start);
    if (field_line_matches(text.substr(start, end - start), tags)) return true;
    start = end + 1;
  }
  return false;
}

bool PairMatcher::field_line_matches(std::string_view line, const std::array<bool, 1000>& tags) {
  // A field's display line: a blank, the tag, ":" and the indicators. The
  // tag is what stands just before the line's first ":".
  if (line.empty() || line[0] != ' ') return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon < 4) return false;
  const int tag = tag_number(line.substr(colon - 3, 3));
  if (tag < 0 || !tags[static_cast<std::size_t>(tag)]) return false;
  return delimiter_and_code_.empty() ? piece_contains_text(line) : subfields_match(line);
}

// Each subfield of the code: its delimiter and code and its text, up to the
// next delimiter or the end of the display line.
bool PairMatcher::subfields_match(std::string_view text) {
  for (std::size_t at = FindText(text, delimiter_and_code_); at != std::string_view::npos;
       at = FindText(text, delimiter_and_code_, at + 1)) {
    const std::string_view line = text.substr(0, display_line_end(text, at));
    const std::size_t next = FindText(line, kShownDelimiter, at + delimiter_and_code_.size());
    if (piece_contains_text(line.substr(at, (next == std::string_view::npos ? line.size() : next) - at)))
      return true;
  }
  return false;
}

bool PairMatcher::piece_contains_text(std::string_view piece) {
  folded_.clear();
  AppendCaseFolded(piece, folded_);
  return folded_.find(folded_text_) != std::string::npos;
}

// --- The pass over a file ---

namespace {

// Pairs are read in batches and tested on other threads while this one
// reads the next batch and writes the hits of the batch before, one pair
// after the other, in file order. A line is tested where it was read.
constexpr std::size_t kBatchOctets = std::size_t{8} << 20;
constexpr unsigned kMaxMatchThreads = 8;

unsigned match_thread_count() {
  return std::clamp(std::thread::hardware_concurrency(), 2u, kMaxMatchThreads + 1) - 1;
}

// The file as it is read, a batch at a time.
struct FileReading {
  std::istream& in;
  std::size_t position = 0;  // octets read from the start of the file
  bool ended = false;
  bool failed = false;
};

struct Batch {
  std::vector<char> text;  // whole pairs as read, and the start of the next
  std::vector<std::string_view> lines;  // in `text`: before and after in turn; odd only at the end of the file
  std::string_view rest;  // the start of a pair that goes on in the next batch
  std::vector<char> matches;
  std::vector<std::jthread> testers;  // testing this batch; joined when cleared

  std::size_t pairs() const { return lines.size() / 2; }

  // Reads the batch: first `carried`, the rest of the batch before, then on
  // until the text holds about kBatchOctets. The file is read a chunk at a
  // time, at the places BnaLineReader reads it too. False when no line was
  // left to read.
  bool read(FileReading& file, std::string_view carried) {
    text.resize(std::max(text.size(), std::max(kBatchOctets, 2 * carried.size())));
    std::copy(carried.begin(), carried.end(), text.begin());
    std::size_t size = carried.size();
    lines.clear();
    LineEndFinder line_ends;
    std::size_t start = 0;
    using Input = LineEndFinder::Input;
    Input input = Input::kOpen;
    for (;;) {
      const std::size_t wanted = kBnaReadChunk - file.position % kBnaReadChunk;
      if (!file.ended && !file.failed && text.size() - size < wanted) {
        if (lines.size() >= 2) break;  // full
        // Not one pair fits: the text grows, and its lines are found again.
        text.resize(2 * text.size());
        lines.clear();
        start = 0;
        line_ends.Reset();
      }
      if (!file.ended && !file.failed) {
        const std::size_t got = ReadOctets(file.in, text.data() + size, wanted, file.failed);
        size += got;
        file.position += got;
        file.ended = got < wanted && !file.failed;
      }
      if (file.failed) input = Input::kBroken;
      if (file.ended) input = Input::kComplete;
      const std::string_view octets(text.data(), size);
      while (const auto line = line_ends.Next(octets, start, input)) {
        lines.push_back(octets.substr(start, line->end - start));
        start = line->next;
      }
      if (input != Input::kOpen) break;
    }
    // A pair not read whole goes on in the next batch; at the end of the file
    // a last line without its partner stays, read but never tested.
    if (input == Input::kOpen && lines.size() % 2 != 0) {
      start = static_cast<std::size_t>(lines.back().data() - text.data());
      lines.pop_back();
    }
    rest = input == Input::kOpen ? std::string_view(text.data() + start, size - start) : std::string_view();
    matches.resize(pairs());
    return !lines.empty();
  }

  // Tests the batch's pairs, each matcher taking its share on a thread of its own.
  void start_testing(std::vector<PairMatcher>& matchers) {
    const std::size_t share = (pairs() + matchers.size() - 1) / matchers.size();
    for (std::size_t t = 0; t < matchers.size() && t * share < pairs(); ++t) {
      testers.emplace_back([this, &matchers, t, share] {
        for (std::size_t i = t * share; i < std::min(pairs(), (t + 1) * share); ++i)
          matches[i] = matchers[t].Matches(lines[2 * i], lines[2 * i + 1]) ? 1 : 0;
      });
    }
  }

  void wait() { testers.clear(); }
};

}  // namespace

SearchOutcome SearchBnaFile(std::string_view bna_path, const SearchTerms& terms,
                            std::string_view folder, const SearchProgress& progress) {
  SearchOutcome outcome;
  BnaFileStream in;
  if (std::string reason = OpenBnaFile(bna_path, in); !reason.empty()) {
    outcome.error = "cannot read " + std::string(bna_path) + " (" + reason + ")";
    return outcome;
  }
  FileReading file{in};
  std::vector<PairMatcher> matchers(match_thread_count(), PairMatcher(terms));
  OutputFile result;
  // The hits of a tested batch, written in file order.
  const auto write_hits = [&](const Batch& batch) {
    for (std::size_t i = 0; i < batch.pairs(); ++i) {
      if (progress) progress(outcome.pairs_read, outcome.hits);
      ++outcome.pairs_read;
      if (!batch.matches[i]) continue;
      if (!result.IsOpen()) {
        const std::string name = std::string(folder) + "BnaSearch." +
                                 util::FormatTime(util::Now(), "yyyymmdd.hhnnss") + ".bna";
        if (!result.CreateNew(name, outcome.error)) return;
      }
      if (!result.Line(batch.lines[2 * i], outcome.error) ||
          !result.Line(batch.lines[2 * i + 1], outcome.error))
        return;
      ++outcome.hits;
    }
    // A last line without its partner is read but never tested.
    if (batch.lines.size() % 2 != 0 && progress) progress(outcome.pairs_read, outcome.hits);
  };
  Batch batches[2];
  Batch* tested = nullptr;  // the batch the testers work on, not yet written
  for (std::size_t next = 0; outcome.error.empty(); next = 1 - next) {
    Batch& reading = batches[next];
    const bool more = reading.read(file, tested != nullptr ? tested->rest : std::string_view());
    if (tested != nullptr) tested->wait();
    if (more) reading.start_testing(matchers);
    if (tested != nullptr) write_hits(*tested);
    tested = more ? &reading : nullptr;
    if (!more || file.ended || file.failed) {
      if (tested != nullptr && outcome.error.empty()) {
        tested->wait();
        write_hits(*tested);
      }
      break;
    }
  }
  for (Batch& batch : batches) batch.wait();
  if (outcome.error.empty() && file.failed)
    outcome.error = "reading " + std::string(bna_path) + " stopped after " +
                    std::to_string(outcome.pairs_read) + " record pairs";
  // The result can be made again from the searched file at any time: no
  // need to wait for the disk.
  if (outcome.error.empty()) result.Close(outcome.error, false);
  if (!outcome.error.empty()) {
    if (result.IsOpen()) ::unlink(result.Path().c_str());
    outcome.hits = 0;
    return outcome;
  }
  outcome.result_path = result.Path();
  return outcome;
}

std::string FoundQuestion(int hits, std::string_view result_path) {
  const std::string found = hits == 1 ? "Found 1 record pair with your search term."
                                      : "Found " + std::to_string(hits) +
                                            " record pairs with your search term.";
  return found + "\n\nContained in file: " + std::string(result_path) +
         "\n\nDo you wish to open this file now?";
}

}  // namespace marc::reviewapp
