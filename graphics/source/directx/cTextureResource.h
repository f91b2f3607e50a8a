// The image resources "texture", "dds_texture" and "pvr_texture": one class holding one
// texture, the three differing only in their type id. All enter the texture registry.
#pragma once

#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "resource_man/source/cRegisteredResource.h"

class cTextureResource : public cRegisteredResource<&GetTextureRegistry> {
 public:
  cTextureResource(const cNameId* name, cDataSource* source, cNameId typeId);
  ~cTextureResource() override;

  // True in every case; undecodable bytes leave a texture without device texture.
  bool Load() override;
  bool Unload() override;
  cNameId GetTypeId() const override { return mTypeId; }
  // The held texture; null until loaded.
  virtual cDirectGraphicsTexture* GetTexture() { return mTexture; }
  // Reads the bytes again and swaps the new image in behind the held texture.
  virtual void Reload();

  static cNameId TextureTypeId();
  static cNameId DdsTypeId();
  static cNameId PvrTypeId();
  // The factories and file extensions of the three types.
  static void Register();

 private:
  // A texture of the bytes, or null when they cannot be read; a refusal is logged once.
  cDirectGraphicsTexture* LoadFrom();

  cNameId mTypeId;
  cDirectGraphicsTexture* mTexture = nullptr;
  bool mReported = false;  // a refusal is logged once, not at every load
};
