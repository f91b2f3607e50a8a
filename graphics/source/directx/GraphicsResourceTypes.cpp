/*
 * Enters the graphics resource types in the resource manager, so that resources can be created by
 * type id. The two shader types share one placeholder class and are also tied to their file
 * extensions here; the other types are registered by their own functions.
 * RegisterGraphicsResourceTypes runs them all in a fixed order.
 */
#include "graphics/source/directx/GraphicsResourceTypes.h"

#include "graphics/source/default/cFontResource.h"
#include "graphics/source/directx/PlaceholderShaderResource.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cEffectResource.h"
#include "graphics/source/directx/cPvrImage.h"
#include "graphics/source/directx/cTextureResource.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "graphics/source/scene/cParticlesResource.h"
#include "resource_man/source/cResourceManager.h"

namespace {
// The id is made on the first call and kept, so it does not depend on the order of static
// initialisation.
cNameId HlslTypeId() {
  static const cNameId id("hlsl");
  return id;
}
cNameId GlslTypeId() {
  static const cNameId id("glsl");
  return id;
}
// The creator takes only a name and a source, so the type id comes in as a template argument: each
// type function gives its own creator.
template <cNameId (*Type)()>
cResource* CreatePlaceholder(const cNameId* name, cDataSource* source) {
  return new PlaceholderShaderResource(name, source, Type());
}

}  // namespace

void cDirectGraphics::RegisterPlaceholderShaders() {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterType(HlslTypeId(), &CreatePlaceholder<&HlslTypeId>);
  manager->RegisterType(GlslTypeId(), &CreatePlaceholder<&GlslTypeId>);
  manager->RegisterExtension("hlsl", HlslTypeId());
  manager->RegisterExtension("glsl", GlslTypeId());
}

// In the order of the types: images, shaders, fonts, scenes, particles, effects (composite
// textures join before the images).
void RegisterGraphicsResourceTypes() {
  RegisterPvrReader();
  cTextureResource::Register();
  cDirectGraphics::RegisterPlaceholderShaders();
  RegisterFontResource();
  RegisterGSceneResource();
  RegisterParticlesResource();
  cEffectResource::Register();
}
