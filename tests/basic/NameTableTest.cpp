/*
 * Checks that names are interned into integer ids, and that the small types built on them cut a
 * text at separators and intern the pieces. The table is one instance shared by the tests, so
 * names added earlier keep their ids; a test that depends on a first use needs names of its own
 * and compares against a count taken just before.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "basic/source/win32/cNameIdPair.h"
#include "basic/source/win32/cNameTable.h"
#include "basic/source/win32/cTextKey.h"

TEST(NameTable, SameTextSameIdAndCaseMatters) {
  cNameId a("button");
  cNameId b(std::string("button"));
  cNameId c("Button");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.GetString(), "button");
}

// Ids follow the count: if Count() gives 40, the two new names must get 41 and 42. Neither name
// may be interned earlier in the process, or it would get its old id back and the sums would fail.
TEST(NameTable, IdsAreDenseInFirstUseOrder) {
  int before = cNameTable::Instance()->Count();
  cNameId fresh("name-table-test-fresh-1");
  cNameId fresher("name-table-test-fresh-2");
  EXPECT_EQ(fresh.Value(), before + 1);
  EXPECT_EQ(fresher.Value(), before + 2);
}

// An id built from an int is taken as it is, without interning, so it can lie outside the table at
// either end.
TEST(NameTable, UnknownIdReadsEmpty) {
  EXPECT_EQ(cNameTable::Instance()->GetString(cNameId(1 << 30)), "");
  EXPECT_EQ(cNameTable::Instance()->GetString(cNameId(-1)), "");
}

// All threads intern the same names in the same order, so they race for each first use. Each
// writes only its own row, sized beforehand, which leaves the table as the only contended object.
// Equal rows show that no name got two ids; reading the texts back shows that no two names share
// one.
TEST(NameTable, ConcurrentInterningGivesOneIdPerName) {
  constexpr int kThreads = 8, kNames = 500;
  std::vector<std::vector<int>> ids(kThreads, std::vector<int>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &ids] {
      for (int i = 0; i < kNames; ++i) ids[t][i] = cNameId("concurrent-" + std::to_string(i)).Value();
    });
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(ids[t], ids[0]);
  for (int i = 0; i < kNames; ++i)
    EXPECT_EQ(cNameId(ids[0][i]).GetString(), "concurrent-" + std::to_string(i));
}

// Only the first dot splits, so "a.b.c" keeps "b.c" whole as its second part. Without a dot the
// second part is the name "default", not an empty one.
TEST(NameIdPair, SplitsAtFirstDot) {
  cNameIdPair pair("a.b.c");
  EXPECT_EQ(pair.first, cNameId("a"));
  EXPECT_EQ(pair.second, cNameId("b.c"));
  cNameIdPair single("alone");
  EXPECT_EQ(single.first, cNameId("alone"));
  EXPECT_EQ(single.second, cNameId("default"));
  EXPECT_FALSE(cNameIdPair().IsSet());
}

// A trailing backslash adds no empty component: "a\" reads like "a". Stepping past the last
// component gives a path that is not set.
TEST(NamePath, TakesOneComponentAtATime) {
  struct Case {
    const char* text;
    const char* current;
    const char* rest;
  } cases[] = {
      {"a", "a", ""},
      {"a\\", "a", ""},
      {"a\\b\\c", "a", "b\\c"},
  };
  for (const Case& c : cases) {
    cNamePath path(c.text);
    EXPECT_EQ(path.Current(), cNameId(c.current)) << c.text;
    EXPECT_EQ(path.Rest(), c.rest) << c.text;
  }
  cNamePath path("a\\b\\c");
  cNamePath second = path.Next();
  EXPECT_EQ(second.Current(), cNameId("b"));
  EXPECT_EQ(second.Next().Current(), cNameId("c"));
  EXPECT_FALSE(second.Next().Next().IsSet());
}

// The last piece is the phrase, the one before it the section, and all that remains is the chapter
// with its backslashes kept. Pieces that are missing become "default".
TEST(TextKey, SplitsFromTheRight) {
  struct Case {
    const char* text;
    const char* chapter;
    const char* section;
    const char* phrase;
  } cases[] = {
      {"d", "default", "default", "d"},
      {"c\\d", "default", "c", "d"},
      {"b\\c\\d", "b", "c", "d"},
      {"a\\b\\c\\d", "a\\b", "c", "d"},
  };
  for (const Case& c : cases) {
    cTextKey key(c.text);
    EXPECT_EQ(key.chapter, cNameId(c.chapter)) << c.text;
    EXPECT_EQ(key.section, cNameId(c.section)) << c.text;
    EXPECT_EQ(key.phrase, cNameId(c.phrase)) << c.text;
  }
}

// Whether a name is an XML name is decided when the table first takes it, whoever gives
// it first: a name interned by code and read later from a file is judged the same.
TEST(NameTable, KnowsWhetherANameIsAnXmlName) {
  cNameTable* table = cNameTable::Instance();
  // Accented letters in UTF-8 are accepted; a leading digit, a blank, a byte that is not UTF-8 and
  // the empty name are refused.
  const struct {
    const char* name;
    bool xml;
  } cases[] = {{"name-table-xml.a_b:c", true}, {"1st-name-table", false}, {"name table spaced", false},
               {"\xC3\xA9t\xC3\xA9-name-table", true}, {"name-table\xFF", false}, {"", false}};
  for (const auto& c : cases) {
    const cNameId first(c.name);
    {
      // The lock is held for IsXmlName alone; the block ends before GetId is called.
      cLockGuard guard(&table->Lock());
      EXPECT_EQ(table->IsXmlName(first), c.xml) << c.name;
    }
    // Starts as the opposite of the expected answer, so a GetId that left it alone would fail the
    // check.
    bool xml = !c.xml;
    EXPECT_EQ(table->GetId(c.name, &xml), first) << c.name;
    EXPECT_EQ(xml, c.xml) << c.name;
  }
  cLockGuard guard(&table->Lock());
  EXPECT_FALSE(table->IsXmlName(cNameId()));
}
