// A model: one node of a "gscene" resource made drawable. Holds a counted reference to
// the scene, the node's draw calls and the instance that animates the node by its kind
// (morph, sprite sheet, skinned); static nodes draw straight from the scene's buffers.
// Built on the thread that builds its owner; updated and drawn on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "basic/source/cColor.h"
#include "basic/source/win32/cNameIdPair.h"
#include "graphics/source/directx/cVertexBuffer.h"
#include "graphics/source/scene/GSceneRecords.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "graphics/source/scene/cModelSubset.h"
#include "platform/gfx/gfx.h"
#include "resource_man/source/cResourcePtr.h"

class cModelInstance;

class cModelRef {
 public:
  cModelRef();
  // SetModel({scene, node}).
  cModelRef(cNameId scene, cNameId node);
  virtual ~cModelRef();
  cModelRef(const cModelRef&) = delete;
  cModelRef& operator=(const cModelRef&) = delete;

  // Points at the node of the registered "gscene" resource; a missing scene or node
  // leaves the model without a node (it then draws nothing).
  void SetModel(const cNameIdPair& sceneAndNode);
  // Shares the other's scene and node with subsets and an instance of its own.
  void Assign(const cModelRef& other);
  void Rebuild();
  void Draw(const cColor& color);
  void SetTextureOffset(float u, float v);

  // The vertices drawn (the own copy, else the node's range of the scene's data) and the
  // node's indices; null without a node.
  const unsigned char* LockVertices();
  void UnlockVertices() { mOwnDirty = true; }
  const std::uint16_t* LockIndices() const;
  void UnlockIndices() const {}

  cGScene* GetScene() const { return mScene ? mScene->GetScene() : nullptr; }
  const GSceneNode* GetNode() const { return mNode; }
  cModelInstance* GetInstance() const { return mInstance.get(); }
  const std::vector<std::unique_ptr<cModelSubset>>& GetSubsets() const { return mSubsets; }
  // The vertex data in use and its layout.
  std::uint32_t GetStride() const;
  std::uint32_t GetFirstVertex() const { return mFirstVertex; }
  std::uint32_t GetEndVertex() const { return mEndVertex; }
  bool HasOwnVertices() const { return !mOwnVertices.empty(); }
  // The own copy's bytes (morphs write here).
  unsigned char* OwnVertices() { return mOwnVertices.data(); }
  void MarkOwnVerticesChanged() { mOwnDirty = true; }
  // Vertices drawn instead of the scene's or the own copy (CPU skinning), in the node's
  // vertex format, one per vertex of the node; null to draw the node's own again. The
  // bytes must outlive the next Draw. They are copied into the device buffer when they are
  // new, and after MarkReplacementChanged.
  void SetReplacementVertices(const std::vector<unsigned char>* bytes) {
    if (bytes != mReplacement) mReplacementDirty = true;
    mReplacement = bytes;
  }
  void MarkReplacementChanged() { mReplacementDirty = true; }

 private:
  void Release();
  // The vertex buffer to draw from, filled; null when there is none.
  cVertexBuffer* PrepareBuffer(std::uint32_t* baseVertex);
  // Fills a model-owned buffer (made in the node's format on first use) with the bytes.
  cVertexBuffer* Upload(std::unique_ptr<cVertexBuffer>& buffer, const std::vector<unsigned char>& bytes);

  cResourcePtr<cGSceneResource> mScene;
  const GSceneNode* mNode = nullptr;
  std::unique_ptr<cModelInstance> mInstance;
  std::vector<unsigned char> mOwnVertices;  // private copy for vertex-animated nodes
  std::unique_ptr<cVertexBuffer> mOwnBuffer;
  std::unique_ptr<cVertexBuffer> mReplacementBuffer;
  const std::vector<unsigned char>* mReplacement = nullptr;
  bool mOwnDirty = false;
  bool mReplacementDirty = false;
  std::uint32_t mFirstVertex = 0;
  std::uint32_t mEndVertex = 0;
  std::vector<std::unique_ptr<cModelSubset>> mSubsets;
};
