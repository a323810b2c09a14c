// Writes what the proposal and plain-text notations and the code page 1252
// text give for a large generated set of texts, under every output set and
// every flavour, so that a change of how they are built can be compared
// before and after with cmp. Each result is written as its length, a colon,
// its octets and a line end; the count of results goes to standard error.
//
// The texts: every text of one and two octets, every text of three octets
// from the octets these forms treat specially, then COUNT texts of up to a
// few thousand octets made of pieces: ASCII with digits, blanks, brackets,
// "$a" and bars; subfield delimiters, single and doubled; the escape octet;
// every octet from 0x80 up; every named character in UTF-8 and in each of
// its MARC-8 forms; combining marks, precomposed letters, letters of other
// scripts, characters beyond U+FFFF; and cut or stray UTF-8 sequences.
//
// Usage: text_notations_dump OUTPUT_FILE [COUNT [SEED [TEXTS_FILE]]]
// TEXTS_FILE, when given, receives the texts in the same form, in the order
// their results come in under each output set (ten results a text: the
// proposal, the plain text, then the flavours -1, 0, 1, 2, 3, 5, 9 and 10).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "charobject/named_characters.h"
#include "recordstore/Utf8MarcRecordClass.h"
#include "support/own_settings_folder.h"

namespace {

// A small linear congruential generator: the same texts every run.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next(std::uint32_t below) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % below;
  }

 private:
  std::uint64_t state_;
};

// The octets the forms look at one by one.
std::vector<std::string> special_octets() {
  std::vector<std::string> octets = {"a", "e", "n", "A", "S", "y", "5", "0", " ", "(", ")", "$", "|",
                                     "\x1F", "\x1E", "\x1B"};
  for (const int octet : {0x80, 0x88, 0x90, 0x93, 0x97, 0xA1, 0xA7, 0xAF, 0xB7, 0xB9, 0xBE, 0xBF, 0xC0, 0xC3,
                          0xC7, 0xC8, 0xCC, 0xCE, 0xD0, 0xDD, 0xDF, 0xE1, 0xE2, 0xE3, 0xE8, 0xE9, 0xEA, 0xEB,
                          0xF0, 0xF6, 0xFB, 0xFF})
    octets.emplace_back(1, static_cast<char>(octet));
  return octets;
}

std::vector<std::string> pieces() {
  std::vector<std::string> p = {
      "a", "Caf", "e", "n", "y", "S", "z", "Y", "A", "O", "u", "The ", " ", "  ", "   ", "0", "5", "12", "1841-1904",
      "(", ")", "(John)", "$a", "$A", "|", "|a", "\\", "{", "}", "&", "?", "x",
      "\x1F" "a", "\x1F" "b", "\x1F" "x", "\x1F" "0", "\x1F" "w", "\x1F" "W", "\x1F", "\x1F\x1F", "\x1F ", " \x1F",
      "\x1E", "\x1D", "\x1B", "\x1B" "s", "\x1Bg", "\x1Bp", "\x1B" "b", "\x1B(2", "\x1B(N", "\x1B$1", "\x1B(B",
      // Precomposed letters, letters that code page 1252 holds and letters it lacks.
      "\xC3\xA9", "\xC3\x85", "\xC3\xB6", "\xC5\xA0", "\xC3\x9F", "\xC3\xB0", "\xC3\x90", "\xE2\x82\xAC",
      "\xC4\x85", "\xC3\xBF", "\xC5\xB8", "\xC3\xA7", "\xC3\xB1", "\xE1\xBA\xBF", "\xE1\xBB\x87", "\xC6\xA1",
      "\xC6\xB0", "\xC4\xB1", "\xC5\x81", "\xC3\x98", "\xC3\xA6", "\xC5\x93", "\xC3\xBE", "\xC2\xA3",
      "\xC2\xA9", "\xC2\xAE", "\xC2\xB0", "\xC2\xB1", "\xC2\xB2", "\xC2\xB9", "\xC2\xBA", "\xC2\xA0", "\xC2\xAD",
      "\xC2\x98", "\xC2\x9C", "\xE2\x80\x93", "\xE2\x80\x94", "\xE2\x80\x9C", "\xE2\x80\x99", "\xE2\x80\xA2",
      "\xE2\x80\xA6", "\xE2\x80\xA1", "\xE2\x80\x8D", "\xE2\x80\x8F", "\xEF\xB8\xA0", "\xEF\xB8\xA1",
      "\xEF\xBF\xBD", "\xE2\x84\x97", "\xE2\x99\xAD", "\xE2\x99\xAF", "\xE2\x82\x82", "\xE2\x81\xB0",
      // Other scripts.
      "\xCE\xB1", "\xCE\xB2", "\xCE\xB3", "\xCE\xB7", "\xCE\x86", "\xD0\x96", "\xD0\xB9", "\xD7\xA9",
      "\xD8\xA7", "\xE4\xB8\xAD", "\xE3\x81\x82", "\xEA\xB0\x80", "\xF0\x9D\x84\x9E", "\xF0\xA0\x80\x80",
      // Combining marks, one and stacked.
      "\xCC\x80", "\xCC\x81", "\xCC\x82", "\xCC\x83", "\xCC\x84", "\xCC\x88", "\xCC\x8A", "\xCC\x8C",
      "\xCC\xA7", "\xCC\xA3", "\xCC\xA8", "\xCC\x81\xCC\x82", "\xCC\x82\xCC\x81", "\xCD\xA1", "\xCC\x95",
      // Cut and stray sequences.
      "\x80", "\xBF", "\xC3", "\xE2\x82", "\xF0\x9D\x84", "\xF8", "\xFF", "\xC0\xAF", "\xED\xA0\x80",
  };
  for (const auto& row : marc::charobject::named_character_table()) {
    p.emplace_back(row.utf8);
    if (!row.marc8.empty()) p.emplace_back(row.marc8);
    if (!row.marc8_v.empty()) p.emplace_back(row.marc8_v);
    if (!row.marc8_o.empty()) p.emplace_back(row.marc8_o);
  }
  for (int octet = 0x80; octet <= 0xFF; ++octet) p.emplace_back(1, static_cast<char>(octet));
  return p;
}

std::vector<std::string> texts(std::size_t count, std::uint64_t seed) {
  std::vector<std::string> all = {""};
  for (int first = 0; first < 256; ++first) {
    all.emplace_back(1, static_cast<char>(first));
    for (int second = 0; second < 256; ++second) {
      all.push_back(std::string(1, static_cast<char>(first)) + static_cast<char>(second));
    }
  }
  const auto special = special_octets();
  for (const auto& a : special)
    for (const auto& b : special)
      for (const auto& c : special) all.push_back(a + b + c);
  const auto p = pieces();
  Dice dice(seed);
  for (std::size_t i = 0; i < count; ++i) {
    // Mostly field-sized texts, some long ones.
    const std::uint32_t length = dice.Next(20) == 0 ? 200 + dice.Next(1800) : dice.Next(40);
    std::string text;
    // A few texts drawn from a handful of pieces, so that they meet often.
    const std::uint32_t narrow = dice.Next(4) == 0 ? 6 : 0;
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t k = 0; k < narrow; ++k) chosen.push_back(dice.Next(static_cast<std::uint32_t>(p.size())));
    for (std::uint32_t k = 0; k < length; ++k) {
      const std::uint32_t piece =
          narrow != 0 ? chosen[dice.Next(narrow)] : dice.Next(static_cast<std::uint32_t>(p.size()));
      text += p[piece];
    }
    all.push_back(std::move(text));
  }
  return all;
}

void write_result(const std::string& result, std::FILE* out) {
  std::fprintf(out, "%zu:", result.size());
  std::fwrite(result.data(), 1, result.size(), out);
  std::fputc('\n', out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FILE [COUNT [SEED [TEXTS_FILE]]]\n", argv[0]);
    return 2;
  }
  marc::testing::UseOwnSettingsFolder("tallyglass-notations-dump");
  const std::size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20000;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 54;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const auto all = texts(count, seed);
  if (argc > 4) {
    std::FILE* texts_out = std::fopen(argv[4], "wb");
    if (texts_out == nullptr) {
      std::perror(argv[4]);
      return 1;
    }
    for (const std::string& text : all) write_result(text, texts_out);
    std::fclose(texts_out);
  }
  std::size_t results = 0;
  for (const char* set : {"U", "ULC", "M", "O", "V", "L"}) {
    marc::Utf8MarcRecordClass record;
    record.SetCharacterSetOut(set);
    for (const std::string& text : all) {
      write_result(record.Marc2SacoProposal(text), out);
      write_result(record.Marc2PlainText(text), out);
      for (const int flavor : {-1, 0, 1, 2, 3, 5, 9, 10}) write_result(record.Marc2MsoftAscii(text, flavor), out);
      results += 10;
    }
  }
  std::fclose(out);
  std::fprintf(stderr, "%zu texts, %zu results\n", all.size(), results);
  return 0;
}
