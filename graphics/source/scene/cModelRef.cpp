/*
 * Turns one scene node into something drawable and keeps its mutable state apart from the shared
 * scene. SetModel and Assign choose scene and node, then Rebuild derives the subsets, the instance
 * and, where the instance asks for it, a private vertex copy. Draw lets the instance prepare its
 * vertices, picks the buffer to use, sets the colour and issues one call per subset. The node and
 * texture pointers are borrowed from the scene, so the scene reference must outlive them.
 */
#include "graphics/source/scene/cModelRef.h"

#include <cstring>

#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "graphics/source/directx/cTextureResource.h"
#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelInstance.h"
#include "graphics/source/scene/cMorphModel.h"
#include "graphics/source/scene/cSkinnedModel.h"
#include "graphics/source/scene/cSpriteSheetModel.h"
#include "platform/gfx/gfx_math.h"

using namespace platform;

// Sections: building, drawing, vertex access.

// --- Building ------------------------------------------------------------------------------

cModelRef::cModelRef() = default;

cModelRef::cModelRef(cNameId scene, cNameId node) { SetModel(cNameIdPair(scene, node)); }

cModelRef::~cModelRef() {
  Release();
  mScene.Reset();
}

// Drops everything Rebuild derives but keeps the scene reference and the node, which is why
// Rebuild can call it first. The replacement bytes are borrowed, so their pointer is only cleared.
void cModelRef::Release() {
  mSubsets.clear();
  mOwnVertices.clear();
  mOwnBuffer.reset();
  mReplacementBuffer.reset();
  mReplacement = nullptr;
  mInstance.reset();
}

void cModelRef::SetModel(const cNameIdPair& sceneAndNode) {
  // The node lies inside the old scene, which may go away when the reference changes below, so the
  // pointer is cleared first.
  mNode = nullptr;
  Release();
  mScene.SetById(sceneAndNode.first);
  cGScene* scene = GetScene();
  if (!scene) return;
  mNode = scene->FindNode(sceneAndNode.second);
  if (mNode) Rebuild();
}

void cModelRef::Assign(const cModelRef& other) {
  // Assigning a model to itself leaves its clip and texture offsets running; going on would clear
  // the node that is to be copied.
  if (&other == this) return;
  mNode = nullptr;
  Release();
  mScene = other.mScene;
  if (!mScene) return;
  mNode = other.mNode;
  if (mNode) Rebuild();
}

// Starts over from the node's record: clip state, texture offsets and replacement vertices are
// lost, and pointers to the old instance or subsets become invalid.
void cModelRef::Rebuild() {
  cGScene* scene = GetScene();
  if (!scene || !mNode) return;
  Release();
  // An index outside the buffer list means a node without vertices; its range is then empty.
  const bool hasBuffer = mNode->vertexBuffer < scene->VertexBufferCount();
  mFirstVertex = hasBuffer ? mNode->vertices.first : 0;
  mEndVertex = hasBuffer ? mNode->vertices.end : 0;
  const auto* subsets = scene->Records<GSceneSubset>(kGSceneSubsets);
  for (std::uint32_t s = mNode->subsets.first; s < mNode->subsets.end; ++s) {
    auto subset = std::make_unique<cModelSubset>(subsets[s]);
    for (std::uint32_t t = subsets[s].textures.first; t < subsets[s].textures.end; ++t) {
      // The texture registry holds texture resources only.
      auto* texture = static_cast<cTextureResource*>(scene->Texture(t));
      subset->textures.push_back(texture ? texture->GetTexture() : nullptr);
    }
    mSubsets.push_back(std::move(subset));
  }
  switch (mNode->kind) {
    case kNodeMorph: mInstance = std::make_unique<cMorphModel>(this); break;
    case kNodeSpriteSheet: mInstance = std::make_unique<cSpriteSheetModel>(this); break;
    case kNodeSkinned: mInstance = std::make_unique<cSkinnedModel>(this); break;
    default: break;
  }
  if (mInstance && mInstance->NeedsOwnVertices() && hasBuffer) {
    const cGScene::VertexData& data = scene->Vertices(mNode->vertexBuffer);
    const unsigned char* first = data.bytes.data() + static_cast<std::size_t>(mFirstVertex) * data.stride;
    mOwnVertices.assign(first, first + static_cast<std::size_t>(mEndVertex - mFirstVertex) * data.stride);
    // The copy holds only this node's vertices, so the range moves to zero: 100 to 140 becomes 0
    // to 40. The bytes had to be taken with the old first vertex before this.
    mEndVertex -= mFirstVertex;
    mFirstVertex = 0;
    mOwnDirty = true;
  }
}

// --- Drawing ----------------------------------------------------------------------------------

std::uint32_t cModelRef::GetStride() const {
  const cGScene* scene = GetScene();
  if (!scene || !mNode || mNode->vertexBuffer >= scene->VertexBufferCount()) return 0;
  return scene->Vertices(mNode->vertexBuffer).stride;
}

// The vertex count comes from the byte count, so 1280 bytes at a stride of 32 upload 40 vertices.
// Scene, node and buffer index must already be checked, as Draw does.
cVertexBuffer* cModelRef::Upload(std::unique_ptr<cVertexBuffer>& buffer, const std::vector<unsigned char>& bytes) {
  const cGScene::VertexData& data = GetScene()->Vertices(mNode->vertexBuffer);
  if (!buffer) buffer = cGScene::NewVertexBuffer(data);
  buffer->SetData(0, bytes.data(), static_cast<std::uint32_t>(bytes.size() / data.stride));
  return buffer.get();
}

cVertexBuffer* cModelRef::PrepareBuffer(std::uint32_t* baseVertex) {
  const cGScene::VertexData& data = GetScene()->Vertices(mNode->vertexBuffer);
  // Replacement vertices win over the own copy, and that wins over the scene's buffer. Replacement
  // bytes begin at the node's first vertex, hence base vertex 0, while the scene's buffer is
  // shared by nodes and needs the node's start.
  if (mReplacement && !mReplacement->empty()) {
    *baseVertex = 0;
    if (mReplacementDirty || !mReplacementBuffer) {
      Upload(mReplacementBuffer, *mReplacement);
      mReplacementDirty = false;
    }
    return mReplacementBuffer.get();
  }
  *baseVertex = mFirstVertex;
  // Null when the scene was loaded without a device; Draw tests for it.
  if (mOwnVertices.empty()) return data.buffer.get();
  if (mOwnDirty || !mOwnBuffer) {
    Upload(mOwnBuffer, mOwnVertices);
    mOwnDirty = false;
  }
  return mOwnBuffer.get();
}

void cModelRef::Draw(const cColor& color) {
  Device* device = GetD3DDevice();
  cGScene* scene = GetScene();
  if (!device || !scene || !mNode || mSubsets.empty()) return;
  if (mNode->vertexBuffer >= scene->VertexBufferCount() || mNode->indexBuffer >= scene->IndexBufferCount()) return;
  cIndexBuffer* indices = scene->Indices(mNode->indexBuffer).buffer.get();
  if (!indices || !indices->GetD3DBuffer()) return;

  // The instance first: CPU skinning chooses the vertices drawn.
  if (mInstance) mInstance->BeforeDraw(nullptr);
  std::uint32_t baseVertex = 0;
  cVertexBuffer* vertices = PrepareBuffer(&baseVertex);
  // BeforeDraw has already run, so this exit must also call AfterDraw to keep the two paired.
  if (!vertices || !vertices->GetD3DBuffer()) {
    if (mInstance) mInstance->AfterDraw();
    return;
  }
  // Through the buffer, so that its record of the last bound buffer stays true.
  vertices->Bind();
  device->SetIndices(indices->GetD3DBuffer());

  // The model colour reaches the first texture stage by one of two ways: through the material when
  // lighting is on, through the texture factor when it is off. These states are not restored after
  // the draw.
  std::uint32_t lighting = 0;
  device->GetRenderState(D3DRS_LIGHTING, &lighting);
  if (lighting) {
    Material material;
    material.diffuse = {color.r, color.g, color.b, color.a};
    material.ambient = material.diffuse;
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  } else {
    device->SetRenderState(D3DRS_TEXTUREFACTOR, PackArgb(color));
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  }

  for (const auto& subset : mSubsets) {
    for (std::uint32_t i = 0; i < subset->textures.size(); ++i) {
      cDirectGraphicsTexture* texture = subset->textures[i];
      if (!texture) continue;  // the stage keeps what it had
      cMatrix& transform = texture->GetMatrix();
      // The third row moves two-component texture coordinates. The offset is multiplied by the
      // scale because it is given in unscaled units: a scale of 0.25 and an offset of 2 move the
      // texture by 0.5. The matrix belongs to the texture, which other subsets may share, so it is
      // written again before each bind.
      transform.m[2][0] = subset->uOffset * transform.m[0][0];
      transform.m[2][1] = subset->vOffset * transform.m[1][1];
      device->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
      texture->Bind(i);
    }
    // Index values count from the node's first vertex: with base vertex 100, index 5 reads vertex
    // 105. The subset's first index counts from the start of the whole index buffer.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<std::int32_t>(baseVertex), 0,
                                 mEndVertex - mFirstVertex, subset->firstIndex, subset->triangleCount);
    // Clears the stages so that an empty slot in a later subset does not pick up this subset's
    // texture.
    for (std::uint32_t i = 0; i < subset->textures.size(); ++i) device->SetTexture(i, nullptr);
  }
  if (mInstance) mInstance->AfterDraw();
}

// Takes effect at the next Draw and lasts until the subsets are rebuilt, which sets the offsets
// back to zero.
void cModelRef::SetTextureOffset(float u, float v) {
  for (const auto& subset : mSubsets) {
    subset->uOffset = u;
    subset->vOffset = v;
  }
}

// --- Vertex access ------------------------------------------------------------------------------

const unsigned char* cModelRef::LockVertices() {
  cGScene* scene = GetScene();
  if (!scene || !mNode || mNode->vertexBuffer >= scene->VertexBufferCount()) return nullptr;
  // The own copy already starts at the node's first vertex; the scene's bytes below cover the
  // whole buffer and need the offset.
  if (!mOwnVertices.empty()) return mOwnVertices.data();
  const cGScene::VertexData& data = scene->Vertices(mNode->vertexBuffer);
  return data.bytes.data() + static_cast<std::size_t>(mFirstVertex) * data.stride;
}

const std::uint16_t* cModelRef::LockIndices() const {
  const cGScene* scene = GetScene();
  if (!scene || !mNode || mNode->indexBuffer >= scene->IndexBufferCount()) return nullptr;
  // The values found here index the result of LockVertices directly, since both count from the
  // node's first vertex.
  return scene->Indices(mNode->indexBuffer).indices.data() + mNode->indices.first;
}
