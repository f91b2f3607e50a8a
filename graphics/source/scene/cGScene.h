// A loaded "gscene" file: the record block kept as one copy (records are used in place),
// the file's names, the texture slots, the node, motion and collision maps, and the
// vertex and index data of its buffers. Owned by its cGSceneResource; every pointer
// into it stays valid while a reference to that resource is held.
// Every count, offset, range and index of the file is checked while it is read, so a
// scene that exists can be indexed by its records without further checks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/cArray.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cNameId.h"
#include "graphics/source/directx/cIndexBuffer.h"
#include "graphics/source/directx/cVertexBuffer.h"
#include "graphics/source/scene/GSceneRecords.h"
#include "platform/gfx/gfx.h"

class cResource;

class cGScene : public cMemoryStream {
 public:
  // One vertex buffer of the file: its format, its vertices (kept for the checks, picking,
  // morph copies and CPU skinning), and the device buffer made from them (null when
  // there was no device).
  struct VertexData {
    std::int32_t format = 0;  // FVF code, or -1 with the elements
    std::vector<platform::VertexElement> elements;
    std::uint32_t stride = 0;
    std::uint32_t vertexCount = 0;
    std::vector<unsigned char> bytes;
    std::unique_ptr<cVertexBuffer> buffer;
  };
  struct IndexData {
    std::vector<std::uint16_t> indices;
    std::unique_ptr<cIndexBuffer> buffer;
  };
  // An empty device buffer in the format of a scene buffer.
  static std::unique_ptr<cVertexBuffer> NewVertexBuffer(const VertexData& format);

  cGScene();
  ~cGScene() override;
  cGScene(const cGScene&) = delete;
  cGScene& operator=(const cGScene&) = delete;

  // Reads a whole file from the stream's position. On a file that fails its checks the
  // scene is left empty, the reason is in *error, and the result is false.
  bool Read(cStream& input, std::string* error);
  // The stream's own Read stays callable beside the file reader.
  using cMemoryStream::Read;
  // Empties the scene: textures released, buffers deleted, record block freed.
  void Clear();

  // The records of table k, and their count.
  template <typename Record>
  const Record* Records(GSceneTable k) const {
    return reinterpret_cast<const Record*>(mTables[k].first);
  }
  std::uint32_t RecordCount(GSceneTable k) const { return mCounts[k]; }

  const GSceneNode* Node(std::uint32_t i) const { return Records<GSceneNode>(kGSceneNodes) + i; }
  const GSceneMotion* Motion(std::uint32_t i) const { return Records<GSceneMotion>(kGSceneMotions) + i; }
  const float* KeyTimes() const { return Records<float>(kGSceneKeyTimes); }
  const GSceneClip* Clips() const { return Records<GSceneClip>(kGSceneClips); }
  const GSceneVec2* Vec2s() const { return Records<GSceneVec2>(kGSceneVec2); }
  const GSceneVec3* Vec3s() const { return Records<GSceneVec3>(kGSceneVec3); }
  const GSceneVec4* Vec4s() const { return Records<GSceneVec4>(kGSceneVec4); }
  const GSceneBone* Bones() const { return Records<GSceneBone>(kGSceneBones); }

  // Records by name id; null when none (a later record of a name wins).
  const GSceneNode* FindNode(cNameId name) const;
  const GSceneMotion* FindMotion(cNameId name) const;
  const GSceneCollision* FindCollision(cNameId name) const;

  std::uint32_t NameCount() const { return mNames.Count(); }
  cNameId Name(std::uint32_t index) const { return mNames[index]; }

  std::uint32_t TextureCount() const { return static_cast<std::uint32_t>(mTextures.size()); }
  // The texture resource of a slot, null where none was found.
  cResource* Texture(std::uint32_t slot) const { return mTextures[slot]; }

  std::uint32_t VertexBufferCount() const { return static_cast<std::uint32_t>(mVertexData.size()); }
  const VertexData& Vertices(std::uint32_t i) const { return mVertexData[i]; }
  std::uint32_t IndexBufferCount() const { return static_cast<std::uint32_t>(mIndexData.size()); }
  const IndexData& Indices(std::uint32_t i) const { return mIndexData[i]; }

  // The texture resource registered under the name, or null (logged).
  static cResource* FindTexture(const cNameId* name);

  // The scene whose address a record's slot holds.
  static cGScene* FromSlot(const GSceneSlot& slot);

 private:
  struct TablePointers {
    const unsigned char* first = nullptr;
    const unsigned char* end = nullptr;
  };

  // Checks the records against each other, the names, textures and buffers.
  bool CheckRecords(std::string* error) const;
  bool CheckNode(const GSceneNode& node, std::string* error) const;
  bool CheckSkeleton(const GSceneNode& node, std::string* error) const;
  bool CheckMorph(const GSceneNode& node, std::string* error) const;
  void CreateDeviceBuffers();

  TablePointers mTables[kGSceneTableCount];
  std::uint32_t mCounts[kGSceneTableCount] = {};
  cArray<cNameId> mNames;
  std::map<cNameId, const GSceneNode*> mNodes;
  std::map<cNameId, const GSceneMotion*> mMotions;
  std::map<cNameId, const GSceneCollision*> mCollisions;
  std::vector<cResource*> mTextures;  // counted references
  std::vector<VertexData> mVertexData;
  std::vector<IndexData> mIndexData;
  std::vector<std::vector<std::uint64_t>> mAlignedCopies;  // tables the file left unaligned
};
