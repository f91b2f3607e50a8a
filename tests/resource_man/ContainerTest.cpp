/*
 * Opens resource containers from folders and from "rpfe" archives and checks which resources come
 * out, what packing writes, and what damaged input leaves behind. A test writes files, opens them
 * through Manager(), turns the resources into plain names, types and bytes, and compares these or
 * the log text with what it expects. Archives come from Pack on an open folder, or are put
 * together field by field so that a single field can be wrong. The log is shared by the cases of a
 * test, so a loop that looks for the same message twice clears it in between.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "ResourceTestSupport.h"
#include "support/FileFaults.h"
#include "resource_man/source/cArchiveStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cResourceRegistry.h"
#include "resource_man/source/cXmlResource.h"

namespace {

// A stand-in for a type owned by another module (sounds), registered the same way.
class cProbeSound : public cResource {
 public:
  using cResource::cResource;
  // Loading does nothing, because the tests look only at the name, type and bytes of a sound.
  bool Load() override { return true; }
  bool Unload() override { return true; }
  // Must be the id that SetUp registers for "wav": List reports this value, and an archived sound
  // finds its creator again by the type name stored in the string table.
  cNameId GetTypeId() const override { return cNameId("sound"); }
};

// Holds copies only, so a list taken from a container can still be compared after that container
// is closed, as the test that packs and reopens a folder does.
struct Listed {
  std::string name;
  std::string type;
  std::string bytes;
  bool operator==(const Listed& o) const { return name == o.name && type == o.type && bytes == o.bytes; }
};

// Keeps the container's order, which several tests compare; those that do not depend on it sort
// the result first.
std::vector<Listed> List(const std::vector<cResource*>& resources) {
  std::vector<Listed> out;
  for (cResource* r : resources) {
    cMemoryStream bytes;
    // A resource made by a .resource descriptor has no data source in a folder container; it is
    // listed with empty bytes instead of being read through null.
    if (r->GetDataSource()) r->GetDataSource()->ReadAll(bytes);
    out.push_back({r->GetName().GetString(), r->GetTypeId().GetString(),
                   std::string(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.Size())});
  }
  return out;
}

}  // namespace

class ContainerTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // Type and extension must be known before a container is opened: the scan picks the type by
    // the file's extension, and a file with an unregistered one is left out, as notes.txt is in
    // the folder scan test.
    Manager()->RegisterType(cNameId("sound"), &CreateResource<cProbeSound>);
    Manager()->RegisterExtension("wav", cNameId("sound"));
  }
  // Writes the bytes as an archive file and opens it.
  const std::vector<cResource*>& OpenArchiveBytes(const std::string& name, const std::string& bytes) {
    Write(name, bytes);
    // The answer is not checked here, since tests also pass damaged bytes; they judge by the
    // returned list and the log. A loop gives each call its own name, because earlier containers
    // may still be open.
    Manager()->OpenContainer(Path(name));
    return ResourcesOf(Path(name));
  }
};

// Names lose their extension and become lower case, and the extension matches in either case, so
// Found_Item.WAV becomes the sound "found_item". A folder called .svn is skipped at any depth, but
// only on the full name: .svnkeep is scanned.
TEST_F(ContainerTest, FolderScanNamesTypesAndSkips) {
  Write("game_pack/sub/Found_Item.WAV", "RIFF");
  Write("game_pack/.svn/hidden.xml", "<x/>");
  Write("game_pack/deep/.svn/hidden2.xml", "<x/>");
  Write("game_pack/.svnkeep/kept.xml", "<x/>");
  Write("game_pack/notes.txt", "text");
  Write("game_pack/Menu.XML", "<menu/>");
  ASSERT_TRUE(Manager()->OpenContainer(Path("game_pack")));

  std::vector<std::pair<std::string, std::string>> got;
  for (const Listed& r : List(ResourcesOf(Path("game_pack")))) got.push_back({r.name, r.type});
  // Sub-folders first, then the folder's own files.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                     {"kept", "xml"}, {"found_item", "sound"}, {"menu", "xml"}}));
  // The message is compared literally, with its source path and the number in brackets, so a
  // change to that prefix has to be made here as well.
  EXPECT_NE(LogText().find("..\\..\\resource_man\\source\\cResourcesContainer.cpp(128):Error!"
                           "File notes.txt have unrecognized resource type. Remove it from resources.\n"),
            std::string::npos)
      << LogText();
  // The file of the upper-case name is found and read.
  EXPECT_EQ(List(ResourcesOf(Path("game_pack")))[1].bytes, "RIFF");
}

// Four descriptors give one resource. The root element's name does not matter (a), a type without
// a creator is logged (b), a file without a resource element adds nothing (c), and missing
// attributes give an empty name and the type "default" (d).
TEST_F(ContainerTest, DescriptorsNameTheirResourceOrLogWhyNot) {
  Write("pack/a.resource", "<anything><resource name=\"Greeting\" type=\"xml\"/></anything>");
  Write("pack/b.resource", "<root><resource name=\"thing\" type=\"unknown_type\"/></root>");
  Write("pack/c.resource", "<root><other/></root>");
  Write("pack/d.resource", "<root><resource/></root>");
  Manager()->OpenContainer(Path("pack"));
  auto listed = List(ResourcesOf(Path("pack")));
  ASSERT_EQ(listed.size(), 1u);  // "default" has no creator either
  EXPECT_EQ(listed[0].name, "greeting");
  EXPECT_EQ(listed[0].type, "xml");
  // The descriptor only names the resource; its own text does not become the resource's bytes.
  EXPECT_EQ(ResourcesOf(Path("pack"))[0]->GetDataSource(), nullptr);
  const std::string log = LogText();
  EXPECT_NE(log.find("cResourcesContainer.cpp(112):Error!Resource : thing ['unknown_type'] unable create\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Resource :  ['default'] unable create\n"), std::string::npos) << log;
}

// A descriptor cut short is left out, and the parse message names its file and line;
// an XML resource names itself when it loads.
TEST_F(ContainerTest, ACutDescriptorOrXmlFileIsNamedInTheLog) {
  Write("pack/whole.resource", "<root><resource name=\"whole\" type=\"xml\"/></root>");
  Write("pack/cut.resource", "<root>\n<resource name=\"cut\" type=\"xml\"/>\n<!-- half");
  Write("pack/table.xml", "<table>\n<row id=\"1\"/>");
  Manager()->OpenContainer(Path("pack"));
  const auto listed = List(ResourcesOf(Path("pack")));
  std::vector<std::string> names;
  for (const auto& entry : listed) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"table", "whole"}));
  // table.xml is listed although it is cut, because opening the container does not parse it. Load
  // does, and only then can the second message below appear, so this has to come before the log is
  // read.
  for (cResource* resource : ResourcesOf(Path("pack")))
    if (resource->GetName() == cNameId("table")) resource->Load();
  const std::string log = LogText();
  EXPECT_NE(log.find("cut.resource' line 3: the text ends inside the comment that starts here\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("XML 'resource table' line 1: the text ends with the element <table> that starts here still open\n"),
            std::string::npos)
      << log;
}

TEST_F(ContainerTest, OneXmlResourcePacksToTheGoldenArchive) {
  Write("tiny/a.xml", "<a/>");
  Manager()->OpenContainer(Path("tiny"));
  // Starts as false, so that a true can only come from Pack. The test with the unreadable file
  // starts from true for the same reason.
  bool complete = false;
  const std::string archive = Pack(Path("tiny"), &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(archive, FixtureBytes("one_xml.rpfe"));
  // The 44 bytes are 4 of magic, 4 of string count, 5 for "a" and 7 for "xml" with their lengths,
  // 4 of entry count, 16 for the one entry and 4 of data.
  EXPECT_EQ(archive.size(), 44u);

  const auto& opened = OpenArchiveBytes("tiny.rpfe", FixtureBytes("one_xml.rpfe"));
  EXPECT_EQ(List(opened), (std::vector<Listed>{{"a", "xml", "<a/>"}}));
}

TEST_F(ContainerTest, PackedFolderReopensWithTheSameResources) {
  Write("game_pack/one.wav", "first sound");
  Write("game_pack/two.wav", "second");
  Write("game_pack/menu/main.xml", "<main title=\"x\"/>");
  Write("game_pack/raw.dat", "");
  Write("game_pack/descr.resource", "<r><resource name=\"cfg\" type=\"xml\"/></r>");
  Manager()->OpenContainer(Path("game_pack"));
  const auto folder = List(ResourcesOf(Path("game_pack")));
  // Packing reads the resources of the open container, so it comes before the close. The close in
  // turn comes before the archive is opened, since "packed/game_pack" has the same key as the
  // folder.
  const std::string archive = Pack(Path("game_pack"));
  Manager()->CloseContainer(Path("game_pack"));

  // Names come first, then types, each once: one, sound, two, ...
  cMemoryStream in;
  in.Write(archive.data(), static_cast<std::uint32_t>(archive.size()));
  // Skips the four bytes of "rpfe"; the string table begins right behind them.
  in.Seek(4, cStream::kBegin);
  std::vector<std::string> table;
  ASSERT_TRUE(ReadStringVector(in, table));
  // The order follows the scan: menu/main.xml from the sub-folder, then descr, one, raw and two. A
  // string already in the table is not added again, so "xml" stands once for main and cfg, and
  // "sound" once for one and two.
  EXPECT_EQ(table, (std::vector<std::string>{"main", "xml", "cfg", "one", "sound", "raw", "data_accessor", "two"}));

  Write("packed/game_pack", archive);
  Manager()->OpenContainer(Path("packed/game_pack"));
  auto reopened = List(ResourcesOf(Path("packed/game_pack")));
  ASSERT_EQ(reopened.size(), folder.size());
  for (std::size_t i = 0; i < folder.size(); ++i) {
    EXPECT_EQ(reopened[i].name, folder[i].name);
    EXPECT_EQ(reopened[i].type, folder[i].type);
    // A descriptor resource has no bytes of its own in the folder; archived it is empty.
    EXPECT_EQ(reopened[i].bytes, folder[i].bytes) << folder[i].name;
  }
}

TEST_F(ContainerTest, ArchiveStreamStaysInsideItsEntry) {
  Write("data.bin", "HEADER0123456789TAIL");
  cFileStream file(Path("data.bin"), cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  cCriticalSection lock;
  // The entry covers bytes 6 to 15 of the file, the digits. HEADER and TAIL lie on either side, so
  // a read that leaves the entry would show their letters.
  cArchiveStream entry(&file, &lock, 6, 10);
  // Positions count from the entry's start: 10 - 4 = 6. The read of 8 bytes that follows gets only
  // the 4 that are left, "6789".
  EXPECT_EQ(entry.Seek(-4, cStream::kEnd), 6u);
  char buffer[8] = {};
  EXPECT_EQ(entry.Read(buffer, 8), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_TRUE(entry.IsEof());
  EXPECT_EQ(entry.Read(buffer, 8), 0u);
  // Seeks past either end stop at it: 20 becomes 10, and 30 back from there becomes 0.
  EXPECT_EQ(entry.Seek(20, cStream::kBegin), 10u);
  EXPECT_EQ(entry.Seek(-30, cStream::kCurrent), 0u);
  EXPECT_EQ(entry.Seek(3, 7), 0u);  // unknown origin
  EXPECT_EQ(entry.Write("x", 1), 0u);
  EXPECT_EQ(entry.GetSize(), 10u);
}

// Each pack or resource file the game cannot use is named in the log with the reason,
// and nothing of it is used.
TEST_F(ContainerTest, AMissingOrDamagedPackOrResourceFileIsNamedWithItsReason) {
  // Uses the system's own text for EACCES, so the expected entry does not depend on the platform's
  // wording.
  const std::string denied = std::string(": ") + std::strerror(EACCES);
  const struct {
    const char* what;
    const char* pack;
    std::function<void()> make;
    std::string entry;  // '@' for the pack's or the file's path
  } cases[] = {
      {"missing", "gone", [] {}, "Pack '@' is absent: no folder or archive of that name in '"},
      {"another file", "foreign", [this] { Write("foreign", "RPFE" + U32(0) + U32(0)); },
       "Pack '@' is no pack archive: it does not begin with \"rpfe\"; nothing of it is used."},
      {"cut in its magic", "short", [this] { Write("short", "rp"); },
       "Pack '@' is no pack archive"},
      {"empty file", "empty", [this] { Write("empty", ""); }, "Pack '@' is no pack archive"},
      {"unreadable", "locked", [this] { Write("locked", "rpfe"); },
       "Pack '@' cannot be read" + denied + "."},
      {"empty folder", "hollow", [this] { CreateDirectoryRecursive(Path("hollow/")); },
       "Pack '@' holds no resources."},
      {"descriptor that is no XML", "scenes",
       [this] { Write("scenes/menu.resource", "menu, as a note"); },
       "Resource file @/menu.resource is damaged; skipped."},
      {"unreadable descriptor", "locked_scenes",
       [this] { Write("locked_scenes/locked.resource", "<r><resource name=\"a\" type=\"xml\"/></r>"); },
       "Resource file @/locked.resource cannot be read" + denied + "; skipped."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    {
      // Of all the cases only the two unreadable ones have "locked" in their path, so the fault
      // can stay set for each of them. The files are written before it begins.
      FileFaultScope fault(platform::FileOperation::kOpenRead, "locked", 0, platform::FileError::kNoAccess);
      // Opening succeeds even for a pack that is absent or damaged; the failure shows only in the
      // empty container and the log.
      ASSERT_TRUE(Manager()->OpenContainer(Path(c.pack)));
    }
    EXPECT_TRUE(ResourcesOf(Path(c.pack)).empty());
    std::string expected = c.entry;
    // Each entry needs its '@': without one, find gives npos and replace throws std::out_of_range.
    expected.replace(expected.find('@'), 1, Path(c.pack));
    EXPECT_NE(LogText().find(expected), std::string::npos) << "expected " << expected << " in\n" << LogText();
    // Some cases expect the same start of a message, so an entry left from one case could satisfy
    // the next.
    TruncateLog();
  }
}

// An XML file of a pack that cannot be read as XML is named when it loads, and gives no
// document rather than a part of one.
TEST_F(ContainerTest, AnXmlResourceThatIsNoXmlIsNamedWhenItLoads) {
  const struct {
    const char* name;
    const char* bytes;
    const char* entry;
  } cases[] = {
      {"dialogues", "dialogues, as a note", "XML resource 'dialogues' is damaged; what was read of it is not used."},
      {"guide", "", "XML resource 'guide' cannot be read or is empty; not used."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string("texts_") + c.name + "/" + c.name + ".xml", c.bytes);
    ASSERT_TRUE(Manager()->OpenContainer(Path(std::string("texts_") + c.name)));
    cResourcePtr<cXmlResource> resource;
    resource.SetByName(c.name);
    // The resource is found and can be held although its file is useless; only its document is
    // missing. The log is not cleared between the two cases, as each message carries the
    // resource's own name.
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->GetRoot(), nullptr);
    EXPECT_NE(LogText().find(c.entry), std::string::npos) << LogText();
  }
}

namespace {

// Two xml entries and one of a type nobody registered.
std::string TwoEntryArchive(std::uint32_t secondOffset, std::uint32_t secondSize, std::uint32_t secondName) {
  // String indexes are 0 "a", 1 "xml", 2 "b" and 3 "none", so 4 is the first index outside the
  // table.
  std::string strings = U32(4) + U32(1) + "a" + U32(3) + "xml" + U32(1) + "b" + U32(4) + "none";
  std::string head = "rpfe" + strings + U32(3);
  // The data begins behind three entries of 16 bytes. The head takes 4 + 29 + 4 = 37 bytes, so
  // this is 37 + 48 = 85 and the whole archive is 93 bytes long.
  const std::uint32_t data = static_cast<std::uint32_t>(head.size() + 3 * 16);
  // An entry is offset, size, type index and name index. The third is sound in every field but has
  // the type "none", so it is never listed, not even from the intact archive.
  std::string entries = U32(data) + U32(4) + U32(1) + U32(0) + U32(secondOffset) + U32(secondSize) + U32(1) +
                        U32(secondName) + U32(data) + U32(4) + U32(3) + U32(0);
  return head + entries + "<a/>" + "<b/>";
}

}  // namespace

TEST_F(ContainerTest, EntriesOutsideTheFileOrTableAreSkippedAndTheRestStays) {
  // Recovers the data offset, 85, by taking off the 8 bytes of "<a/>" and "<b/>". The second text
  // then starts at 89 and its 4 bytes end exactly at 93, the file's end; a size of 5 is one too
  // many. In the wrapping case 0xFFFFFFFC + 8 is 4 in 32 bits, which would pass a plain check of
  // the end.
  const std::uint32_t data = static_cast<std::uint32_t>(TwoEntryArchive(0, 0, 0).size()) - 8;
  struct Case {
    const char* what;
    std::uint32_t offset, size, name;
    bool secondKept;
  } cases[] = {
      {"intact", data + 4, 4, 2, true},
      {"name index past the table", data + 4, 4, 4, false},
      {"data past the end", data + 4, 5, 2, false},
      {"offset past the end", 0x7FFFFFF0u, 4, 2, false},
      {"offset and size wrap around", 0xFFFFFFFCu, 8, 2, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& opened = OpenArchiveBytes("archive" + std::to_string(n++), TwoEntryArchive(c.offset, c.size, c.name));
    std::vector<Listed> expected{{"a", "xml", "<a/>"}};
    if (c.secondKept) expected.push_back({"b", "xml", "<b/>"});
    EXPECT_EQ(List(opened), expected);
    // Entries are counted from 0, so entry 1 is the second, the one the cases alter.
    const bool logged = LogText().find("entry 1 lies outside") != std::string::npos;
    EXPECT_EQ(logged, !c.secondKept);
    std::remove(Path("log.txt").c_str());
  }
}

TEST_F(ContainerTest, DamagedHeadersGiveAnEmptyContainerWithAnError) {
  // The cut positions follow from its layout. 15 bytes end inside the length of "xml", and 93 - 8
  // - 20 = 65 bytes keep the first entry and 12 bytes of the second. The entry count 0x20000000
  // times 16 is 0 in 32 bits, so a check in that width would let it through.
  const std::string good = TwoEntryArchive(0, 0, 0);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"string count beyond the file", "rpfe" + U32(0x10000000) + good.substr(8)},
      {"string length beyond the file", "rpfe" + U32(1) + U32(0xFFFFFF00u) + "a"},
      {"entry count beyond the file", "rpfe" + U32(0) + U32(0x20000000)},
      {"cut inside the string table", good.substr(0, 15)},
      {"cut inside the entry table", good.substr(0, good.size() - 8 - 20)},
      {"no entry count", "rpfe" + U32(0)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(OpenArchiveBytes("damaged" + std::to_string(n++), c.bytes).empty());
    EXPECT_NE(LogText().find("damaged header"), std::string::npos);
    // Every case expects the same words, so the log is removed for the next one.
    std::remove(Path("log.txt").c_str());
  }
}

TEST_F(ContainerTest, TruncatedArchiveKeepsTheEntriesThatAreWhole) {
  // Every possible cut of a real archive: never more than the entries that fit.
  Write("pack/a.xml", "<a/>");
  Write("pack/b.xml", "<bb/>");
  Manager()->OpenContainer(Path("pack"));
  const std::string archive = Pack(Path("pack"));
  for (std::size_t cut = 0; cut <= archive.size(); ++cut) {
    SCOPED_TRACE(cut);
    const auto listed = List(OpenArchiveBytes("cut" + std::to_string(cut), archive.substr(0, cut)));
    // The archive is 70 bytes: a header of 61, then "<a/>" and "<bb/>". Cuts of 65 to 69 bytes
    // still hold all of "<a/>"; from 61 to 64 the header is whole but neither text is, and below
    // 61 the header itself is cut.
    std::size_t whole = cut == archive.size() ? 2 : cut >= archive.size() - 5 ? 1 : 0;
    EXPECT_EQ(listed.size(), whole);
    for (const Listed& r : listed) EXPECT_EQ(r.bytes, r.name == "a" ? "<a/>" : "<bb/>");
  }
}

TEST_F(ContainerTest, UnreadableFileIsLoggedAndLeftOutOfThePack) {
  Write("pack/keep.xml", "<keep/>");
  Write("pack/gone.xml", "<gone/>");
  Manager()->OpenContainer(Path("pack"));
  // The file goes after the scan has listed it and before Pack reads it, so the failure happens
  // while packing.
  std::remove(Path("pack/gone.xml").c_str());
  bool complete = true;
  const std::string archive = Pack(Path("pack"), &complete);
  EXPECT_FALSE(complete);
  EXPECT_NE(LogText().find("Resource gone cannot be read; it is left out of the archive.\n"), std::string::npos)
      << LogText();
  const auto& opened = OpenArchiveBytes("packed_pack", archive);
  EXPECT_EQ(List(opened), (std::vector<Listed>{{"keep", "xml", "<keep/>"}}));
}

TEST_F(ContainerTest, ArchiveResourcesLoadThroughTheSharedFile) {
  Write("pack/first.xml", "<first/>");
  Write("pack/second.xml", "<second value=\"2\"/>");
  Manager()->OpenContainer(Path("pack"));
  Write("packed/pack", Pack(Path("pack")));
  Manager()->CloseContainer(Path("pack"));
  Manager()->OpenContainer(Path("packed/pack"));
  // The cast relies on the XML registry returning the resource registered as "second" with the
  // type xml.
  auto* second = static_cast<cXmlResource*>(GetXmlRegistry().Find(cNameId("second")));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetDataSource()->GetLock(), nullptr);
  // Taking the first reference loads the document and dropping the last one unloads it, without a
  // call to Load here. The resource itself stays with its open container, so the pointer is still
  // good after the release.
  second->AddRef();
  ASSERT_NE(second->GetRoot(), nullptr);
  EXPECT_EQ(GetAttributeString(second->GetRoot(), cNameId("value"), ""), "2");
  second->ReleaseRef();
  EXPECT_EQ(second->GetRoot(), nullptr);
}

TEST_F(ContainerTest, HeaderLargerThanTheFirstReadIsReadWhole) {
  // A long name puts the entry table far past the first block of the header; the
  // longest one past every block, so the header is read from the file itself.
  for (std::size_t length : {std::size_t(300000), std::size_t(17) << 20}) {
    SCOPED_TRACE(length);
    const std::string longName(length, 'n');
    std::string head = "rpfe" + U32(2) + U32(static_cast<std::uint32_t>(longName.size())) + longName + U32(3) +
                       "xml" + U32(1);
    // The one entry of 16 bytes is still to follow the head, and the text comes right behind it:
    // for 300000 letters the head is 300023 bytes and the offset 300039.
    const auto offset = static_cast<std::uint32_t>(head.size() + 16);
    const std::string key = "long" + std::to_string(length);
    const auto& opened = OpenArchiveBytes(key, head + U32(offset) + U32(4) + U32(1) + U32(0) + "<a/>");
    EXPECT_EQ(List(opened), (std::vector<Listed>{{longName, "xml", "<a/>"}}));
    // The same header cut short of its entry table is damaged, however far it reaches.
    EXPECT_TRUE(OpenArchiveBytes(key + "_cut", head.substr(0, head.size() - 2)).empty());
    Manager()->CloseAllContainers();
  }
}

TEST_F(ContainerTest, EntriesOfOneArchiveReadAtOnceFromSeveralThreads) {
  // Every entry seeks and reads the one shared file: without the archive's lock the
  // threads would read each other's bytes.
  constexpr int kFiles = 16;
  // Length and letter both differ for each file, from 3000 times 'a' to 3015 times 'p', so bytes
  // from another entry or a lost piece show up in the comparison.
  for (int i = 0; i < kFiles; ++i) Write("pack/f" + std::to_string(i) + ".dat", std::string(3000 + i, 'a' + i));
  Manager()->OpenContainer(Path("pack"));
  Write("packed/pack", Pack(Path("pack")));
  Manager()->CloseContainer(Path("pack"));  // the archive has the same key
  ASSERT_TRUE(Manager()->OpenContainer(Path("packed/pack")));
  const auto& resources = ResourcesOf(Path("packed/pack"));
  ASSERT_NE(resources[0]->GetDataSource()->GetLock(), nullptr);
  ASSERT_EQ(resources.size(), static_cast<std::size_t>(kFiles));

  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // Thread t takes entries t, t + 4, t + 8 and t + 12, so no two threads use the same entry's
  // stream; what they share is the archive's file.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Small reads through each entry's own stream: many seek-and-read pairs to interleave.
      for (int round = 0; round < 20; ++round)
        for (int i = t; i < kFiles; i += 4) {
          cStream* stream = resources[i]->GetDataSource()->OpenStream();
          // The source keeps its stream between rounds, and the last round left it at the end.
          stream->Seek(0, cStream::kBegin);
          std::string bytes;
          char chunk[7];
          while (std::uint32_t got = stream->Read(chunk, sizeof chunk)) bytes.append(chunk, got);
          // The number comes from the name, not from i, because the files need not be listed in
          // numeric order: as text, f10 comes before f2.
          const int index = std::stoi(resources[i]->GetName().GetString().substr(1));
          if (bytes != std::string(3000 + index, 'a' + index)) ++wrong;
        }
    });
  for (auto& thread : threads) thread.join();
  // Threads only count mismatches in the atomic; the check waits until all are joined.
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ContainerTest, FileSourceKeepsItsStreamUntilClosed) {
  Write("pack/a.xml", "<abc/>");
  Manager()->OpenContainer(Path("pack"));
  cDataSource* source = ResourcesOf(Path("pack"))[0]->GetDataSource();
  // A file in a folder has a stream to itself, so there is no lock to take, unlike the entries of
  // an archive.
  EXPECT_EQ(source->GetLock(), nullptr);
  cStream* stream = source->OpenStream();
  char two[2];
  ASSERT_EQ(stream->Read(two, 2), 2u);
  EXPECT_EQ(source->OpenStream(), stream);
  EXPECT_EQ(stream->Seek(0, cStream::kCurrent), 2u);  // where the last user left it
  source->Close();
  cStream* fresh = source->OpenStream();
  // The position tells a new stream from the kept one. Comparing pointers would not, since a new
  // stream may get the old one's address.
  EXPECT_EQ(fresh->Seek(0, cStream::kCurrent), 0u);
  source->Close();
}

TEST_F(ContainerTest, FolderThatCannotBeEnteredIsSkippedAndTheScanGoesOn) {
  // A name that the path rules read as two levels ("odd\name" names a folder "name" in a
  // folder "odd" that is not there): the scan cannot change into it. Listing the folder
  // it is still in instead would find the same sub-folder again, without end.
  Write("pack/keep.xml", "<keep/>");
  // On this file system the backslash is an ordinary character, so std::filesystem makes one
  // folder of that name directly in pack.
  const std::string odd = Path("pack") + "/odd\\name";
  ASSERT_TRUE(std::filesystem::create_directory(odd));
  WriteFileText(odd + "/inside.xml", "<inside/>");
  ASSERT_TRUE(Manager()->OpenContainer(Path("pack")));
  EXPECT_EQ(List(ResourcesOf(Path("pack"))), (std::vector<Listed>{{"keep", "xml", "<keep/>"}}));
  EXPECT_NE(LogText().find("Folder odd\\name cannot be entered; skipped.\n"), std::string::npos) << LogText();
}

TEST_F(ContainerTest, LinksBackToAFolderOfTheScanAreSkippedWithALogLine) {
  Write("pack/top.xml", "<top/>");
  Write("pack/inner/deep.xml", "<deep/>");
  // One link to the folder itself, one to its parent, one to the container's root.
  std::filesystem::create_directory_symlink(".", Path("pack/inner/self"));
  std::filesystem::create_directory_symlink("..", Path("pack/inner/up"));
  std::filesystem::create_directory_symlink(Path("pack"), Path("pack/inner/root"));
  ASSERT_TRUE(Manager()->OpenContainer(Path("pack")));
  std::vector<Listed> listed = List(ResourcesOf(Path("pack")));
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
  EXPECT_EQ(listed, (std::vector<Listed>{{"deep", "xml", "<deep/>"}, {"top", "xml", "<top/>"}}));
  // Three links give three lines: each is met once and none is followed, or the links would be
  // found again below it.
  EXPECT_EQ(CountOf(LogText(), "was scanned already (a link loop); skipped.\n"), 3) << LogText();
}
