#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ResourceTestSupport.h"
#include "resource_man/source/cDataAccessorResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cXmlResource.h"

using ResourceManagerTest = ResourceTest;

TEST_F(ResourceManagerTest, HoldersShareOneLoadAndTheLastOneUnloads) {
  Write("game_pack/menu.xml", "<menu/>");
  ASSERT_TRUE(Manager()->OpenContainer(Path("game_pack")));
  auto* menu = static_cast<cXmlResource*>(GetXmlRegistry().Find(cNameId("menu")));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetDocument(), nullptr);  // created unloaded

  cResourcePtr<cXmlResource> first;
  first.SetByName("menu");
  ASSERT_TRUE(first);
  cXmlDocument* loaded = menu->GetDocument();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetRoot()->GetName(), cNameId("menu"));
  {
    cResourcePtr<cXmlResource> second;
    second.SetByName("menu");
    EXPECT_EQ(menu->GetRefCount(), 2);
    EXPECT_EQ(menu->GetDocument(), loaded);  // not loaded again
    first.SetByName("menu");                 // the name it holds: no change
    EXPECT_EQ(menu->GetRefCount(), 2);
  }
  EXPECT_EQ(menu->GetRefCount(), 1);
  EXPECT_NE(menu->GetDocument(), nullptr);
  first.SetByName("no_such_resource");  // empties the holder; last reference unloads
  EXPECT_FALSE(first);
  EXPECT_EQ(menu->GetRefCount(), 0);
  EXPECT_EQ(menu->GetDocument(), nullptr);
  menu->Release();  // at count 0: nothing
  EXPECT_EQ(menu->GetRefCount(), 0);
}

TEST_F(ResourceManagerTest, LaterContainerOverridesAndClosingEitherUnregisters) {
  Write("game_pack/greeting.xml", "<from_game/>");
  Write("lang_pack/greeting.xml", "<from_lang/>");
  ASSERT_TRUE(Manager()->OpenContainer(Path("game_pack")));
  EXPECT_FALSE(Manager()->OpenContainer(Path("game_pack")));
  EXPECT_FALSE(Manager()->OpenContainer(Path("elsewhere/game_pack")));  // same key
  ASSERT_TRUE(Manager()->OpenContainer(Path("lang_pack")));

  cResourcePtr<cXmlResource> holder;
  holder.SetByName("greeting");
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetRoot()->GetName(), cNameId("from_lang"));
  holder.Reset();

  EXPECT_TRUE(Manager()->CloseContainer(Path("lang_pack")));
  EXPECT_FALSE(Manager()->CloseContainer(Path("lang_pack")));
  holder.SetByName("greeting");
  EXPECT_FALSE(holder);  // game_pack's resource stays, but is no longer found by name
  ASSERT_TRUE(Manager()->OpenContainer(Path("lang_pack")));
  holder.SetByName("greeting");
  EXPECT_TRUE(holder);
}

TEST_F(ResourceManagerTest, HolderOutlivingTheManagerLeavesItAlone) {
  Write("game_pack/menu.xml", "<menu/>");
  ASSERT_TRUE(Manager()->OpenContainer(Path("game_pack")));
  auto* holder = new cResourcePtr<cXmlResource>;
  holder->SetByName("menu");
  ASSERT_TRUE(*holder);
  DestroyServices();  // the manager unloads and deletes the resource
  EXPECT_EQ(cResourceManager::Alive(), nullptr);
  delete holder;  // must not touch the deleted resource or re-create the manager
  EXPECT_EQ(cResourceManager::Peek(), nullptr);
}

TEST_F(ResourceManagerTest, ExtensionsAndTypesDecideWhatGetsCreated) {
  cNameId name("blob");
  EXPECT_EQ(Manager()->FindExtensionType("DAT"), cDataAccessorResource::TypeId());
  cResource* made = Manager()->CreateResourceForFile("Dat", &name, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTypeId(), cNameId("data_accessor"));
  delete made;
  EXPECT_EQ(Manager()->CreateResourceForFile("txt", &name, nullptr), nullptr);
  // An extension whose type has no creator gives nothing either.
  Manager()->RegisterExtension("orphan", cNameId("type_without_creator"));
  EXPECT_EQ(Manager()->CreateResourceForFile("orphan", &name, nullptr), nullptr);
}

TEST_F(ResourceManagerTest, DataBlobsReadTheFileBytes) {
  Write("game_pack/raw/cursor.dat", std::string("\x00\x01\x02payload", 10));
  ASSERT_TRUE(Manager()->OpenContainer(Path("game_pack")));
  cMemoryStream blob;
  blob.Write("old content", 11);
  ASSERT_TRUE(WriteDataBlob(cNameId("cursor"), blob));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.GetBuffer()), blob.Size()),
            std::string("\x00\x01\x02payload", 10));
  EXPECT_FALSE(WriteDataBlob(cNameId("absent_blob"), blob));
  EXPECT_FALSE(WriteTextureBlob(cNameId("cursor"), blob));  // not a texture

  // A file stream as output works the same way.
  cFileStream out(Path("copy.bin"), cFile::kCreateAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
  ASSERT_TRUE(WriteDataBlob(cNameId("cursor"), out));
  EXPECT_EQ(out.GetSize(), 10u);
}

TEST_F(ResourceManagerTest, PackingAContainerThatIsNotOpenFails) {
  cMemoryStream out;
  EXPECT_FALSE(Manager()->PackContainer(Path("game_pack"), out));
}

namespace {

// Loads that take references to other resources, and loads that watch for overlap.
class cProbeResource : public cResource {
 public:
  cProbeResource(cResource* dependency = nullptr) : cResource(nullptr, nullptr), mDependency(dependency) {}
  bool Load() override {
    if (sInLoad.exchange(true)) sOverlapped = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (mDependency) mDependency->AddRef();  // re-enters the manager's lock
    sInLoad = false;
    ++mLoads;
    return true;
  }
  bool Unload() override {
    if (mDependency) mDependency->ReleaseRef();
    ++mUnloads;
    return true;
  }
  cNameId GetTypeId() const override { return cNameId("probe"); }

  cResource* mDependency;
  int mLoads = 0;
  int mUnloads = 0;
  static inline std::atomic<bool> sInLoad{false};
  static inline std::atomic<bool> sOverlapped{false};
};

}  // namespace

TEST_F(ResourceManagerTest, LoadMayReferenceOtherResourcesInsideTheLock) {
  cProbeResource shader;
  cProbeResource effect(&shader);
  EXPECT_EQ(effect.AddRef(), 1);
  EXPECT_EQ(shader.GetRefCount(), 1);
  EXPECT_EQ(shader.mLoads, 1);
  EXPECT_EQ(effect.ReleaseRef(), 0);
  EXPECT_EQ(shader.GetRefCount(), 0);
  EXPECT_EQ(shader.mUnloads, 1);
}

TEST_F(ResourceManagerTest, LoadsFromSeveralThreadsNeverOverlap) {
  std::vector<std::unique_ptr<cProbeResource>> resources;
  for (int i = 0; i < 16; ++i) resources.push_back(std::make_unique<cProbeResource>());
  cProbeResource::sOverlapped = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = t; i < 16; i += 4) resources[i]->AddRef();
    });
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(cProbeResource::sOverlapped);
  for (auto& resource : resources) EXPECT_EQ(resource->mLoads, 1);
}

TEST_F(ResourceManagerTest, ManagerMadeAgainFindsNoneOfTheResourcesOfTheOldOne) {
  // The old manager deleted every resource on its way out, but at that point its resources
  // no longer leave the registries: a new manager must not hand out what they left behind.
  Write("game_pack/old_menu.xml", "<menu/>");
  Write("game_pack/old_blob.dat", "bytes");
  ASSERT_TRUE(Manager()->OpenContainer(Path("game_pack")));
  DestroyServices();
  cResourceManager::Instance();
  cResourcePtr<cXmlResource> holder;
  holder.SetByName("old_menu");
  EXPECT_FALSE(holder);
  cMemoryStream blob;
  EXPECT_FALSE(WriteDataBlob(cNameId("old_blob"), blob));
  // Opening the container again finds the names once more.
  ASSERT_TRUE(Manager()->OpenContainer(Path("game_pack")));
  holder.SetByName("old_menu");
  EXPECT_TRUE(holder);
}
