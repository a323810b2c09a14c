// Cost per character of the category, case, comparison-form and digit-value
// lookups, over a catalogue-like mix of scripts and over every BMP code point.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charobject/Utf8CharClass.h"
#include "charobject/char_codec.h"
#include "charprops/char_properties.h"

namespace {

using namespace marc::charprops;

struct Char {
  std::int64_t key;
  std::string utf8;
};

Char char_of(char32_t cp) {
  std::string utf8 = marc::charobject::code_point_to_utf8(static_cast<std::uint32_t>(cp));
  return {marc::charobject::utf8_key(utf8), std::move(utf8)};
}

// A heading-like text: mostly Latin with diacritics and punctuation, some
// Cyrillic, Greek, Hebrew, CJK and Hangul.
std::vector<Char> catalogue_text() {
  const char32_t kText[] =
      U"Dvořák, Antonín, 1841-1904. Symfonie č. 9, e moll, op. 95 (Z nového světa) "
      U"Чайковский, Пётр Ильич. Лебединое озеро : балет в 4-х действиях "
      U"Ὅμηρος. Ἰλιάς ; Ὀδύσσεια — שירים עבריים [1990] "
      U"東京大学出版会, 東京 : 1985. 한국어 사전 / 서울대학교 "
      U"Müller-Lüdenscheidt, Jürgen ; Øresund, Æsir & Þórr @ 2nd ed., ©2001.";
  std::vector<Char> chars;
  for (char32_t cp : std::u32string_view(kText)) chars.push_back(char_of(cp));
  return chars;
}

std::vector<Char> every_bmp_code_point() {
  std::vector<Char> chars;
  for (char32_t cp = 0; cp < 0x10000; ++cp) chars.push_back(char_of(cp));
  return chars;
}

const std::vector<Char>& text_chars() {
  static const auto chars = catalogue_text();
  return chars;
}

const std::vector<Char>& bmp_chars() {
  static const auto chars = every_bmp_code_point();
  return chars;
}

const std::vector<Char>& chars_for(const benchmark::State& state) {
  return state.range(0) == 0 ? text_chars() : bmp_chars();
}

void label(benchmark::State& state, std::size_t per_iteration) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(per_iteration));
  state.SetLabel(state.range(0) == 0 ? "catalogue text" : "every BMP code point");
}

void BM_GeneralCategory(benchmark::State& state) {
  const auto& chars = chars_for(state);
  for (auto _ : state)
    for (const auto& c : chars) benchmark::DoNotOptimize(general_category(c.key));
  label(state, chars.size());
}

void BM_LowerCaseForm(benchmark::State& state) {
  const auto& chars = chars_for(state);
  for (auto _ : state)
    for (const auto& c : chars) benchmark::DoNotOptimize(lower_case_form(c.key, c.utf8));
  label(state, chars.size());
}

void BM_UpperCaseForm(benchmark::State& state) {
  const auto& chars = chars_for(state);
  for (auto _ : state)
    for (const auto& c : chars) benchmark::DoNotOptimize(upper_case_form(c.key, c.utf8));
  label(state, chars.size());
}

// The comparison form with its category looked up first, as for a character
// that was just made the held one.
void BM_NormalizedForm(benchmark::State& state) {
  const auto& chars = chars_for(state);
  for (auto _ : state)
    for (const auto& c : chars)
      benchmark::DoNotOptimize(normalized_form(general_category(c.key), c.key, c.utf8, "V", "V"));
  label(state, chars.size());
}

void BM_DigitValue(benchmark::State& state) {
  const auto& chars = chars_for(state);
  for (auto _ : state)
    for (const auto& c : chars)
      benchmark::DoNotOptimize(digit_value(general_category(c.key), c.key));
  label(state, chars.size());
}

// Through the character object as callers walk a text: set the character,
// read its comparison form (which fills the category cache), read the
// category again from the cache.
void BM_Utf8CharClassWalk(benchmark::State& state) {
  const auto& chars = chars_for(state);
  marc::Utf8CharClass ch;
  for (auto _ : state) {
    for (const auto& c : chars) {
      ch.SetUtf8Char(c.utf8);
      benchmark::DoNotOptimize(ch.Utf8CharNorm("V"));
      benchmark::DoNotOptimize(ch.Utf8CharCategory());
    }
  }
  label(state, chars.size());
}

// Setting the character alone, to tell the walk's own cost from the lookups'.
void BM_Utf8CharClassSetOnly(benchmark::State& state) {
  const auto& chars = chars_for(state);
  marc::Utf8CharClass ch;
  for (auto _ : state) {
    for (const auto& c : chars) {
      ch.SetUtf8Char(c.utf8);
      benchmark::DoNotOptimize(ch.Utf8CharAsc());
    }
  }
  label(state, chars.size());
}

BENCHMARK(BM_GeneralCategory)->Arg(0)->Arg(1);
BENCHMARK(BM_LowerCaseForm)->Arg(0)->Arg(1);
BENCHMARK(BM_UpperCaseForm)->Arg(0)->Arg(1);
BENCHMARK(BM_NormalizedForm)->Arg(0)->Arg(1);
BENCHMARK(BM_DigitValue)->Arg(0)->Arg(1);
BENCHMARK(BM_Utf8CharClassWalk)->Arg(0)->Arg(1);
BENCHMARK(BM_Utf8CharClassSetOnly)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
