/*
 * Checks the string, UTF conversion, random number and command line helpers of Strings.h against
 * literal expected values. Most cases sit on a boundary: the last byte of a buffer, the code
 * points where the encoded length changes, malformed UTF-8, or empty input. The random tests share
 * one generator state per thread, so those that expect exact values seed it first, and the order
 * of their draws matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "basic/source/win32/Strings.h"

namespace {

TEST(Strings, NumbersFormatInTheCLocale) {
  EXPECT_EQ(IntToString(-5), "-5");
  EXPECT_EQ(FloatToString(0.5f), "0.500000");
  EXPECT_EQ(DoubleToString(-2.25), "-2.250000");
  EXPECT_EQ(Int64ToString(-9000000000LL), "-9000000000");
  EXPECT_EQ(UInt64ToString(18446744073709551615ULL), "18446744073709551615");
}

TEST(Strings, FormatStringNeverWritesPast256Bytes) {
  char buffer[300];
  std::memset(buffer, '#', sizeof buffer);
  std::string huge(1000, 'y');
  FormatString(buffer, "%s", huge.c_str());
  // Of the 1000 characters 255 are kept, with the terminator at index 255. The '#' still at index
  // 256 shows that nothing was written beyond the limit, although the buffer has room.
  EXPECT_EQ(std::strlen(buffer), 255u);
  EXPECT_EQ(buffer[256], '#');
}

TEST(Strings, IsTrueStringIsExact) {
  EXPECT_TRUE(IsTrueString("1"));
  EXPECT_TRUE(IsTrueString("true"));
  EXPECT_FALSE(IsTrueString("True"));
  EXPECT_FALSE(IsTrueString("yes"));
  EXPECT_FALSE(IsTrueString(" 1"));
}

TEST(Strings, TrimKeepsHighBytes) {
  std::string text = " \t\r\ncaf\xC3\xA9 \t\r\n";
  TrimString(text);
  EXPECT_EQ(text, "caf\xC3\xA9");
  std::string blank = " \t ";
  TrimString(blank);
  EXPECT_EQ(blank, "");
  // The wide form: units 0 to 32 go, a no-break space (160) stays.
  EXPECT_EQ(TrimmedWideString(u"\t Anna \u00a0\r\n"), u"Anna \u00a0");
  EXPECT_EQ(TrimmedWideString(u" \x01 "), u"");
}

TEST(Strings, ToLowerChangesOnlyAsciiLetters) {
  // C3 89 is a capital E with an acute accent. Its lower case would be C3 A9, so unchanged bytes
  // show that the conversion leaves non-ASCII text alone.
  EXPECT_EQ(ToLower("Forest_1 \xC3\x89"), "forest_1 \xC3\x89");
}

TEST(Utf, WideToUtf8Encodings) {
  struct Case {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {u"A", "A"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
  };
  // U+07FF is the last code point that fits two bytes and U+0800 the first that needs three, so
  // that pair catches a limit off by one in either direction.
  for (const Case& c : cases) {
    EXPECT_EQ(WideToUtf8String(c.wide), c.utf8);
    EXPECT_EQ(Utf8ToWideString(c.utf8), c.wide);
  }
}

TEST(Utf, InvalidLeadByteStopsWithReplacement) {
  // The literal is split because B is a hex digit and would otherwise join the \x80 escape. B is
  // missing from the result since decoding ends at the bad byte.
  EXPECT_EQ(Utf8ToWideString("A\x80" "B"), std::u16string(u"A\uFFFD"));
}

TEST(Utf, TruncatedSequenceDecodesWithZeroesAndStops) {
  // E2 82 without its third byte: the missing byte counts as 0.
  EXPECT_EQ(Utf8ToWideString("\xE2\x82"), std::u16string(1, static_cast<char16_t>(0x2080)));
  // The explicit length puts the zero byte and the b inside the string; decoding still ends at the
  // zero.
  EXPECT_EQ(Utf8ToWideString(std::string("a\0b", 3)), u"a");
}

TEST(Strings, FindWideString) {
  std::vector<std::u16string> names = {u"anna", u"bert", u"anna"};
  EXPECT_EQ(FindWideString(names, u"anna"), 0);
  EXPECT_EQ(FindWideString(names, u"bert"), 1);
  EXPECT_EQ(FindWideString(names, u"ann"), -1);
  EXPECT_EQ(FindWideString({}, u"anna"), -1);
}

TEST(Strings, NestedStringMapHas) {
  std::map<std::string, std::map<std::string, int>> map = {{"a", {{"b", 1}}}};
  EXPECT_TRUE(NestedStringMapHas(map, "a", "b"));
  EXPECT_FALSE(NestedStringMapHas(map, "a", "c"));
  EXPECT_FALSE(NestedStringMapHas(map, "x", "b"));
}

TEST(Random, SequenceFollowsTheGeneratorFromItsSeed) {
  SRand(1);
  // state 1 -> 1 * 214013 + 2531011 = 2745024 -> (2745024 >> 16) & 0x7FFF = 41
  EXPECT_EQ(Rand(), 41);
  // The state goes on from 2745024: times 214013 plus 2531011, modulo 2^32, is 3357800067, whose
  // bits 16 to 30 give 18467.
  EXPECT_EQ(Rand(), 18467);
  EXPECT_EQ(Rand(), 6334);
  SRand(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    int value = Rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kRandMax);
  }
}

TEST(Random, EachThreadHasItsOwnState) {
  SRand(1);
  int worker = -1;
  std::thread([&worker] { worker = Rand(); }).join();  // an unseeded thread starts from 1
  EXPECT_EQ(worker, 41);
  EXPECT_EQ(Rand(), 41);  // the main thread's sequence was not disturbed
}

TEST(Random, UnitAndRangeSpanTheirEnds) {
  SRand(1);
  float unit = RandomUnit();
  EXPECT_FLOAT_EQ(unit, 41.0f / 32767.0f);
  float range = RandomRange(10.0f, 20.0f);
  // This is the second draw after the seed, 18467, so the result is about 15.636.
  EXPECT_FLOAT_EQ(range, 10.0f + 10.0f * static_cast<float>(18467.0 / 32767.0));
}

TEST(CommandLine, SplitsAtBlanksAndTabs) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"-location forest  -load", {"-location", "forest", "-load"}},
      {" \t-minigame\tpuzzle \t", {"-minigame", "puzzle"}},
      {"", {}},
      {"-form menu -play appear", {"-form", "menu", "-play", "appear"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> tokens;
    SplitCommandLine(tokens, c.text);
    EXPECT_EQ(tokens, c.tokens) << c.text;
  }
  std::vector<std::string> none;
  SplitCommandLine(none, nullptr);
  EXPECT_TRUE(none.empty());
}

TEST(CommandLine, QuotedSpanArrivesAsAnEmptyToken) {
  std::vector<std::string> tokens;
  SplitCommandLine(tokens, "-movie \"a b\" -load");
  // The text between the quotes is not delivered, but its empty token keeps the place, so -load
  // stays third.
  EXPECT_EQ(tokens, (std::vector<std::string>{"-movie", "", "-load"}));
}

}  // namespace
