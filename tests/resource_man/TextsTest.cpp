/*
 * Follows text tables through their forms: read from an XML descriptor, compiled to bytes, and
 * loaded back from an archive, and then merged by the text manager for lookup by name. The tests
 * write a pack into the temporary folder and open it as a container, which must happen before a
 * table can be found by name. A descriptor table has its entries without being loaded, so a plain
 * pointer from the registry is enough for it. A packed table has them only while it is referenced,
 * so those tests read it through a holder.
 */
#include <cstdio>

#include "ResourceTestSupport.h"
#include "basic/source/xml/cXmlDocument.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"

namespace {

// The compiled form contains zero bytes, so the string is built from pointer and length and not as
// a C string.
std::string Compiled(cTextsResource& texts) {
  cMemoryStream out;
  texts.WriteCompiled(out);
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.Size());
}

// Takes no reference and so loads nothing. The result is null for an unknown name, and the cast is
// unchecked: it relies on the texts registry holding nothing but text tables.
cTextsResource* FindTexts(const std::string& name) {
  return static_cast<cTextsResource*>(GetTextsRegistry().Find(cNameId(name)));
}

// The body goes in as it is, so it must already be well-formed XML with its special characters
// escaped.
std::string Descriptor(const std::string& name, const std::string& body) {
  return "<root><resource name=\"" + name + "\" type=\"texts\">" + body + "</resource></root>";
}

}  // namespace

using TextsTest = ResourceTest;

TEST_F(TextsTest, XmlTableReadsChaptersSectionsAndPhrases) {
  Write("pack/menu.resource",
        Descriptor("Menu",
                   "<chapter name=\"menu\">"
                   "  <section name=\"main\">"
                   "    <phrase name=\"title\" text=\"Caf\xC3\xA9\"/>"
                   "    <phrase name=\"notext\"/>"
                   "    <anything text=\"nameless\"/>"
                   "  </section>"
                   "  <notsection name=\"x\"><phrase name=\"lost\" text=\"lost\"/></notsection>"
                   "</chapter>"
                   "<notchapter><section><phrase name=\"lost2\" text=\"lost\"/></section></notchapter>"
                   "<chapter><section><phrase name=\"p\" text=\"defaults\"/></section></chapter>"));
  Manager()->OpenContainer(Path("pack"));
  // Written as "Menu" and found as "menu": letter case does not matter to the lookup.
  cTextsResource* texts = FindTexts("menu");
  ASSERT_NE(texts, nullptr);
  const auto& entries = texts->GetEntries();
  // The four are title, notext, the nameless element and the phrase "p" of the last chapter. Any
  // element directly inside a section counts as a phrase, whatever its tag, but chapters and
  // sections must carry the right tag: "lost" and "lost2" are skipped with their parents.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].chapter, cNameId("menu"));
  EXPECT_EQ(entries[0].section, cNameId("main"));
  EXPECT_EQ(entries[0].phrase, cNameId("title"));
  // The two UTF-8 bytes C3 A9 of the descriptor become one UTF-16 unit, 00E9.
  EXPECT_EQ(entries[0].text, u"Caf\u00e9");
  // A phrase without a text attribute is kept and gets the text "def"; a missing name, as in the
  // entries below, becomes "default".
  EXPECT_EQ(entries[1].text, u"def");
  EXPECT_EQ(entries[2].phrase, cNameId("default"));
  EXPECT_EQ(entries[2].text, u"nameless");
  EXPECT_EQ(entries[3].chapter, cNameId("default"));
  EXPECT_EQ(entries[3].section, cNameId("default"));
  // A descriptor table keeps its entries across a load and unload.
  texts->AddRef();
  texts->ReleaseRef();
  EXPECT_EQ(texts->GetEntries().size(), 4u);
}

TEST_F(TextsTest, OnePhraseCompilesToTheGoldenForm) {
  Write("pack/t.resource", Descriptor("t", "<chapter name=\"menu\"><section name=\"main\">"
                                           "<phrase name=\"title\" text=\"Hi\"/></section></chapter>"));
  Manager()->OpenContainer(Path("pack"));
  const std::string compiled = Compiled(*FindTexts("t"));
  // The string tables take the first 41 bytes, the record count 4 and the single record 16: 41 + 4
  // + 16 = 61. The damaged tables further down are cut at these same places, so a change of the
  // format has to be followed there too.
  EXPECT_EQ(compiled.size(), 61u);
  EXPECT_EQ(compiled, FixtureBytes("menu_texts.compiled"));
}

TEST_F(TextsTest, EqualTextsAndNamesAreStoredOnce) {
  Write("pack/t.resource", Descriptor("t", "<chapter name=\"c\"><section name=\"s\">"
                                           "<phrase name=\"a\" text=\"same\"/><phrase name=\"b\" text=\"same\"/>"
                                           "<phrase name=\"c\" text=\"same\"/></section></chapter>"));
  Manager()->OpenContainer(Path("pack"));
  cMemoryStream out;
  FindTexts("t")->WriteCompiled(out);
  // Writing left the position at the end of the stream; the reads below start from the first byte.
  out.Seek(0, cStream::kBegin);
  std::vector<std::string> names;
  std::vector<std::u16string> texts;
  ASSERT_TRUE(ReadStringVector(out, names));
  ASSERT_TRUE(ReadWideStringVector(out, texts));
  EXPECT_EQ(names, (std::vector<std::string>{"c", "s", "a", "b"}));  // "c" twice: chapter and phrase
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"same"}));
  std::uint32_t records[13] = {};
  ASSERT_EQ(out.Read(records, sizeof records), sizeof records);
  // The record count, then four indices for each record: chapter, section and phrase into names,
  // and text into texts. With names c=0, s=1, a=2, b=3 the phrase "b" is 0, 1, 3, 0, and the
  // phrase "c" reuses the chapter's name as 0, 1, 0, 0. That makes 1 + 3 * 4 = 13 values.
  const std::uint32_t expected[13] = {3, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 0, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(records[i], expected[i]) << i;
}

TEST_F(TextsTest, PackedTableLoadsTheSameEntriesAndFreesThemOnUnload) {
  Write("lang/t.resource", Descriptor("t", "<chapter name=\"menu\"><section name=\"main\">"
                                           "<phrase name=\"title\" text=\"Hi\"/><phrase name=\"quit\" text=\"Bye\"/>"
                                           "</section><section name=\"side\"><phrase name=\"title\" text=\"Hi\"/>"
                                           "</section></chapter>"));
  Manager()->OpenContainer(Path("lang"));
  // A copy and not a reference, because the container this table belongs to is closed before the
  // comparison.
  const auto original = FindTexts("t")->GetEntries();
  Write("packed/lang", Pack(Path("lang")));
  // The archive's path also ends in "lang" and so has the same key; with the folder still open,
  // the next OpenContainer would be refused.
  Manager()->CloseContainer(Path("lang"));
  Manager()->OpenContainer(Path("packed/lang"));

  cResourcePtr<cTextsResource> holder;
  holder.SetByName("t");
  ASSERT_TRUE(holder);
  const auto& loaded = holder->GetEntries();
  // Stops the test on a difference, since the loop indexes both lists by the size of one.
  ASSERT_EQ(loaded.size(), original.size());
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_EQ(loaded[i].chapter, original[i].chapter);
    EXPECT_EQ(loaded[i].section, original[i].section);
    EXPECT_EQ(loaded[i].phrase, original[i].phrase);
    EXPECT_EQ(loaded[i].text, original[i].text);
  }
  // Fetched before the Reset empties the holder. The container stays open, so the resource itself
  // is still there to be looked at after its unload.
  cTextsResource* texts = holder.Get();
  holder.Reset();
  EXPECT_TRUE(texts->GetEntries().empty());  // it can read them again
}

namespace {

// A compiled table in an archive of its own, loaded through a holder.
std::string ArchiveOf(const std::string& compiled) {
  // Each of the two names is preceded by its length.
  std::string head = "rpfe" + U32(2) + U32(1) + "t" + U32(5) + "texts" + U32(1);
  // The 16 bytes are the four values written between head and table. Head has 4 + 4 + 4 + 1 + 4 +
  // 5 + 4 = 26 bytes, so the table starts at 42. The size stored beside the offset is that of the
  // given bytes, so a shortened table still sits in a well-formed archive and the damage is found
  // by the table's own reader.
  const auto offset = static_cast<std::uint32_t>(head.size() + 16);
  return head + U32(offset) + U32(static_cast<std::uint32_t>(compiled.size())) + U32(1) + U32(0) + compiled;
}

}  // namespace

TEST_F(TextsTest, DamagedCompiledTablesAreLoggedAndLoseNothingElse) {
  const std::string good = FixtureBytes("menu_texts.compiled");
  // A valid record for the fixture, which has three names (0 to 2) and one text (0).
  const std::string record = U32(0) + U32(1) + U32(2) + U32(0);
  // entries is the number of entries that must survive, and a null log means that the log is not
  // looked at. Cutting at 50 leaves 41 + 4 bytes and 5 of the record's 16. A table that ends too
  // early gives no entries at all, while an index outside, name 3 or text 1, costs just the record
  // that has it.
  struct Case {
    const char* what;
    std::string compiled;
    std::size_t entries;
    const char* log;
  } cases[] = {
      {"intact", good, 1, nullptr},
      {"cut inside the records", good.substr(0, 50), 0, "compiled table is damaged"},
      {"cut inside the names", good.substr(0, 10), 0, "compiled table is damaged"},
      {"record count beyond the bytes", good.substr(0, 41) + U32(1000) + record, 0, "compiled table is damaged"},
      {"name index outside", good.substr(0, 41) + U32(2) + U32(0) + U32(3) + U32(2) + U32(0) + record, 1,
       "record 0 points outside the string tables"},
      {"text index outside", good.substr(0, 41) + U32(2) + record + U32(0) + U32(1) + U32(2) + U32(1), 1,
       "record 1 points outside the string tables"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "archive" + std::to_string(n++);
    Write(name, ArchiveOf(c.compiled));
    Manager()->OpenContainer(Path(name));
    cResourcePtr<cTextsResource> holder;
    holder.SetByName("t");
    // The holder is filled even for a damaged table: the damage shows in the entries and the log,
    // not as a missing resource.
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetEntries().size(), c.entries);
    if (c.entries) {
      EXPECT_EQ(holder->GetEntries()[0].text, u"Hi");
    }
    if (c.log) {
      EXPECT_NE(LogText().find(c.log), std::string::npos) << LogText();
    }
    holder.Reset();
    Manager()->CloseContainer(Path(name));
    // Each case must find its own message. Three of them expect the same words, so a log left from
    // an earlier case would let a later one pass without logging anything.
    std::remove(Path("log.txt").c_str());
  }
}

TEST_F(TextsTest, ManagerLetsLaterTablesWinAndGivesEmptyForMissing) {
  Write("pack/first.resource", Descriptor("first", "<chapter name=\"menu\"><section name=\"start\">"
                                                   "<phrase name=\"title\" text=\"Old\"/>"
                                                   "<phrase name=\"kept\" text=\"Kept\"/></section></chapter>"
                                                   "<chapter><section><phrase name=\"title\" text=\"Plain\"/>"
                                                   "</section></chapter>"));
  Write("pack/second.resource", Descriptor("second", "<chapter name=\"menu\"><section name=\"start\">"
                                                     "<phrase name=\"title\" text=\"New\"/></section></chapter>"));
  Manager()->OpenContainer(Path("pack"));
  cTextManager* manager = cTextManager::Instance();
  manager->AddTexts(*FindTexts("first"));
  // Kept across the second AddTexts on purpose: adding a table may change a stored text but must
  // not move it, or references held by callers would dangle.
  const std::u16string& shown = manager->GetTextByName("menu\\start\\title");
  EXPECT_EQ(shown, u"Old");
  manager->AddTexts(*FindTexts("second"));
  EXPECT_EQ(shown, u"New");  // the reference shows the stored text itself
  EXPECT_EQ(manager->GetTextByName("menu\\start\\kept"), u"Kept");
  // A name without backslashes is looked up in the default chapter and section, so this finds
  // "Plain" and not the title under menu\start.
  EXPECT_EQ(manager->GetTextByName("title"), u"Plain");
  EXPECT_EQ(manager->GetTextByName("menu\\start\\missing"), u"");
  EXPECT_EQ(manager->GetTextByName("menu\\nothing\\title"), u"");
  // With the two lines above, this covers a miss at each level: phrase, section and chapter.
  EXPECT_EQ(manager->GetText(cTextKey(cNameId("nochapter"), cNameId("start"), cNameId("title"))), u"");
}
