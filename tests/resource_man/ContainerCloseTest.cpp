// Closing a container while something still holds one of its resources: the holder keeps
// a working resource (an orphan) that is no longer found by name and dies with its last
// holder. Every case runs on a resource folder and on the same folder packed.
#include <string>
#include <utility>
#include <vector>

#include "ResourceTestSupport.h"
#include "basic/source/cMemoryStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cRegisteredResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cResourceRegistry.h"
#include "resource_man/source/cXmlResource.h"

namespace {

std::string Text(cMemoryStream& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.Size());
}

// Every byte of the resource, both ways a user reads them: whole, and through the kept
// stream under the source's lock (as a streamed sound does).
std::string ReadWhole(cResource* resource) {
  cMemoryStream bytes;
  resource->GetDataSource()->ReadAll(bytes);
  return Text(bytes);
}
std::string ReadStreamed(cResource* resource) {
  cDataSource* source = resource->GetDataSource();
  cStream* stream = source->OpenStream();
  std::string out;
  char buffer[3];
  cLockGuard guard(source->GetLock());
  stream->Seek(0, cStream::kBegin);
  while (std::uint32_t got = stream->Read(buffer, sizeof buffer)) out.append(buffer, got);
  return out;
}

// Counts its destructions; registered in the XML registry like an XML document, and in
// its load holds the resource named by its file's bytes, as an effect holds its shaders.
class cProbeEffect : public cRegisteredResource<&GetXmlRegistry> {
 public:
  cProbeEffect(const cNameId* name, cDataSource* source) : cRegisteredResource(name, source) {}
  ~cProbeEffect() override { ++sDestroyed; }
  bool Load() override {
    mShader.SetByName(ReadWhole(this));
    return true;
  }
  bool Unload() override {
    mShader.Reset();
    return true;
  }
  cNameId GetTypeId() const override { return cNameId("probe_effect"); }

  cResourcePtr<cXmlResource> mShader;
  static inline int sDestroyed = 0;
};

}  // namespace

// The parameter: whether the container is the packed archive of the folder.
class ContainerCloseTest : public ResourceTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    Manager()->RegisterType(cNameId("probe_effect"), &CreateResource<cProbeEffect>);
    Manager()->RegisterExtension("fx", cNameId("probe_effect"));
  }

  // Writes the files as the folder "game_pack", or as the archive "packed/game_pack",
  // and opens it; answers the path to close it by.
  std::string OpenPack(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) Write("game_pack/" + name, bytes);
    std::string path = Path("game_pack");
    if (GetParam()) {
      EXPECT_TRUE(Manager()->OpenContainer(path));
      std::string archive = Pack(path);
      Manager()->CloseContainer(path);
      Write("packed/game_pack", archive);
      path = Path("packed/game_pack");
    }
    EXPECT_TRUE(Manager()->OpenContainer(path));
    cProbeEffect::sDestroyed = 0;  // not the folder's, closed after packing
    return path;
  }
};

INSTANTIATE_TEST_SUITE_P(FolderAndArchive, ContainerCloseTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Archive" : "Folder"; });

TEST_P(ContainerCloseTest, HeldResourceOutlivesItsContainerUntilTheLastHolderLetsGo) {
  const std::string path = OpenPack({{"menu.xml", "<menu>closing</menu>"}, {"idle.xml", "<idle/>"}});
  cResourcePtr<cXmlResource> first;
  first.SetByName("menu");
  ASSERT_TRUE(first);
  cResourcePtr<cXmlResource> second = first;
  cXmlResource* menu = first.Get();

  ASSERT_TRUE(Manager()->CloseContainer(path));
  EXPECT_EQ(Manager()->FindContainer(path), nullptr);
  // The names are gone, held or not.
  EXPECT_EQ(GetXmlRegistry().Find(cNameId("menu")), nullptr);
  EXPECT_EQ(GetXmlRegistry().Find(cNameId("idle")), nullptr);
  cResourcePtr<cXmlResource> late;
  late.SetByName("menu");
  EXPECT_FALSE(late);

  // The held one still works, loaded, with its bytes readable from its source.
  EXPECT_TRUE(menu->IsOrphaned());
  EXPECT_EQ(Manager()->GetOrphanCount(), 1u);
  EXPECT_EQ(menu->GetRefCount(), 2);
  ASSERT_NE(menu->GetRoot(), nullptr);
  EXPECT_EQ(menu->GetRoot()->GetName(), cNameId("menu"));
  EXPECT_EQ(ReadWhole(menu), "<menu>closing</menu>");
  EXPECT_EQ(ReadStreamed(menu), "<menu>closing</menu>");

  first.Reset();
  EXPECT_EQ(Manager()->GetOrphanCount(), 1u);
  EXPECT_EQ(ReadStreamed(menu), "<menu>closing</menu>");
  second.Reset();  // the last holder deletes it (the sanitizer sees a leak otherwise)
  EXPECT_EQ(Manager()->GetOrphanCount(), 0u);
}

TEST_P(ContainerCloseTest, OrphanDyingLaterLeavesTheNameToTheContainerOpenedSince) {
  const std::string path = OpenPack({{"menu.xml", "<old/>"}});
  cResourcePtr<cXmlResource> old;
  old.SetByName("menu");
  ASSERT_TRUE(old);
  ASSERT_TRUE(Manager()->CloseContainer(path));

  ASSERT_TRUE(Manager()->OpenContainer(path));  // the same pack again, before the orphan dies
  cResource* reopened = GetXmlRegistry().Find(cNameId("menu"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_NE(reopened, old.Get());

  old.Reset();  // the orphan dies
  EXPECT_EQ(Manager()->GetOrphanCount(), 0u);
  EXPECT_EQ(GetXmlRegistry().Find(cNameId("menu")), reopened);
  cResourcePtr<cXmlResource> holder;
  holder.SetByName("menu");
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetRoot()->GetName(), cNameId("old"));
}

TEST_P(ContainerCloseTest, OrphanTakesTheResourcesItHoldsAlongWhenItDies) {
  const std::string path = OpenPack({{"glow.fx", "shader"}, {"shader.xml", "<shader/>"}});
  cResourcePtr<cProbeEffect> effect;
  effect.SetByName("glow");
  ASSERT_TRUE(effect);
  ASSERT_TRUE(effect->mShader);
  cXmlResource* shader = effect->mShader.Get();

  ASSERT_TRUE(Manager()->CloseContainer(path));
  EXPECT_EQ(Manager()->GetOrphanCount(), 2u);  // the shader is held by the effect
  EXPECT_EQ(ReadStreamed(shader), "<shader/>");
  EXPECT_EQ(ReadStreamed(effect.Get()), "shader");

  effect.Reset();
  EXPECT_EQ(cProbeEffect::sDestroyed, 1);
  EXPECT_EQ(Manager()->GetOrphanCount(), 0u);
}

TEST_P(ContainerCloseTest, ManagerGoingAtExitDeletesOrphansAndHoldersTouchNothing) {
  const std::string path = OpenPack({{"glow.fx", "shader"}, {"shader.xml", "<shader/>"}});
  auto* holder = new cResourcePtr<cProbeEffect>;
  holder->SetByName("glow");
  ASSERT_TRUE(*holder);
  ASSERT_TRUE(Manager()->CloseContainer(path));
  ASSERT_EQ(Manager()->GetOrphanCount(), 2u);

  DestroyServices();
  EXPECT_EQ(cProbeEffect::sDestroyed, 1);
  EXPECT_EQ(cResourceManager::Alive(), nullptr);
  delete holder;  // its resource is gone: must not be touched
  EXPECT_EQ(cResourceManager::Peek(), nullptr);
}

TEST_P(ContainerCloseTest, ClosingEverythingAtExitStillDeletesHeldResources) {
  OpenPack({{"glow.fx", "shader"}, {"shader.xml", "<shader/>"}});
  auto* holder = new cResourcePtr<cProbeEffect>;
  holder->SetByName("glow");
  ASSERT_TRUE(*holder);
  DestroyServices();  // with the container still open
  EXPECT_EQ(cProbeEffect::sDestroyed, 1);
  delete holder;
}
