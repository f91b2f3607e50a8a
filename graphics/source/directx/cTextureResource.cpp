/*
 * Turns a data source's bytes into a texture owned by the resource, with one factory for each type
 * id. Loading and reloading both go through LoadFrom, which hands its caller a new texture to own.
 * They differ in how they install it: Load replaces the texture object, while Reload keeps the
 * object and exchanges its contents.
 */
#include "graphics/source/directx/cTextureResource.h"

#include <string>

#include "basic/source/cMemoryStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

namespace {
// The type id is a template argument because the factory signature has no room for it; each
// instantiation is a separate function to register.
template <cNameId (*Type)()>
cResource* CreateTexture(const cNameId* name, cDataSource* source) {
  return new cTextureResource(name, source, Type());
}

}  // namespace

cDirectGraphicsTexture* cTextureResource::LoadFrom() {
  cMemoryStream bytes;
  const std::string file = Describe();
  if (!mDataSource || !mDataSource->ReadAll(bytes)) {
    cDirectGraphicsTexture::LogRefusal(platform::kGfxInvalidCall, "its file is empty or cannot be read", &file, &mReported);
    return nullptr;
  }
  auto* texture = new cDirectGraphicsTexture;
  bytes.Seek(0, cStream::kBegin);
  texture->Load(bytes, 0, platform::D3DPOOL_MANAGED, file, &mReported);
  return texture;
}

cNameId cTextureResource::TextureTypeId() {
  static const cNameId id("texture");
  return id;
}
cNameId cTextureResource::DdsTypeId() {
  static const cNameId id("dds_texture");
  return id;
}
cNameId cTextureResource::PvrTypeId() {
  static const cNameId id("pvr_texture");
  return id;
}

void cTextureResource::Register() {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterType(TextureTypeId(), &CreateTexture<&cTextureResource::TextureTypeId>);
  manager->RegisterType(DdsTypeId(), &CreateTexture<&cTextureResource::DdsTypeId>);
  manager->RegisterType(PvrTypeId(), &CreateTexture<&cTextureResource::PvrTypeId>);
  for (const char* extension : {"bmp", "jpg", "tga", "png", "ctex"}) manager->RegisterExtension(extension, TextureTypeId());
  manager->RegisterExtension("dds", DdsTypeId());
  manager->RegisterExtension("pvr", PvrTypeId());
}

cTextureResource::cTextureResource(const cNameId* name, cDataSource* source, cNameId typeId)
    : cRegisteredResource(name, source), mTypeId(typeId) {}

cTextureResource::~cTextureResource() { delete mTexture; }

bool cTextureResource::Load() {
  cDirectGraphicsTexture* loaded = LoadFrom();
  // An unreadable file leaves the earlier texture in place. A successful load deletes it, so
  // pointers obtained from GetTexture before then are stale.
  if (loaded) {
    delete mTexture;
    mTexture = loaded;
  }
  return true;
}

bool cTextureResource::Unload() {
  delete mTexture;
  mTexture = nullptr;
  return true;
}

void cTextureResource::Reload() {
  if (!mTexture) return;
  cDirectGraphicsTexture* fresh = LoadFrom();
  if (!fresh) return;
  // Swapping keeps the address that users may hold valid; the old image leaves with the temporary
  // object.
  mTexture->Swap(*fresh);
  delete fresh;
}
