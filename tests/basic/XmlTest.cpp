/*
 * Checks the XML document classes from three sides: what the writer puts out, what the reader
 * takes or refuses, and how the node tree keeps its links through edits. Text goes through a
 * memory stream into a document, and the resulting tree is flattened into lines of strings, so
 * that two trees or a tree and a literal can be compared in one step. Saved text is parsed again
 * and, where xmllint is installed, compared with its canonical form as well. Refused input is
 * judged by the exact log message and by what is left of the old tree. The file tests limit how
 * many bytes may be written, and that limit has to be lifted again before a later save can
 * succeed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/LogCapture.h"
#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/xml/cXmlDocument.h"
#include "platform/sys/files.h"
#include "support/TempFolder.h"

namespace {

// The length is passed along with the data, so inputs holding zero bytes reach the reader whole.
// The result is Parse's own: false means that the text was refused and the message is in the log.
bool ParseText(cXmlDocument& document, const std::string& text) {
  cMemoryStream stream;
  stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  // Writing leaves the stream standing behind the text. Without going back to the start, Parse
  // would find nothing left to read, and empty input counts as a successful parse with an unnamed
  // root.
  stream.Seek(0, cStream::kBegin);
  return document.Parse(stream);
}

// A null node gives a marker string, so a missing node shows up as a failed comparison instead of
// a crash. A node without a name gives an empty string, which is why an empty document is outlined
// as "0 <> []".
std::string Name(const cXmlNode* node) { return node ? node->GetName().GetString() : "<null>"; }

// The node itself must not be null; a node without children gives an empty list.
std::vector<std::string> ChildNames(const cXmlNode* node) {
  std::vector<std::string> names;
  for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext())
    names.push_back(Name(child));
  return names;
}

// The fallback text tells an absent attribute from one that is present with an empty value.
std::string Attribute(const cXmlNode* node, const char* name) {
  return GetAttributeString(node, cNameId(name), "<missing>");
}

// Every element in document order with its depth, name, text and attributes; walked
// without recursion, so deep trees compare too.
std::vector<std::string> Outline(const cXmlNode* root) {
  std::vector<std::string> lines;
  // The stack holds nodes still to be visited together with their depth. The depth goes into the
  // line, so two trees with the same names in the same order but nested differently do not compare
  // equal.
  std::vector<std::pair<const cXmlNode*, int>> pending{{root, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    // The square brackets make blanks at either end of a text visible in a failure and keep an
    // empty text apart from a missing one.
    std::string line = std::to_string(depth) + " <" + Name(node) + "> [" + node->GetText() + "]";
    for (const cXmlNode* a = node->GetFirstAttribute(); a; a = a->GetNext())
      line += " " + Name(a) + "=[" + a->GetText() + "]";
    lines.push_back(line);
    std::vector<const cXmlNode*> children;
    for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) children.push_back(child);
    // Pushed last to first, so that the first child is on top and is taken next. For a root with
    // children b and c, c is pushed before b; b is popped, its own children go on top of c, and c
    // follows after the whole of b.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back({*it, depth + 1});
  }
  return lines;
}

// The ASCII text as UTF-16 without a byte order mark.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string wide;
  // The braces select the initializer list constructor, which gives a string of exactly two bytes
  // even when one of them is zero. '<' becomes 3C 00 in little endian order and 00 3C in big
  // endian order. This holds for ASCII, where the high byte of a UTF-16 unit is zero.
  for (char c : ascii) wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return wide;
}

}  // namespace

// --- Writer -------------------------------------------------------------------------

TEST(XmlWriter, WritesTheConfigLayoutByteForByte) {
  cXmlDocument document("config");
  // AddChild and AddAttribute return the new node, so the chain ends by setting the text of the
  // attribute, which is the attribute's value. The text of the element stays empty.
  document.GetRoot()->AddChild(cNameId("lang"))->AddAttribute(cNameId("value"))->SetText("en");
  cMemoryStream stream;
  // The stream then holds 26 old bytes and stands at their end. Save has to replace them, neither
  // appending to them nor leaving a tail behind.
  stream.Write("stale content that must go", 26);
  EXPECT_TRUE(document.Save(stream));
  // The string is built from the buffer and the stream's size, so the comparison covers the total
  // length and would show leftover bytes after the document.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size()),
            ReadFileText(VELMORA_FIXTURES "/config_example.xml"));
}

// A text is followed directly by the first child: blanks there would join the text.
TEST(XmlWriter, NestsWithTabsAndWritesTextInline) {
  cXmlDocument document("a");
  cXmlNode* b = document.GetRoot()->AddChild(cNameId("b"));
  b->SetText("t");
  b->AddChild(cNameId("c"));
  b->AddChild(cNameId("e"));
  document.GetRoot()->AddChild(cNameId("d"))->SetText("x");
  // The rule for blanks covers the first child alone: c stands directly behind the t, while e gets
  // a line of its own with two tabs, because the reader drops blanks that follow a child. The
  // output ends with the closing tag, without a line feed after it.
  EXPECT_EQ(document.ToText(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<a>\n\t<b>t<c/>\n\t\t<e/>\n\t</b>\n\t<d>x</d>\n</a>");
}

TEST(XmlWriter, QuotesAndAmpersandsSurviveARoundTrip) {
  cXmlDocument document("root");
  // The value ends with the five characters of an entity as plain text. Its '&' has to be escaped
  // once more, giving "&amp;amp;", or reading it back would shorten it to a single '&'. The square
  // brackets are written as they are.
  document.GetRoot()->AddAttribute(cNameId("v"))->SetText("say \"a&b\" [x] &amp;");
  EXPECT_NE(document.ToText().find("v=\"say &quot;a&amp;b&quot; [x] &amp;amp;\""), std::string::npos);
  cXmlDocument back("other");
  ASSERT_TRUE(ParseText(back, document.ToText()));
  EXPECT_EQ(Attribute(back.GetRoot(), "v"), "say \"a&b\" [x] &amp;");
}

TEST(XmlWriter, EveryDocumentTheReaderTakesIsSavedAndReadBackUnchanged) {
  const char* inputs[] = {
      "<a v=\"[[[[]]\"/>",                   // a value holding "[["
      "<a v=\"x[[[]]]\" w=\"[[a&quot;b]]c\"/>",
      "<a v=\"&quot;&amp;[x]]]\" w=\"line&#xD;feed&lt;\"/>",
      "<a v=\"[[ [[ ]] [[[]]\"/>",
      "<a>x &amp; y &gt; z &#9;</a>",
      "<a v='single \"quoted\"'>\n\t<b/>\n</a>",
      "<a><![CDATA[ <b>raw</b> & ]]></a>",  // text with '<' and blanks at both ends
      "<a><![CDATA[\"quoted\"]]></a>",
      "<a><![CDATA[>x]]><b/></a>",
      "<a>t<b u=\"1\"/><c>v</c></a>",
      "<a><b\t/><c\n x=\"[\"/></a>",
  };
  // The input is compared with the saved form through the trees and not through the text, since
  // the writer is free to choose another spelling, for example references instead of a CDATA
  // section.
  for (const char* input : inputs) {
    cXmlDocument read("x");
    ASSERT_TRUE(ParseText(read, input)) << input;
    const std::string saved = read.ToText();
    cXmlDocument back("y");
    ASSERT_TRUE(ParseText(back, saved)) << saved;
    EXPECT_EQ(Outline(back.GetRoot()), Outline(read.GetRoot())) << input << "\nsaved as\n" << saved;
    // Saving the tree that was read back gives the same bytes, so a document does not drift when
    // it is loaded and saved again and again.
    EXPECT_EQ(back.ToText(), saved);
  }
}

// xmllint's canonical text of the file, or "refused".
std::string XmllintCanonical(const std::string& path) {
  // Error messages are thrown away because the exit status alone decides between the canonical
  // text and "refused". The option nonet keeps xmllint from fetching anything over the network.
  const std::string command = "xmllint --c14n --nonet '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  // This covers a pipe that could not be opened. A missing program looks different: the shell
  // starts, finds no xmllint and ends with a nonzero status, so the result is "refused".
  if (!pipe) return "no xmllint";
  std::string out;
  char block[4096];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, pipe)) > 0) out.append(block, n);
  // The status is known once the pipe is closed, which is after the output has been read to its
  // end. Output collected before a nonzero status is dropped.
  return pclose(pipe) == 0 ? out : "refused";
}

// A written tree reads back as the same tree, here and in a standard XML reader: texts
// with markup and with blanks at either end, markup and blanks in values, and the
// unnamed root of a text without elements. A tree XML cannot hold is not written at all
// (no text, Save false, the old file kept).
TEST(XmlWriter, WrittenTreesReadBackTheSameHereAndInXmllint) {
  // A row describes a tree with one root: its text, perhaps one attribute and perhaps one child. A
  // null canonical text marks a tree that must not be written. In the canonical texts a carriage
  // return stands as a reference, because a raw one would be turned into a line feed by the next
  // XML reader.
  struct Case {
    const char* text;
    const char* value;  // the root's attribute, or null
    bool child;         // a child element after the text
    const char* canonical;  // or null: not written
    // The defaults let a row stop after the canonical text. The rows on bad names and on the
    // repeated attribute go on and replace them.
    const char* element = "r";
    const char* attribute = "v";
    // Adding an attribute does not look for one of the same name, so the tree can hold v twice.
    // XML cannot, and the writer has to notice it.
    bool twice = false;  // the attribute a second time
  } cases[] = {
      {"a<b", nullptr, false, "<r>a&lt;b</r>"},
      {"\tx\n", nullptr, false, "<r>\tx\n</r>"},
      {"\n x \t", nullptr, false, "<r>\n x \t</r>"},
      {"a&b ]]> c\r\nd", nullptr, false, "<r>a&amp;b ]]&gt; c&#xD;\nd</r>"},
      {" <![CDATA[x]]> ", nullptr, false, "<r> &lt;![CDATA[x]]&gt; </r>"},
      {"", "x<y & \"z\" 'q'", false, "<r v=\"x&lt;y &amp; &quot;z&quot; 'q'\"></r>"},
      {"", "\ta\nb\r ", false, "<r v=\"&#x9;a&#xA;b&#xD; \"></r>"},
      {"", "[[x]] [", false, "<r v=\"[[x]] [\"></r>"},
      {"\tpre", nullptr, true, "<r>\tpre<c></c>\n</r>"},
      // Characters XML has no place for, raw or as references.
      {"\x1B", nullptr, false, nullptr},
      {"x\x01", nullptr, false, nullptr},
      {"", "en\x1Bx", false, nullptr},
      {"\xFF", nullptr, false, nullptr},
      {"", "\xC3", false, nullptr},
      {"\xEF\xBF\xBE", nullptr, false, nullptr},
      {"\xED\xA0\x80", nullptr, false, nullptr},
      // Names that are no XML names, and an attribute twice.
      {"", nullptr, false, nullptr, "1abc"},
      {"", nullptr, false, nullptr, "-x"},
      {"", nullptr, false, nullptr, ".x"},
      {"", "1", false, nullptr, "r", "x;y"},
      {"", "1", false, nullptr, "r", "\xFF"},
      {"", "1", false, nullptr, "r", "v", true},
  };
  TempFolder folder;
  // A status of zero means that xmllint can be run. Without it the test still checks that trees
  // read back the same here, and leaves out the comparison with the canonical text.
  const bool haveXmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
  for (const Case& c : cases) {
    cXmlDocument written(c.element);
    written.GetRoot()->SetText(c.text);
    if (c.value) written.GetRoot()->AddAttribute(cNameId(c.attribute))->SetText(c.value);
    if (c.twice) written.GetRoot()->AddAttribute(cNameId(c.attribute))->SetText("2");
    if (c.child) written.GetRoot()->AddChild(cNameId("c"));
    const std::string text = written.ToText();
    // For a tree that cannot be written, the three ways out have to agree: ToText gives an empty
    // string, SaveFile and Save give false. The file is filled with "old" beforehand, so that a
    // save which emptied or replaced it would be noticed.
    if (!c.canonical) {
      EXPECT_EQ(text, "") << c.element << " " << c.attribute;
      WriteFileText(folder.File("t.xml"), "old");
      EXPECT_FALSE(written.SaveFile(folder.File("t.xml"))) << text;
      EXPECT_EQ(ReadFileText(folder.File("t.xml")), "old");
      cMemoryStream stream;
      EXPECT_FALSE(written.Save(stream)) << text;
      continue;
    }
    cXmlDocument back("y");
    ASSERT_TRUE(ParseText(back, text)) << text;
    // This also pins how a carriage return in a value is written. Raw it would read back as a
    // blank, and as "&#xD;" it would read back as a line feed, so the writer needs another form,
    // such as "&#13;", which the reader turns into a real carriage return.
    EXPECT_EQ(Outline(back.GetRoot()), Outline(written.GetRoot())) << text;
    if (!haveXmllint) continue;
    ASSERT_TRUE(written.SaveFile(folder.File("t.xml")));
    // Canonical XML writes an empty element as a pair of tags. In the row with a child, the line
    // feed before the closing tag comes from the writer's layout: xmllint counts it as text, while
    // the reader here drops blanks after a child, so both checks hold.
    EXPECT_EQ(XmllintCanonical(folder.File("t.xml")), c.canonical) << text;
  }

  // No element at all, as the reader gives for a text with none: XML has no document
  // without an element, so nothing is written and the old file stays.
  cXmlDocument empty("x");
  // Parsing succeeds although there is no element; the document then has an unnamed root without
  // children, and the comment leaves no trace in the tree.
  ASSERT_TRUE(ParseText(empty, "<?xml version=\"1.0\"?>\n<!-- only a note -->\n"));
  EXPECT_FALSE(empty.IsWritable());
  EXPECT_EQ(empty.ToText(), "");
  WriteFileText(folder.File("empty.xml"), "old");
  EXPECT_FALSE(empty.SaveFile(folder.File("empty.xml")));
  EXPECT_EQ(ReadFileText(folder.File("empty.xml")), "old");
  cMemoryStream stream;
  stream.Write("old", 3);
  EXPECT_FALSE(empty.Save(stream));
  // The size is still that of "old", so Save has to find out that the tree cannot be written
  // before it cuts or overwrites the stream.
  EXPECT_EQ(stream.Size(), 3u);
}

// A tree that XML cannot hold is not written at all, rather than as "</>" or a name
// that reads back as something else.
TEST(XmlWriter, ATreeWithANameXmlCannotHoldIsNotWritten) {
  TempFolder folder;
  WriteFileText(folder.File("config.xml"), "old settings");
  // Written as they are, these would read back as something else or not at all: "two words" as an
  // element two with a broken attribute, "!--" as the start of a comment.
  const char* names[] = {"", "two words", "a<b", "!--"};
  for (const char* name : names) {
    cXmlDocument document("config");
    // The bad name sits on the child while the root is fine, so a check of the root alone would
    // not be enough.
    document.GetRoot()->AddChild(cNameId(name))->AddAttribute(cNameId("value"))->SetText("1");
    EXPECT_EQ(document.ToText(), "") << name;
    EXPECT_FALSE(document.SaveFile(folder.File("config.xml"))) << name;
    cMemoryStream stream;
    EXPECT_FALSE(document.Save(stream)) << name;
  }
  // The reverse case: parsing empty text leaves the root unnamed, and a properly named child below
  // it does not make the tree writable.
  cXmlDocument unnamed("x");
  ASSERT_TRUE(ParseText(unnamed, ""));
  unnamed.GetRoot()->AddChild(cNameId("lang"));
  EXPECT_EQ(unnamed.ToText(), "");
  // One look at the end is enough for the whole loop, since a save that replaced the file at any
  // name would have lost the old text.
  EXPECT_EQ(ReadFileText(folder.File("config.xml")), "old settings");
}

TEST(XmlWriter, DocumentAsDeepAsTheReaderTakesSaves) {
  std::string text;
  for (int i = 0; i < 39999; ++i) text += "<a>";
  for (int i = 0; i < 39999; ++i) text += "</a>";
  cXmlDocument read("x");
  ASSERT_TRUE(ParseText(read, text));
  // The bound below comes to 2,000,000 bytes. With one tab per level on both the opening and the
  // closing tags, the indentation alone would take about 1.6 billion.
  const std::string saved = read.ToText();
  // Deep levels stop indenting, so the text grows with the depth, not its square.
  EXPECT_LT(saved.size(), 40000u * 50u);
  cXmlDocument back("y");
  ASSERT_TRUE(ParseText(back, saved));
  const std::vector<std::string> outline = Outline(read.GetRoot());
  // One line per element. Without this count, two trees that were both cut short in the same way
  // would still compare equal.
  EXPECT_EQ(outline.size(), 39999u);
  EXPECT_EQ(Outline(back.GetRoot()), outline);
}

TEST(XmlWriter, SaveToAFileTruncatesTheOldContent) {
  TempFolder folder;
  // The 500 old bytes are far longer than the 48 of the new document, so a save that overwrote
  // without cutting would leave a tail of z.
  WriteFileText(folder.File("config.xml"), std::string(500, 'z'));
  cXmlDocument document("config");
  {
    // The inner block ends the life of the stream before the file is read back by name, so nothing
    // written can still be waiting in it.
    cFileStream file(folder.File("config.xml"), cFile::kOpenAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
    EXPECT_TRUE(document.Save(file));
  }
  EXPECT_EQ(ReadFileText(folder.File("config.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config/>");
}

TEST(XmlWriter, SaveReportsAWriteThatFellShort) {
  TempFolder folder;
  cXmlDocument document("config");
  cFileStream file(folder.File("config.xml"), cFile::kCreateAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
  // Ten bytes are fewer than the 48 that the document needs, so the write falls short. The result
  // is kept in a variable and the limit lifted with -1 straight away, before anything is checked,
  // because it would also hit later writes.
  platform::SetWriteLimitForTesting(10);
  bool saved = document.Save(file);
  platform::SetWriteLimitForTesting(-1);
  EXPECT_FALSE(saved);
}

TEST(XmlWriter, SaveFileKeepsTheOldFileWhenInterrupted) {
  TempFolder folder;
  WriteFileText(folder.File("config.xml"), "old settings");
  cXmlDocument document("config");
  document.GetRoot()->AddChild(cNameId("lang"))->AddAttribute(cNameId("value"))->SetText("en");
  // The limit of 20 bytes cuts the save in the middle of the XML declaration. The old file has to
  // survive that, so the new text cannot be written directly over it.
  platform::SetWriteLimitForTesting(20);
  bool saved = document.SaveFile(folder.File("config.xml"));
  platform::SetWriteLimitForTesting(-1);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFileText(folder.File("config.xml")), "old settings");
  // SaveFile does not create a missing folder; it reports failure.
  EXPECT_FALSE(document.SaveFile(folder.File("missing/config.xml")));
  // The same document saves once the limit is gone, so the failed attempts have left it unchanged
  // and have left nothing behind that blocks the next one.
  EXPECT_TRUE(document.SaveFile(folder.File("config.xml")));
  EXPECT_EQ(ReadFileText(folder.File("config.xml")), ReadFileText(VELMORA_FIXTURES "/config_example.xml"));
}

// --- Reader ----------------------------------------------------------------------------

TEST(XmlReader, ByteOrderMarkIsIgnored) {
  cXmlDocument withMark("x"), without("x");
  // Anything but a tag at the start of a document is refused, so a mark that was not skipped would
  // make the parse fail and not merely change the root's name.
  ASSERT_TRUE(ParseText(withMark, "\xEF\xBB\xBF<a k=\"1\"/>\n"));
  ASSERT_TRUE(ParseText(without, "<a k=\"1\"/>\n"));
  EXPECT_EQ(Name(withMark.GetRoot()), "a");
  EXPECT_EQ(Attribute(withMark.GetRoot(), "k"), "1");
}

TEST(XmlReader, AttributesKeepDocumentOrder) {
  cXmlDocument document("x");
  ASSERT_TRUE(ParseText(document, "<a x=\"1\" y=\"2\"/>\n"));
  const cXmlNode* root = document.GetRoot();
  EXPECT_EQ(Name(root), "a");
  // An assertion that ends the test, since the lines after it follow this pointer.
  ASSERT_NE(root->GetFirstAttribute(), nullptr);
  EXPECT_EQ(Name(root->GetFirstAttribute()), "x");
  EXPECT_EQ(root->GetFirstAttribute()->GetText(), "1");
  EXPECT_EQ(Name(root->GetFirstAttribute()->GetNext()), "y");
  EXPECT_EQ(root->GetFirstAttribute()->GetNext()->GetText(), "2");
  EXPECT_EQ(root->GetText(), "");
  // Attributes are nodes like the children, in a list of their own, and point to their element as
  // parent.
  EXPECT_EQ(root->GetFirstAttribute()->GetParent(), root);
}

TEST(XmlReader, TextIsTrimmedAndComesBeforeChildren) {
  cXmlDocument document("x");
  // The blank between the word and the accented letter stays, while the blanks at both ends go.
  // The two bytes C3 A9 are the UTF-8 form of one character and have to pass through unchanged.
  ASSERT_TRUE(ParseText(document, "<a>  hello \xC3\xA9 \t\n<b/></a>\n"));
  EXPECT_EQ(document.GetRoot()->GetText(), "hello \xC3\xA9");
  EXPECT_EQ(ChildNames(document.GetRoot()), std::vector<std::string>{"b"});
  EXPECT_EQ(document.GetRoot()->GetFirstChild()->GetParent(), document.GetRoot());
}

// Blanks written as references stay; an '&' that starts no reference and an entity
// the reader does not know stay as written.
TEST(XmlReader, ElementTextDecodesEntitiesAfterTrimming) {
  cXmlDocument document("x");
  // Trimming has to come before decoding. The raw blanks at the ends go first, and then "&#9;" and
  // "&#10;" become a tab and a line feed that nothing trims any more. "&#233;" is code point 233
  // and comes out as the two UTF-8 bytes C3 A9.
  ASSERT_TRUE(ParseText(document, "<a> &#9;x &amp; &quot;y&quot; &lt;&#x42;&gt; &#233; & &nbsp;&#10; </a>\n"));
  EXPECT_EQ(document.GetRoot()->GetText(), "\tx & \"y\" <B> \xC3\xA9 & &nbsp;\n");
}

TEST(XmlReader, QuotedValuesDecodeEntitiesAndRawSections) {
  // In a value, "[[" opens a raw section in which quotes do not end the value, and the next "]]"
  // closes it. "[[a]b]]c" gives "a]bc": the single bracket is content, the pair closes the
  // section, and the c behind it is joined on. Single brackets outside a section are plain
  // characters. "&#xD;" reads as a line feed here.
  struct {
    const char* value;
    const char* expected;
  } cases[] = {
      {"&quot;hi&quot;", "\"hi\""},
      {"a&amp;b", "a&b"},
      {"&lt;&gt;&apos;&#65;&#x263A;", "<>'A\xE2\x98\xBA"},
      {"line&#xD;end", "line\nend"},
      {"[[say \"hi\"]]", "say \"hi\""},
      {"[x] and ]", "[x] and ]"},
      {"[[a]b]]c", "a]bc"},
  };
  for (const auto& c : cases) {
    cXmlDocument document("x");
    ASSERT_TRUE(ParseText(document, std::string("<a v=\"") + c.value + "\"/>\n")) << c.value;
    EXPECT_EQ(Attribute(document.GetRoot(), "v"), c.expected) << c.value;
  }
}

TEST(XmlReader, HeaderAndDoctypeAreSkipped) {
  cXmlDocument document("x");
  ASSERT_TRUE(ParseText(document, "<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>\n"));
  EXPECT_EQ(Name(document.GetRoot()), "a");
}

TEST(XmlReader, RawSectionKeepsItsBlanksAndJoinsTheText) {
  cXmlDocument document("x");
  // The lone ']' and the '<' inside the section are plain text, and the blanks at its ends are not
  // trimmed as those of ordinary text are.
  ASSERT_TRUE(ParseText(document, "<a><![CDATA[ x < y ] z]]></a>\n"));
  EXPECT_EQ(document.GetRoot()->GetText(), " x < y ] z");
  cXmlDocument joined("x");
  ASSERT_TRUE(ParseText(joined, "<a> one <![CDATA[<two>]]> three <!-- c --> four <?pi x?> five <b/></a>\n"));
  // The comment and the processing instruction add nothing, but the blanks on both sides of them
  // stay, hence the two spaces before "four" and "five". The blanks at the outer ends are trimmed.
  EXPECT_EQ(joined.GetRoot()->GetText(), "one <two> three  four  five");
}

TEST(XmlReader, EmptyInputGivesAnUnnamedEmptyRoot) {
  cXmlDocument document("x");
  ASSERT_TRUE(ParseText(document, ""));
  // The value -1 is the id of a name that is not set. The root exists even for empty input, and
  // the name given to the constructor is gone, unlike after a refused parse, which keeps it.
  EXPECT_EQ(document.GetRoot()->GetName().Value(), -1);
  EXPECT_EQ(document.GetRoot()->GetFirstChild(), nullptr);
}

TEST(XmlReader, LoadsFromAFileAndMissingFileParsesEmpty) {
  TempFolder folder;
  WriteFileText(folder.File("t.xml"), "<table><row id=\"1\"/></table>\n");
  cFileStream file(folder.File("t.xml"), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  // This constructor parses at once and has no result to return, so a caller has to look at the
  // root to learn what came of it.
  cXmlDocument document(file);
  EXPECT_EQ(Name(document.GetRoot()), "table");
  EXPECT_EQ(Attribute(document.GetRoot()->FindChild(cNameId("row")), "id"), "1");
  cFileStream missing(folder.File("none.xml"), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  // A file that could not be opened reads like empty text, so the document ends up with the same
  // unnamed root as for an empty file.
  cXmlDocument empty(missing);
  EXPECT_EQ(empty.GetRoot()->GetName().Value(), -1);
}

// With 200,000 levels, one call per level could use up the stack. The document is also destroyed
// at the end of the test, so taking the tree down must cope with the same depth as building it.
TEST(XmlReader, DeepNestingNeitherRecursesNorCrashes) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "<a>";
  for (int i = 0; i < 200000; ++i) text += "</a>";
  cXmlDocument document("x");
  EXPECT_TRUE(ParseText(document, text));
}

// --- Tree ------------------------------------------------------------------------------

// What a person writes, and what a cut or damaged file gives: the tree, or no tree and
// the message with the line and what was found (the root then stays empty under its
// old name).
TEST(XmlReader, DocumentsAsPeopleWriteThemAndAsTheyAreCut) {
  std::string zeros;
  // The four characters of the escaped form, not a zero byte. The message quotes at most 40
  // characters of what was found, so 4096 zero bytes show up as 40 escapes.
  for (int i = 0; i < 40; ++i) zeros += "\\x00";
  // So many attributes that they are looked up by a table, and one of them again.
  std::string many = "<a";
  // The attributes run from a0 to a39 with empty values; a3 is then added again behind them, and
  // the message has to name exactly that one.
  for (int i = 0; i < 40; ++i) many += " a" + std::to_string(i) + "=\"\"";
  many += " a3=\"\"/>";
  const struct {
    // A std::string and not a character pointer, because some inputs contain zero bytes and are
    // built with an explicit length.
    std::string input;
    const char* outline;  // the tree's Outline joined by line feeds, or null
    std::string logged;   // or the message
  } cases[] = {
      // Comments end at their first "-->", whatever the layout.
      {"<!--x--><a/>", "0 <a> []", ""},
      {"<!-- my settings\n-->\n<config><sound.volume value=\"0.25\"/></config>\n",
       "0 <config> []\n1 <sound.volume> [] value=[0.25]", ""},
      {"<a><!--note\n- -\n\"quoted\" <b/> --><b/><!----></a>", "0 <a> []\n1 <b> []", ""},
      // Tab, line feed and carriage return separate as a space does.
      {"<a\tx=\"1\"\n\ty\r\n=\r\n\"2\"><b\t/><c\n/></a\t>", "0 <a> [] x=[1] y=[2]\n1 <b> []\n1 <c> []", ""},
      // Single quotes.
      {"<a id='a.b' n=\"2\" q='say \"hi\"' r=\"it's\"/>", "0 <a> [] id=[a.b] n=[2] q=[say \"hi\"] r=[it's]", ""},
      // A last tag without a line end after it.
      {"<a><b/></a>", "0 <a> []\n1 <b> []", ""},
      {"<a k=\"1\"/>", "0 <a> [] k=[1]", ""},
      {"<a>t</a>", "0 <a> [t]", ""},
      {"<?xml version=\"1.0\"?>\n<!-- only a note -->\n", "0 <> []", ""},
      // Line ends of another system read as line feeds; in a value, as in any XML reader,
      // a line end or tab written as it is reads as a space. References stay. After the
      // root, comments and processing instructions; a whole declaration before it.
      {"<?xml version='1.0' encoding=\"UTF-8\" standalone='yes' ?>\r\n<a v=\"1\r\n2\t3\n4\r5&#13;\">one\r\ntwo\rthree<![CDATA[\r\n]]>&#13;</a>\r\n<!-- end -->\r<?pi x?>\r\n",
       "0 <a> [one\ntwo\nthree\n\r] v=[1 2 3 4 5\r]", ""},
      // Blanks after a child are dropped, in a CDATA section as outside one.
      {"<a><b/><![CDATA[ \n ]]></a>", "0 <a> []\n1 <b> []", ""},
      // Each way of being cut.
      {"<config>\n<!-- my settings\n<a/>", nullptr, "XML line 2: the text ends inside the comment that starts here\n"},
      {"<a><![CDATA[ x ]]", nullptr, "XML line 1: the text ends inside the CDATA section that starts here\n"},
      {"<a>\n<b k=\"1\"><c", nullptr, "XML line 2: the text ends inside the tag <c> that starts here\n"},
      {"<a>\n<b k=\"1\"", nullptr, "XML line 2: the text ends inside the tag <b> that starts here\n"},
      {"<a>\n<b k", nullptr, "XML line 2: the text ends inside the tag <b> that starts here\n"},
      {"<a>\n<b k =", nullptr, "XML line 2: the text ends inside the tag <b> that starts here\n"},
      {"<a k=\"1/>\n", nullptr,
       "XML line 1: the text ends inside the value of the attribute k of <a> that starts here\n"},
      {"<a k='1\"/>", nullptr,
       "XML line 1: the text ends inside the value of the attribute k of <a> that starts here\n"},
      {"<a>\n  <b>\n  </b>\n", nullptr, "XML line 1: the text ends with the element <a> that starts here still open\n"},
      {"<a><b>text", nullptr, "XML line 1: the text ends with the element <b> that starts here still open\n"},
      {"<a></a", nullptr, "XML line 1: the text ends inside the closing tag </a>\n"},
      {"<?xml version=\"1.0\"", nullptr,
       "XML line 1: the text ends inside the processing instruction that starts here\n"},
      {"<!DOCTYPE a", nullptr, "XML line 1: the text ends inside the DOCTYPE that starts here\n"},
      // Zero bytes, as a file that was allocated and never written holds.
      {std::string(4096, '\0'), nullptr, "XML line 1: a tag is expected but found \"" + zeros + "\"\n"},
      // A damaged end is refused, never skipped over with what follows it.
      {"<a>\n<c></c\n<b k=\"v\"/></a>", nullptr,
       "XML line 3: '>' is expected to end the closing tag </c> but found \"<b\"\n"},
      {"<a></a junk=\"1\">", nullptr,
       "XML line 1: '>' is expected to end the closing tag </a> but found \"junk=\"1\"\"\n"},
      {"<a>\n<!-- one --\n<b/>\n<!-- two --></a>", nullptr,
       "XML line 2: \"--\" stands inside the comment that starts on line 2: found \"--\"\n"},
      {"<a><!-- x ---></a>", nullptr,
       "XML line 1: \"--\" stands inside the comment that starts on line 1: found \"---\"\n"},
      {"<a><!--note\n--\n\"quoted\" <b/> --><b/><!----></a>", nullptr,
       "XML line 2: \"--\" stands inside the comment that starts on line 1: found \"--\"\n"},
      {"<a k=\"1\"><c/></a>\n<b j=\"2\"><d/></b>\n", nullptr,
       "XML line 2: a second root element <b> follows the root <a>; a document has one\n"},
      {"<a/>\n<!DOCTYPE a>", nullptr,
       "XML line 2: a DOCTYPE after the start of the root element is not read\n"},
      {"<a><b/><![CDATA[tail]]></a>", nullptr,
       "XML line 1: a CDATA section after a child element of <a> is not read: found \"tail]]\"\n"},
      {"<a>\n<b k=\"1/>\n<b k=\"2\"/></a>", nullptr,
       "XML line 3: '<' stands in the value of the attribute k of <b> that starts on line 2\n"},
      {"<a k=\"x<y\"/>", nullptr, "XML line 1: '<' stands in the value of the attribute k of <a> that starts on line 1\n"},
      // What XML cannot hold: characters, names, an attribute twice.
      {"<lang value=\"en&#27;x\"/>", nullptr,
       "XML line 1: the reference &#27; names a character XML has no place for\n"},
      {"<a>&#0;</a>", nullptr,
       "XML line 1: the reference &#0; names a character XML has no place for\n"},
      {"<a>&#xD800;</a>", nullptr,
       "XML line 1: the reference &#xD800; names a character XML has no place for\n"},
      {"<a>\n\x01</a>", nullptr,
       "XML line 2: the character U+0001, which XML has no place for, is found: \"\\x01\"\n"},
      {"<a>x\xFFy</a>", nullptr,
       "XML line 1: bytes that are no UTF-8 are found: \"\\xFFy\"\n"},
      {"<a v=\"\xEF\xBF\xBE\"/>", nullptr,
       "XML line 1: the character U+FFFE, which XML has no place for, is found: \"\\xEF\\xBF\\xBE\"/\"\n"},
      {"<!-- \xC3 --><a/>", nullptr,
       "XML line 1: bytes that are no UTF-8 are found: \"\\xC3\"\n"},
      {"<1abc/>", nullptr,
       "XML line 1: the element name \"1abc\" is not an XML name\n"},
      {"<a -x=\"1\"/>", nullptr,
       "XML line 1: the attribute name \"-x\" in <a> is not an XML name\n"},
      {"<.x/>", nullptr,
       "XML line 1: the element name \".x\" is not an XML name\n"},
      {"<a x;y=\"1\"/>", nullptr,
       "XML line 1: the attribute name \"x;y\" in <a> is not an XML name\n"},
      {many, nullptr, "XML line 1: the attribute a3 stands twice in <a>\n"},
      {"<a k=\"1\" j=\"2\" k=\"3\"/>", nullptr,
       "XML line 1: the attribute k stands twice in <a>\n"},
      // A damaged declaration, or one that is not the first thing.
      {"<?xml version=\"1.0\" encoding=utf-8\"?>\n<a/>", nullptr,
       "XML line 1: the XML declaration is damaged: found \"<?xml version=\"1.0\" encoding=utf-8\"?>\"\n"},
      {"<?xml Version=\"1.0\"?><a/>", nullptr,
       "XML line 1: the XML declaration is damaged: found \"<?xml Version=\"1.0\"?>\"\n"},
      {"\n<?xml version=\"1.0\"?><a/>", nullptr,
       "XML line 2: an XML declaration stands only at the very start of the text\n"},
      // What cannot be shown is shown escaped.
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), nullptr,
       "XML line 1: the text is UTF-16, which is not read: found \"\\xFF\\xFE\"\n"},
      {std::string("</\0a>", 6), nullptr,
       "XML line 1: the closing tag </\\x00a> is found outside of any element\n"},
      {std::string("<a \0k=\"1\"/>", 12), nullptr,
       "XML line 1: the attribute name \"\\x00k\" in <a> is not an XML name\n"},
      // What the format does not read, and what is no XML.
      {"<a><b/>tail</a>\n", nullptr, "XML line 1: text after a child element of <a> is not read: found \"tail\"\n"},
      {"<!DOCTYPE a [\n<!ENTITY e \"x\">\n]>\n<a/>", nullptr,
       "XML line 1: a DOCTYPE with an internal subset is not read\n"},
      {"<a></b>\n", nullptr, "XML line 1: the element <a> is closed by \"b\"\n"},
      {"<a x 1/>\n", nullptr, "XML line 1: '=' is expected after the attribute x of <a> but found \"1/\"\n"},
      {"<a x=1/>\n", nullptr,
       "XML line 1: a quoted value is expected for the attribute x of <a> but found \"1/\"\n"},
      {"<a / >\n", nullptr, "XML line 1: '/' is not followed by '>' in <a>: found \" \"\n"},
      {"</a>\n", nullptr, "XML line 1: the closing tag </a> is found outside of any element\n"},
      {"<![CDATA[ x]]>\n", nullptr, "XML line 1: a CDATA section is found outside of any element\n"},
      {"<!ENTITY e \"x\">\n", nullptr, "XML line 1: the markup \"<!ENTITY\" is not read\n"},
      {"settings\n", nullptr, "XML line 1: a tag is expected but found \"settings\"\n"},
  };
  for (const auto& c : cases) {
    const std::string& input = c.input;
    // A fresh capture per row, so the log compared below holds the messages of this one parse.
    LogCapture log;
    cXmlDocument document("keep");
    // This child gives the document something to lose: a parse, whether it succeeds or fails, must
    // not leave the old content in the tree.
    document.GetRoot()->AddChild(cNameId("old"));
    const bool read = ParseText(document, input);
    if (c.outline) {
      ASSERT_TRUE(read) << input << "\n" << log.Text();
      std::string outline;
      // The line feed goes between lines and not before the first, which is recognised by the
      // outline still being empty.
      for (const std::string& line : Outline(document.GetRoot())) outline += (outline.empty() ? "" : "\n") + line;
      EXPECT_EQ(outline, c.outline) << input;
      EXPECT_EQ(log.Text(), "") << input;
      continue;
    }
    EXPECT_FALSE(read) << input;
    EXPECT_EQ(log.Text(), c.logged) << input;
    EXPECT_EQ(Name(document.GetRoot()), "keep");
    // After a refusal the child "old" is gone and nothing read before the error is kept, so a
    // caller does not see half a document. The name "keep" on the root is what remains.
    EXPECT_EQ(document.GetRoot()->GetFirstChild(), nullptr);
  }
}

// What XML reads the same in any reader: references by value whatever their digits, a
// DOCTYPE's literals skipped by their quotes, and the single-byte encodings editors write
// converted to UTF-8 (where a declared UTF-8 text stays as it is). The dialect's own forms
// stay: "[[ ]]" raw sections and "&#xD" as a line feed in values, unknown entities as
// written.
TEST(XmlReader, WellFormedDocumentsReadAsXmlReadsThem) {
  // Leading zeros do not count: "&#x000000041;" is 41 hex, the letter A. Under ISO-8859-1 the byte
  // E9 becomes C3 A9, while the bytes C3 A9 are two characters there and become four bytes. Under
  // Windows-1252 the byte 80 is the euro sign, E2 82 AC, whereas ISO-8859-1 turns 85 into the
  // control character C2 85.
  const struct {
    std::string input;
    const char* outline;
  } cases[] = {
      {"<a>&#x000000041;&#0000066;&#x0000000000000000000000000000000000000043;</a>", "0 <a> [ABC]"},
      {"<a v=\"&#00000000000000000000097;&#x00000000062;\"/>", "0 <a> [] v=[ab]"},
      {"<!DOCTYPE a SYSTEM \"a>b[1].dtd\">\n<a/>", "0 <a> []"},
      {"<!DOCTYPE a PUBLIC '-//x//a(b)+,.:=?;!*#@$_%//EN' \"http://x/[y]>.dtd\" >\n<a/>", "0 <a> []"},
      {"<!DOCTYPE a PUBLIC \"-//x//it's\r\nmine//EN\" 'a\"b.dtd'><a/>", "0 <a> []"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a v=\"caf\xE9\">caf\xC3\xA9</a>",
       "0 <a> [caf\xC3\x83\xC2\xA9] v=[caf\xC3\xA9]"},
      {"<?xml version='1.0' encoding='latin1'?><a>\xFF\x85</a>", "0 <a> [\xC3\xBF\xC2\x85]"},
      {"<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a>\x80 \x93x\x94 \x9F \xE9</a>",
       "0 <a> [\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC5\xB8 \xC3\xA9]"},
      {"<?xml version=\"1.0\" encoding=\"us-ascii\"?><a>plain</a>", "0 <a> [plain]"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>caf\xC3\xA9</a>", "0 <a> [caf\xC3\xA9]"},
      {"<?xml-stylesheet href=\"s.css\"?><a><?xml-x?></a>", "0 <a> []"},
      {"<a>x]]y&gt;z]></a>", "0 <a> [x]]y>z]>]"},
      {"<a v=\"[[say \"hi\"]]\" w=\"one&#xD;two\" x=\"&nbsp;\">&nbsp;&</a>",
       "0 <a> [&nbsp;&] v=[say \"hi\"] w=[one\ntwo] x=[&nbsp;]"},
  };
  for (const auto& c : cases) {
    // The capture serves the failure text here: if a document is refused, the reader's message
    // tells why.
    LogCapture log;
    cXmlDocument document("x");
    ASSERT_TRUE(ParseText(document, c.input)) << c.input << "\n" << log.Text();
    std::string outline;
    for (const std::string& line : Outline(document.GetRoot())) outline += (outline.empty() ? "" : "\n") + line;
    EXPECT_EQ(outline, c.outline) << c.input;
  }
}

// What XML refuses, each refused with its line like the other forms.
TEST(XmlReader, MalformedDocumentsAreRefusedWithTheirLine) {
  const struct {
    std::string input;
    const char* logged;
  } cases[] = {
      {"<a>\n< b/></a>", "XML line 2: an element name is expected after '<' but found \" b/\"\n"},
      {"<a>\n<b></ b></a>", "XML line 2: an element name is expected after '</' but found \" b\"\n"},
      {"<a>\n<b c=\"1\"d=\"2\"/></a>",
       "XML line 2: a blank is expected between the attributes of <b> but found \"d=\"2\"/\"\n"},
      {"<?xmlversion=\"1.0\"?><a/>",
       "XML line 1: the target of a processing instruction is no XML name: found \"xmlversion=\"1.0\"?\"\n"},
      {"<?XML version=\"1.0\"?>\n<a/>", "XML line 1: the target XML of a processing instruction is reserved\n"},
      {"<a>\n<?Xml x?></a>", "XML line 2: the target Xml of a processing instruction is reserved\n"},
      {"<a>\n<? x?></a>", "XML line 2: a processing instruction has no target: found \"<?\"\n"},
      {"<a><?pi?x?></a>",
       "XML line 1: a blank is expected after the target pi of a processing instruction but found \"?x?\"\n"},
      {"<!DOCTYPE>\n<a/>", "XML line 1: the DOCTYPE names no element\n"},
      {"<!DOCTYPE a SYSTEM>\n<a/>", "XML line 1: the DOCTYPE is damaged: found \">\"\n"},
      {"<!DOCTYPE a\n\"x.dtd\"><a/>", "XML line 2: the DOCTYPE is damaged: found \"\"x.dtd\"\"\n"},
      {"<!DOCTYPE a SYSTEM \"x>\n<a/>", "XML line 1: the text ends inside the DOCTYPE that starts here\n"},
      // A public identifier holds letters, digits, blanks but the tab, and a few marks.
      {"<!DOCTYPE a PUBLIC \"a{b}\" \"a.dtd\">\n<a/>",
       "XML line 1: the public identifier of the DOCTYPE holds '{', which it has no place for\n"},
      {"<!DOCTYPE a\nPUBLIC '-//x//say \"hi\"//EN' 'a.dtd'><a/>",
       "XML line 2: the public identifier of the DOCTYPE holds '\"', which it has no place for\n"},
      {"<!DOCTYPE a PUBLIC \"-//x//\na>b//EN\" \"a.dtd\"><a/>",
       "XML line 2: the public identifier of the DOCTYPE holds '>', which it has no place for\n"},
      {"<!DOCTYPE a PUBLIC \"a\tb\" \"a.dtd\"><a/>",
       "XML line 1: the public identifier of the DOCTYPE holds '\\x09', which it has no place for\n"},
      {"<!DOCTYPE a PUBLIC \"caf\xC3\xA9\" \"a.dtd\"><a/>",
       "XML line 1: the public identifier of the DOCTYPE holds '\xC3\xA9', which it has no place for\n"},
      {Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a/>", false),
       "XML line 1: the text is UTF-16 without a byte order mark, which is not read\n"},
      {Utf16("\n<a/>", true), "XML line 1: the text is UTF-16 without a byte order mark, which is not read\n"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a/>",
       "XML line 1: the encoding UTF-16 is not read (UTF-8, ISO-8859-1, windows-1252 and US-ASCII are)\n"},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>",
       "XML line 1: the encoding Shift_JIS is not read (UTF-8, ISO-8859-1, windows-1252 and US-ASCII are)\n"},
      {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<a>caf\xC3\xA9</a>",
       "XML line 2: the byte \\xC3 has no character in US-ASCII, the encoding the declaration names\n"},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>\n\x81</a>",
       "XML line 3: the byte \\x81 has no character in windows-1252, the encoding the declaration names\n"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
       "XML line 1: the text starts with the mark of UTF-8 but its declaration names the encoding ISO-8859-1\n"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a/>",
       "XML line 1: the text starts with the mark of UTF-8 but its declaration names the encoding US-ASCII\n"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9</b>", "XML line 2: the element <a> is closed by \"b\"\n"},
      {"<a>\nx ]]> y</a>", "XML line 2: \"]]>\" stands in the text of <a>, where XML has no place for it\n"},
      {"<a>&#x110000;</a>", "XML line 1: the reference &#x110000; names a character XML has no place for\n"},
      {"<a>&#99999999999999999999999;</a>",
       "XML line 1: the reference &#99999999999999999999999; names a character XML has no place for\n"},
      {"<a>&#x;</a>", "XML line 1: a character reference is damaged: found \"&#x;\"\n"},
      {"<a v=\"&#12a;\"/>", "XML line 1: a character reference is damaged: found \"&#12a\"\n"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    cXmlDocument document("keep");
    EXPECT_FALSE(ParseText(document, c.input)) << c.input;
    EXPECT_EQ(log.Text(), c.logged) << c.input;
    // The root keeps its old name, also where the error comes after the reader has already seen a
    // good root tag.
    EXPECT_EQ(Name(document.GetRoot()), "keep");
  }
}

// The message names the file or resource it was read from; a long find is cut.
TEST(XmlReader, TheMessageNamesTheSourceAndCutsWhatItFound) {
  LogCapture log;
  cXmlDocument document("x");
  cMemoryStream stream;
  const std::string text = "<config>\n\t<a/>\n\t" + std::string(10000, 'q') + "\n</config>";
  stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  // ParseText passes no source name, so the stream is filled and rewound by hand here.
  stream.Seek(0, cStream::kBegin);
  EXPECT_FALSE(document.Parse(stream, "settings/config.xml"));
  EXPECT_EQ(log.Text(), "XML 'settings/config.xml' line 3: text after a child element of <config> is not read: found \"" +
                            std::string(40, 'q') + "\"\n");
}

// The nodes are followed by pointer through the moves, which also shows that adopting and
// unlinking move a node and do not copy it.
TEST(XmlNode, UnlinkAdoptAndSwapKeepLinksConsistent) {
  cXmlNode a(cNameId("a")), b(cNameId("b"));
  cXmlNode* first = a.AddChild(cNameId("1"));
  cXmlNode* second = a.AddChild(cNameId("2"));
  cXmlNode* third = a.AddChild(cNameId("3"));
  // Adopting takes the node out of its old parent first, so the neighbours 1 and 3 have to be
  // joined to each other in both directions.
  b.Adopt(second);
  EXPECT_EQ(second->GetParent(), &b);
  EXPECT_EQ(first->GetNext(), third);
  EXPECT_EQ(third->GetPrevious(), first);
  EXPECT_FALSE(b.Unlink(cXmlNode::kChildren, first));  // not b's child
  // Unlink takes the node out without deleting it. Until the Adopt below, first belongs to no list
  // and stays usable.
  EXPECT_TRUE(a.Unlink(cXmlNode::kChildren, first));
  EXPECT_EQ(a.GetFirstChild(), third);
  EXPECT_EQ(third->GetPrevious(), nullptr);
  a.Adopt(first);  // without a parent: just appended
  EXPECT_EQ(ChildNames(&a), (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(first->GetPrevious(), third);
  a.AddAttribute(cNameId("k"))->SetText("v");
  // Before the swap, a holds the children 3 and 1 and the attribute k, and b holds the child 2.
  // The names change places along with both lists, while the two node objects stay where they are,
  // so the moved children and attributes need their parent pointers set anew.
  a.Swap(b);
  EXPECT_EQ(Name(&a), "b");
  EXPECT_EQ(ChildNames(&a), std::vector<std::string>{"2"});
  EXPECT_EQ(a.GetFirstChild()->GetParent(), &a);
  EXPECT_EQ(Attribute(&b, "k"), "v");
  EXPECT_EQ(b.GetFirstAttribute()->GetParent(), &b);
  EXPECT_EQ(Attribute(&a, "k"), "<missing>");
}

namespace {

// The list's names front to back, after checking that every link agrees: each node's
// previous is the node before it and its parent is the owner.
std::vector<std::string> CheckedList(const cXmlNode& owner, cXmlNode::List list) {
  std::vector<std::string> names;
  // Starts as null, so the first node is required to have no predecessor.
  const cXmlNode* before = nullptr;
  for (const cXmlNode* node = list == cXmlNode::kChildren ? owner.GetFirstChild() : owner.GetFirstAttribute(); node;
       node = node->GetNext()) {
    EXPECT_EQ(node->GetPrevious(), before) << Name(node);
    EXPECT_EQ(node->GetParent(), &owner) << Name(node);
    names.push_back(Name(node));
    before = node;
  }
  return names;
}

using Names = std::vector<std::string>;

// The act has to be a lambda without captures, as it is kept in a plain function pointer. The four
// lists are the expected names front to back, including the nodes appended after the act.
struct cTreeCase {
  // Used as part of the test's name, so it has to be unique among the rows and made of letters,
  // digits and underscores.
  const char* name;
  // Starts from a with children 1 2 3 and attributes k l, b with child 4.
  void (*act)(cXmlNode& a, cXmlNode& b);
  // After the act, a gets child z and attribute w, b gets child y.
  Names aChildren, aAttributes, bChildren, bAttributes;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside cTreeCase.
// Without it, a failure would print the raw bytes of the struct.
void PrintTo(const cTreeCase& c, std::ostream* out) { *out << c.name; }

cXmlNode* Child(cXmlNode& owner, const char* name) { return owner.FindChild(cNameId(name)); }

// Takes the named node out of the owner's list and deletes it.
void Remove(cXmlNode& owner, cXmlNode::List list, const char* name) {
  cXmlNode* node = list == cXmlNode::kChildren ? Child(owner, name) : owner.FindAttribute(cNameId(name));
  // Unlinking has to come before the delete, or the owner's list would keep a pointer to a freed
  // node. Unlink leaves the node to the caller, who therefore deletes it.
  EXPECT_TRUE(owner.Unlink(list, node)) << name;
  delete node;
}

class XmlTreeEdits : public ::testing::TestWithParam<cTreeCase> {};

}  // namespace

// Every edit leaves both ends of each list right, so the next append lands at the end.
TEST_P(XmlTreeEdits, TheNextAppendLandsAtTheEnd) {
  const cTreeCase& c = GetParam();
  cXmlNode a(cNameId("a")), b(cNameId("b"));
  for (const char* name : {"1", "2", "3"}) a.AddChild(cNameId(name));
  for (const char* name : {"k", "l"}) a.AddAttribute(cNameId(name));
  b.AddChild(cNameId("4"));
  c.act(a, b);
  // The appends reveal a wrong end of a list. If the list still took the removed node 3 for its
  // last, z would be hung behind that node and not be found when walking from the front.
  a.AddChild(cNameId("z"));
  a.AddAttribute(cNameId("w"));
  b.AddChild(cNameId("y"));
  EXPECT_EQ(CheckedList(a, cXmlNode::kChildren), c.aChildren);
  EXPECT_EQ(CheckedList(a, cXmlNode::kAttributes), c.aAttributes);
  EXPECT_EQ(CheckedList(b, cXmlNode::kChildren), c.bChildren);
  EXPECT_EQ(CheckedList(b, cXmlNode::kAttributes), c.bAttributes);
}

// Adopting an own child moves it to the end: 1 2 3 becomes 2 3 1, and z follows. After the swap a
// holds 4 and then z, while its attribute list starts empty and receives w alone. The lambda at
// the end turns the row's name into the name of the test.
INSTANTIATE_TEST_SUITE_P(
    Edits, XmlTreeEdits,
    ::testing::Values(
        cTreeCase{"nothing", [](cXmlNode&, cXmlNode&) {}, {"1", "2", "3", "z"}, {"k", "l", "w"}, {"4", "y"}, {}},
        cTreeCase{"unlink_last", [](cXmlNode& a, cXmlNode&) { Remove(a, cXmlNode::kChildren, "3"); },
                  {"1", "2", "z"}, {"k", "l", "w"}, {"4", "y"}, {}},
        cTreeCase{"unlink_first", [](cXmlNode& a, cXmlNode&) { Remove(a, cXmlNode::kChildren, "1"); },
                  {"2", "3", "z"}, {"k", "l", "w"}, {"4", "y"}, {}},
        cTreeCase{"unlink_every_child",
                  [](cXmlNode& a, cXmlNode&) {
                    // The order takes a middle node first, then the last one, then the one that is
                    // left, so that both ends of the list are emptied by the final step.
                    for (const char* name : {"2", "3", "1"}) Remove(a, cXmlNode::kChildren, name);
                  },
                  {"z"}, {"k", "l", "w"}, {"4", "y"}, {}},
        cTreeCase{"unlink_last_attribute", [](cXmlNode& a, cXmlNode&) { Remove(a, cXmlNode::kAttributes, "l"); },
                  {"1", "2", "3", "z"}, {"k", "w"}, {"4", "y"}, {}},
        // Refused: neither the node nor either list changes.
        cTreeCase{"unlink_from_the_wrong_list_or_owner",
                  [](cXmlNode& a, cXmlNode& b) {
                    // Node 3 is a child of a. The first call names the right owner but the wrong
                    // list, the second the right list but the wrong owner.
                    EXPECT_FALSE(a.Unlink(cXmlNode::kAttributes, Child(a, "3")));
                    EXPECT_FALSE(b.Unlink(cXmlNode::kChildren, Child(a, "3")));
                  },
                  {"1", "2", "3", "z"}, {"k", "l", "w"}, {"4", "y"}, {}},
        cTreeCase{"adopt_the_last_child_of_another",
                  [](cXmlNode& a, cXmlNode& b) { b.Adopt(Child(a, "3")); }, {"1", "2", "z"}, {"k", "l", "w"},
                  {"4", "3", "y"}, {}},
        cTreeCase{"adopt_the_only_child_of_another", [](cXmlNode& a, cXmlNode& b) { a.Adopt(Child(b, "4")); },
                  {"1", "2", "3", "4", "z"}, {"k", "l", "w"}, {"y"}, {}},
        cTreeCase{"adopt_an_own_child_again", [](cXmlNode& a, cXmlNode&) { a.Adopt(Child(a, "1")); },
                  {"2", "3", "1", "z"}, {"k", "l", "w"}, {"4", "y"}, {}},
        cTreeCase{"swap", [](cXmlNode& a, cXmlNode& b) { a.Swap(b); }, {"4", "z"}, {"w"}, {"1", "2", "3", "y"}, {"k", "l"}},
        cTreeCase{"clear", [](cXmlNode& a, cXmlNode&) { a.Clear(); }, {"z"}, {"w"}, {"4", "y"}, {}}),
    [](const ::testing::TestParamInfo<cTreeCase>& info) { return std::string(info.param.name); });

// Many siblings read back in document order, with their links intact.
TEST(XmlReader, ManySiblingsKeepTheirOrder) {
  constexpr int kSiblings = 2000;
  std::string text = "<config>";
  // The elements share the name s, so the value with the running number is what makes their order
  // visible.
  for (int i = 0; i < kSiblings; ++i) text += "<s v=\"" + std::to_string(i) + "\"/>";
  text += "</config>";
  cXmlDocument document("default");
  ASSERT_TRUE(ParseText(document, text));
  // The count is needed beside the loop below, which would also pass if the list ended early.
  EXPECT_EQ(CheckedList(*document.GetRoot(), cXmlNode::kChildren).size(), static_cast<size_t>(kSiblings));
  int expected = 0;
  for (const cXmlNode* node = document.GetRoot()->GetFirstChild(); node; node = node->GetNext(), ++expected)
    ASSERT_EQ(Attribute(node, "v"), std::to_string(expected));
}
