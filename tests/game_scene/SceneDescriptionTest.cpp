/*
 * Checks that a scene description survives the trip between its XML form and its packed binary
 * form. Helpers turn XML text into a tree, flatten the tree into tables and bytes, and read such
 * bytes back, so most tests compare two trees or compare bytes with a stored fixture. Other tests
 * damage the bytes or the tables, or nest the tree too deeply, and expect a refusal in place of a
 * bad read. The last tests load descriptions as resources, through containers or a data source,
 * and also watch when a tree is present and what is logged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cService.h"
#include "basic/source/xml/cXmlDocument.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcesContainer.h"
#include "support/LogCapture.h"

namespace {

// Opened as binary, so the stored .bin files compare byte for byte. A file that cannot be opened
// gives an empty string here and raises no error.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VELMORA_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writing leaves the position at the end of the stream, so it is set back to the start for the
// reader.
void Fill(cMemoryStream& stream, const std::string& bytes) {
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(0, cStream::kBegin);
}

// The description read from the "resource" element of descriptor text.
std::unique_ptr<cSceneDescription> FromXml(const std::string& text) {
  // The stream is rewound before the document parses it. The name is declared before the resource
  // that takes its address, so it is destroyed after it.
  cMemoryStream stream;
  stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  stream.Seek(0, cStream::kBegin);
  cXmlDocument document(stream);
  cNameId name("scene");
  cSceneResource resource(&name, nullptr);
  resource.LoadXml(document.GetRoot()->FindChild(cNameId("resource")));
  // The resource dies when this function returns, so the caller gets a copy of the whole tree.
  return std::make_unique<cSceneDescription>(*resource.GetRoot());
}

// The elements become the children of the description's root; in a test, children[0] is the first
// element passed in.
std::unique_ptr<cSceneDescription> FromElements(const std::string& elements) {
  return FromXml("<r><resource name=\"scene\" type=\"resource_scene\">" + elements + "</resource></r>");
}

// Takes the same two steps for every tree: flatten to tables, then write them. The string is built
// from pointer and size, since the bytes contain zeros.
std::string Compile(const cSceneDescription& root) {
  cSceneResource::Tables tables;
  cSceneResource::Flatten(root, &tables);
  cMemoryStream out;
  cSceneResource::WriteTables(tables, out);
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.Size());
}

// ReadTables does the checking and is the only step that can refuse; ReadNodes then builds the
// tree from node 0. After a refusal root is left as the caller passed it. Callers that do not want
// the reason may leave error null.
bool Decompile(const std::string& bytes, cSceneDescription* root, std::string* error = nullptr) {
  cMemoryStream in;
  in.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  in.Seek(0, cStream::kBegin);
  cSceneResource::Tables tables;
  std::string ignored;
  if (!cSceneResource::ReadTables(in, &tables, error ? error : &ignored)) return false;
  cSceneResource::ReadNodes(tables, 0, root);
  return true;
}

// -1 reads back as the empty name.
cNameId Normal(cNameId id) { return id.Value() == -1 ? cNameId("") : id; }

// Each size is asserted before its loop, because ASSERT_EQ leaves this function and so keeps the
// loop from indexing past the shorter list. It leaves only the current call, so a mismatch in one
// child does not stop the comparison of its siblings. The path grows with each level, as in
// "root/window", and tells which node differs.
void ExpectSameTree(const cSceneDescription& a, const cSceneDescription& b, const std::string& path = "root") {
  EXPECT_EQ(Normal(a.name), Normal(b.name)) << path;
  EXPECT_EQ(Normal(a.type), Normal(b.type)) << path;
  EXPECT_EQ(Normal(a.marker), Normal(b.marker)) << path;
  // Compared as bytes, so the floats must come back bit for bit; even 0 and -0 would differ.
  EXPECT_EQ(0, std::memcmp(a.local, b.local, sizeof a.local)) << path;
  EXPECT_EQ(0, std::memcmp(a.color, b.color, sizeof a.color)) << path;
  EXPECT_EQ(a.flags, b.flags) << path;
  ASSERT_EQ(a.properties.size(), b.properties.size()) << path;
  for (std::size_t i = 0; i < a.properties.size(); ++i) {
    // Property and attribute names are compared as they are, without Normal: -1 and the empty name
    // would not match here, unlike in the node's own names.
    EXPECT_EQ(a.properties[i].name, b.properties[i].name) << path;
    EXPECT_EQ(Normal(a.properties[i].value.first), Normal(b.properties[i].value.first)) << path;
    EXPECT_EQ(Normal(a.properties[i].value.second), Normal(b.properties[i].value.second)) << path;
  }
  ASSERT_EQ(a.speeds.size(), b.speeds.size()) << path;
  for (std::size_t i = 0; i < a.speeds.size(); ++i) {
    EXPECT_EQ(Normal(a.speeds[i].animation), Normal(b.speeds[i].animation)) << path;
    EXPECT_EQ(a.speeds[i].speed, b.speeds[i].speed) << path;
  }
  ASSERT_EQ(a.loops.size(), b.loops.size()) << path;
  for (std::size_t i = 0; i < a.loops.size(); ++i) {
    EXPECT_EQ(Normal(a.loops[i].animation), Normal(b.loops[i].animation)) << path;
    EXPECT_EQ(a.loops[i].loop, b.loops[i].loop) << path;
  }
  ASSERT_EQ(a.attributes.size(), b.attributes.size()) << path;
  for (std::size_t i = 0; i < a.attributes.size(); ++i) {
    EXPECT_EQ(a.attributes[i].name, b.attributes[i].name) << path;
    EXPECT_EQ(a.attributes[i].text, b.attributes[i].text) << path;
  }
  ASSERT_EQ(a.children.size(), b.children.size()) << path;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    ExpectSameTree(a.children[i], b.children[i], path + "/" + Normal(a.children[i].name).GetString());
  }
}

TEST(SceneXml, ReadsTransformMarkerReferencesAndAnimations) {
  auto root = FromXml(Fixture("scene_sample.resource"));
  ASSERT_EQ(2u, root->children.size());
  // Read from XML, the root keeps -1 as its name and type. The compiled form gives the empty name
  // instead, which is why tree comparisons go through Normal.
  EXPECT_EQ(-1, root->name.Value());
  EXPECT_EQ(-1, root->type.Value());
  const cSceneDescription& window = root->children[0];
  EXPECT_EQ(cNameId("object"), window.type);
  EXPECT_EQ(cNameId("window"), window.name);
  EXPECT_EQ(cNameId("window"), window.marker);  // "*": its own name
  // The position is in the last row: x 100, y 50, z 0.
  const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {100, 50, 0, 1}};
  EXPECT_EQ(0, std::memcmp(expected, window.local, sizeof expected));
  ASSERT_EQ(2u, window.properties.size());
  EXPECT_EQ(cNameId("model"), window.properties[0].name);
  EXPECT_EQ(cNameIdPair(cNameId("samples"), cNameId("quad")), window.properties[0].value);
  EXPECT_EQ(cNameId("motion"), window.properties[1].name);
  // Speeds and loops are separate lists that need not match: this object has one speed but two
  // loops. A loop that is off still has its entry, as loops[0] shows.
  ASSERT_EQ(1u, window.speeds.size());
  EXPECT_EQ(cNameId("appear"), window.speeds[0].animation);
  EXPECT_FLOAT_EQ(0.25f, window.speeds[0].speed);
  ASSERT_EQ(2u, window.loops.size());
  EXPECT_FALSE(window.loops[0].loop);
  EXPECT_EQ(cNameId("move"), window.loops[1].animation);
  EXPECT_TRUE(window.loops[1].loop);
  // "animation" elements are no objects.
  ASSERT_EQ(2u, window.children.size());

  const cSceneDescription& panel = window.children[0];
  EXPECT_EQ(cSceneDescription::kEnabled, panel.flags);
  const float color[4] = {1, 0.5f, 0.25f, 0.75f};
  EXPECT_EQ(0, std::memcmp(color, panel.color, sizeof color));
  ASSERT_EQ(1u, panel.attributes.size());
  EXPECT_EQ(cNameId("sort"), panel.attributes[0].name);
  EXPECT_EQ("3", panel.attributes[0].text);
  EXPECT_EQ(cNameIdPair(cNameId("quad"), DefaultNameId()), panel.children[0].properties[0].value);

  const cSceneDescription& ok = window.children[1];
  EXPECT_EQ(cNameId("button"), ok.type);
  EXPECT_EQ(cSceneDescription::kVisible, ok.flags);
  EXPECT_EQ(cNameId("ok_button"), ok.marker);
  EXPECT_EQ(-1, root->children[1].marker.Value());
}

// Matching is exact and case counts: "TRUE" and "yes" turn the flag off just as "0" does. Both
// attributes get the same value, so the flags are either 5, the two bits together, or 0.
TEST(SceneXml, VisibleAndEnabledStayOnlyForOneAndTrue) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"true", true}, {"0", false}, {"false", false}, {"yes", false}, {"", false}, {"TRUE", false}};
  for (const auto& c : cases) {
    auto root = FromElements(std::string("<object visible=\"") + c.value + "\" enabled=\"" + c.value + "\"/>");
    EXPECT_EQ(c.on ? 5u : 0u, root->children[0].flags) << c.value;
  }
}

// Numbers are taken in order until one cannot be read, and the remaining fields keep their
// defaults. The matrix text has three numbers a row: in "2 0 0 0 2 x" the fifth number lands in
// local[1][1], the "x" stops the reading, and local[2][2] and local[3][3] keep the 1 of the
// identity.
TEST(SceneXml, MalformedNumbersKeepTheFieldsTheyDoNotReach) {
  auto root = FromElements(
      "<object local=\"2 0 0 0 2 x\" color=\"0.5\"/><object/>"
      "<object><animation speed=\"fast\" loop=\"1\"/><animation name=\"a\" speed=\"\" loop=\"\"/></object>");
  const cSceneDescription& a = root->children[0];
  EXPECT_EQ(2.0f, a.local[0][0]);
  EXPECT_EQ(2.0f, a.local[1][1]);
  EXPECT_EQ(1.0f, a.local[2][2]);
  EXPECT_EQ(1.0f, a.local[3][3]);
  EXPECT_EQ(0.5f, a.color[0]);
  EXPECT_EQ(1.0f, a.color[1]);
  const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(0, std::memcmp(identity, root->children[1].local, sizeof identity));
  const cSceneDescription& c = root->children[2];
  // Two animations give one speed entry: "fast" is no number and reads as 0, while an empty speed
  // adds no entry. The loops follow the same rule for the empty value.
  ASSERT_EQ(1u, c.speeds.size());
  EXPECT_EQ(-1, c.speeds[0].animation.Value());  // no "name"
  EXPECT_EQ(0.0f, c.speeds[0].speed);
  ASSERT_EQ(1u, c.loops.size());
}

// A window with one child sharing its model and attribute value.
cSceneDescription SmallTree() {
  return *FromElements(
      "<object name=\"w\" model=\"m.a\" tip=\"t\"><animation name=\"go\" speed=\"2\" loop=\"1\"/>"
      "<object name=\"c\" model=\"m.a\" tip=\"t\"/></object><text marker=\"x\"/>");
}

// The name table opens the stream, so it can be read back alone. It holds each name once, in the
// order of first use, starting with the root's empty name. "c" comes before "text" because a
// child's subtree is visited before the next sibling, although the sibling's node has the lower
// index.
TEST(SceneCompiled, SmallTreeMatchesTheGoldenBytes) {
  const std::string bytes = Compile(SmallTree());
  EXPECT_EQ(Fixture("scene_small.bin"), bytes);
  cMemoryStream in;
  Fill(in, bytes);
  std::vector<std::string> names;
  ASSERT_TRUE(ReadStringVector(in, names));
  EXPECT_EQ((std::vector<std::string>{"", "w", "object", "model", "m", "a", "go", "tip", "c", "text", "x"}), names);
}

TEST(SceneCompiled, SharesPairsAndTextsAndReservesChildrenDepthFirst) {
  auto root = FromElements(
      "<object name=\"a\" model=\"m.q\" t=\"v\"><object name=\"a1\"><object name=\"a11\"/></object>"
      "<object name=\"a2\" model=\"m.q\" t=\"v\"/></object><object name=\"b\"/>");
  // Both uses of "m.q" share one pair and both "v" values share one text, but each object keeps
  // its own property entry, hence two properties for one pair.
  cSceneResource::Tables t;
  cSceneResource::Flatten(*root, &t);
  EXPECT_EQ(1u, t.pairs.size());
  EXPECT_EQ(1u, t.texts.size());
  EXPECT_EQ(2u, t.properties.size());
  ASSERT_EQ(6u, t.nodes.size());
  auto nameOf = [&](std::uint32_t i) { return t.names[t.nodes[i].name].GetString(); };
  // root; a, b reserved; a's a1, a2; then a1's a11.
  EXPECT_EQ("a", nameOf(1));
  EXPECT_EQ("b", nameOf(2));
  EXPECT_EQ("a1", nameOf(3));
  EXPECT_EQ("a2", nameOf(4));
  EXPECT_EQ("a11", nameOf(5));
  // Child ranges are half open: 1 to 3 means nodes 1 and 2. All children of a node get
  // neighbouring places before any of them is descended into, otherwise one range could not
  // describe them.
  EXPECT_EQ(1u, t.nodes[0].firstChild);
  EXPECT_EQ(3u, t.nodes[0].endChild);
  EXPECT_EQ(5u, t.nodes[3].firstChild);
}

TEST(SceneCompiled, XmlAndCompiledFormsOfTheFixtureGiveTheSameTree) {
  auto xml = FromXml(Fixture("scene_sample.resource"));
  cSceneDescription compiled;
  ASSERT_TRUE(Decompile(Compile(*xml), &compiled));
  ExpectSameTree(*xml, compiled);
  // The -1 of the XML root has become the empty name on the way through the name table.
  EXPECT_EQ(cNameId(""), compiled.name);
  // Pins the byte layout as well: a reader and a writer changed together would still agree on the
  // tree, but not with this fixture.
  EXPECT_EQ(Fixture("scene_sample.bin"), Compile(*xml));
}

// Cuts the bytes at every length from 0 to one short of the whole, so the end of each table and
// each partial entry is tried.
TEST(SceneCompiled, RefusesEveryTruncation) {
  const std::string bytes = Compile(*FromXml(Fixture("scene_sample.resource")));
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    cSceneDescription root;
    EXPECT_FALSE(Decompile(bytes.substr(0, length), &root)) << length;
  }
}

TEST(SceneCompiled, RefusesIndicesOutsideTheirTables) {
  using Tables = cSceneResource::Tables;
  // The tree has four nodes: 0 the root, 1 "w", 2 the text, 3 "c". It has 11 names, so a marker of
  // 11 is the first index outside. With one text, index 1 is already too far. For the two parents,
  // "w" claims node 2, which lies in the root's range 1 to 3.
  const struct {
    const char* what;
    void (*damage)(Tables&);
  } cases[] = {
      {"node name", [](Tables& t) { t.nodes[1].name = 999; }},
      {"node marker", [](Tables& t) { t.nodes[2].marker = static_cast<std::uint32_t>(t.names.size()); }},
      {"property range", [](Tables& t) { t.nodes[1].endProperty = 9; }},
      {"speed range reversed", [](Tables& t) { t.nodes[1].firstSpeed = 1; t.nodes[1].endSpeed = 0; }},
      {"loop range", [](Tables& t) { t.nodes[1].endLoop = 2; }},
      {"attribute range", [](Tables& t) { t.nodes[3].endAttribute = 3; }},
      {"children past the table", [](Tables& t) { t.nodes[0].endChild = 9; }},
      {"child before its parent", [](Tables& t) { t.nodes[1].firstChild = 0; }},
      {"child with two parents", [](Tables& t) { t.nodes[1].firstChild = 2; t.nodes[1].endChild = 3; }},
      {"property pair", [](Tables& t) { t.properties[0].second = 5; }},
      {"property name", [](Tables& t) { t.properties[1].first = 50; }},
      {"pair name", [](Tables& t) { t.pairs[0].second = 50; }},
      {"speed name", [](Tables& t) { t.speeds[0].first = 50; }},
      {"attribute text", [](Tables& t) { t.attributes[0].second = 1; }},
      {"no root", [](Tables& t) { t.nodes.clear(); }},
  };
  Tables good;
  cSceneResource::Flatten(SmallTree(), &good);
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so exactly one thing is wrong in the bytes and the refusal
    // can be put down to it.
    Tables t = good;
    c.damage(t);
    cMemoryStream out;
    cSceneResource::WriteTables(t, out);
    cSceneDescription root;
    std::string error;
    EXPECT_FALSE(Decompile(std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.Size()), &root, &error))
        << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// The generator starts from a fixed number, so the same 300 damaged inputs come up in every run
// and a crash can be repeated. Nothing is expected of the result, since some damage, such as a
// changed float, still leaves readable tables.
TEST(SceneCompiled, SurvivesScatteredByteDamage) {
  const std::string sample = Compile(*FromXml(Fixture("scene_sample.resource")));
  std::uint32_t state = 777;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = sample;
    for (int i = 0; i < 3; ++i) {
      state = state * 214013 + 2531011;
      bytes[(state >> 8) % bytes.size()] = static_cast<char>(state >> 24);
    }
    cSceneDescription root;
    Decompile(bytes, &root);  // refused or read; never out of bounds
  }
}

// The chain has 601 levels with the root. Flattening and writing accept it; the refusal comes when
// the tables are read, before any node is built.
TEST(SceneCompiled, RefusesATreeDeeperThanItCanBuild) {
  cSceneDescription root;
  cSceneDescription* at = &root;
  for (int i = 0; i < 600; ++i) {
    at->children.emplace_back();
    // The pointer stays valid because each list of children gets just one element and is not
    // touched again.
    at = &at->children.back();
  }
  cSceneDescription back;
  std::string error;
  EXPECT_FALSE(Decompile(Compile(root), &back, &error));
  EXPECT_EQ("tree too deep", error);
}

TEST(SceneXml, TreesDeeperThanTheCompiledFormTakesAreRefusedAndEverythingPackedReadsBack) {
  // The limit counts the root: 511 nested elements make a depth of 512 and are kept, 512 make 513
  // and are refused. 20000 is far beyond the limit, and the XML path has to refuse it as well
  // without running out of stack.
  const struct {
    int levels;  // nested elements below the root
    bool kept;
  } cases[] = {{1, true}, {511, true}, {512, false}, {20000, false}};
  for (const auto& c : cases) {
    LogCapture log;
    std::string elements;
    for (int i = 0; i < c.levels; ++i) elements += "<object>";
    for (int i = 0; i < c.levels; ++i) elements += "</object>";
    cMemoryStream stream;
    const std::string text = "<r><resource name=\"deep\" type=\"resource_scene\">" + elements + "</resource></r>";
    stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    stream.Seek(0, cStream::kBegin);
    cXmlDocument document(stream);
    cNameId name("deep");
    cSceneResource resource(&name, nullptr);
    resource.LoadXml(document.GetRoot()->FindChild(cNameId("resource")));
    ASSERT_NE(nullptr, resource.GetRoot());
    // A refused description is not null but a lone root, so its depth is 1.
    EXPECT_EQ(cSceneResource::Depth(*resource.GetRoot()), c.kept ? static_cast<std::uint32_t>(c.levels) + 1 : 1u)
        << c.levels;
    EXPECT_EQ(CountOf(log.Text(), "Scene description 'deep' refused: tree too deep\n"), c.kept ? 0 : 1) << c.levels;

    // Also done for the refused trees: what is left of them must still pack into bytes that read
    // back.
    cMemoryStream packed;
    resource.WriteCompiled(packed);
    cSceneDescription back;
    std::string error;
    EXPECT_TRUE(Decompile(std::string(reinterpret_cast<const char*>(packed.GetBuffer()), packed.Size()), &back, &error))
        << c.levels << ": " << error;
    EXPECT_EQ(cSceneResource::Depth(back), cSceneResource::Depth(*resource.GetRoot())) << c.levels;
  }
}

class SceneResourceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyServices();
    ResetLog();
    SetLogFolder(mTemp.Path() + "/");
    RegisterSceneResource();
  }
  // Runs before the members are destroyed, so the services are gone while the temporary folder
  // still exists.
  void TearDown() override { DestroyServices(); }
  // Makes the folders up to the last slash first, so "packed/game_pack" can be written without
  // preparing "packed".
  void Write(const std::string& relative, const std::string& bytes) {
    const std::string path = mTemp.File(relative);
    CreateDirectoryRecursive(path.substr(0, path.find_last_of('/') + 1));
    WriteFileText(path, bytes);
  }
  // The cast is unchecked and relies on the scene registry holding scene resources only. A null
  // result stays null.
  static cSceneResource* Find(const char* name) {
    return static_cast<cSceneResource*>(GetSceneRegistry().Find(cNameId(name)));
  }
  TempFolder mTemp;
};

TEST_F(SceneResourceFiles, PackedDescriptionReadsBackAsTheSameTree) {
  cResourceManager* manager = cResourceManager::Instance();
  Write("game_pack/scene_sample.resource", Fixture("scene_sample.resource"));
  ASSERT_TRUE(manager->OpenContainer(mTemp.File("game_pack")));
  cSceneResource* described = Find("scene_sample");
  ASSERT_NE(nullptr, described);
  ASSERT_NE(nullptr, described->GetRoot());
  // Copied, as the container it came from is closed before the comparison.
  const cSceneDescription xml = *described->GetRoot();
  described->Unload();
  ASSERT_NE(nullptr, described->GetRoot());  // an XML description outlives unloading

  cMemoryStream archive;
  ASSERT_TRUE(manager->PackContainer(mTemp.File("game_pack"), archive));
  // Both containers hold a "scene_sample", so the folder is closed before the archive is opened
  // and the next Find cannot return the XML one.
  manager->CloseContainer(mTemp.File("game_pack"));
  Write("packed/game_pack", std::string(reinterpret_cast<const char*>(archive.GetBuffer()), archive.Size()));
  ASSERT_TRUE(manager->OpenContainer(mTemp.File("packed/game_pack")));
  cSceneResource* compiled = Find("scene_sample");
  ASSERT_NE(nullptr, compiled);
  // A packed description is built on demand: there is no tree until the first reference is added,
  // and releasing that reference drops it again. The tree must therefore be compared between the
  // two calls.
  EXPECT_EQ(nullptr, compiled->GetRoot());
  compiled->AddRef();
  ASSERT_NE(nullptr, compiled->GetRoot());
  ExpectSameTree(xml, *compiled->GetRoot());
  compiled->Release();
  EXPECT_EQ(nullptr, compiled->GetRoot());
}

TEST_F(SceneResourceFiles, DamagedCompiledDescriptionIsLoggedAndLeftEmpty) {
  std::string bytes = Compile(*FromXml(Fixture("scene_sample.resource")));
  // The node table ends the bytes with 136 bytes a node, and its last 8 are the start and end of
  // the children. Setting the low bytes to 0 and 1 gives the range 0 to 1, which makes the root a
  // child of the last node.
  bytes[bytes.size() - 136 + 128] = 0;  // the last node's children start before it
  bytes[bytes.size() - 136 + 132] = 1;
  cNameId name("broken_scene");
  cSceneResource resource(&name, nullptr);
  // Hands the damaged bytes over through ReadAll alone; OpenStream offers no stream. ReadAll
  // empties the target first, so no older bytes remain behind the new ones.
  struct Source : cDataSource {
    std::string bytes;
    cStream* OpenStream() override { return nullptr; }
    bool ReadAll(cMemoryStream& s) override {
      s.SetSize(0);
      s.Seek(0, cStream::kBegin);
      s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      return !bytes.empty();
    }
  } source;
  source.bytes = bytes;
  resource.LoadCompiled(&source);
  // After a refusal there is still a root, without children, so users of the resource find an
  // empty scene and no null pointer.
  ASSERT_NE(nullptr, resource.GetRoot());
  EXPECT_TRUE(resource.GetRoot()->children.empty());
  EXPECT_NE(std::string::npos, ReadFileText(GetLogPath()).find("Scene description 'broken_scene' refused"));
}

}  // namespace
