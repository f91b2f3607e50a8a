/*
 * Loads a scene file into memory, checks every index and range the records use, and then offers
 * the records in place through typed tables and name lookups. Read drives it all: it bounds each
 * section against the bytes left, copies the record block, vertices and indices, stamps the
 * scene's address into the records, runs CheckRecords, and only then resolves textures, fills the
 * lookup maps and creates device buffers. Record pointers refer to the scene's own block or to
 * aligned copies of its tables, so they last until the next Clear or Read. A failed Read leaves
 * the scene empty.
 */
#include "graphics/source/scene/cGScene.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/scene/cSkinnedModel.h"
#include "graphics/source/scene/cVertexLayout.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourceRegistry.h"

static const char kLogSource[] = "..\\..\\graphics\\source\\scene\\cGScene.cpp";

// Sections: reading the file, checking the records, lookups.

namespace {

// A bone chain deeper than this is refused: bone trees are walked recursively.
constexpr std::uint32_t kMaxBoneDepth = 1024;

// Returns false so that a check can report and leave in one statement; error may be null when the
// caller wants no text.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool ReadU32(cStream& input, std::uint32_t* value) { return ReadValue(input, *value); }

// A u32 count of elements of unitSize bytes that must still fit in the input.
bool ReadCount(cStream& input, std::uint32_t unitSize, std::uint32_t* count) {
  if (!ReadU32(input, count)) return false;
  // The product is taken in 64 bits: 0x40000001 elements of 4 bytes would wrap to 4 in 32 bits and
  // pass. Checking before the caller allocates also keeps a bad count from asking for a huge
  // vector.
  return static_cast<std::uint64_t>(*count) * unitSize <= input.GetBytesLeft();
}

// Ranges are half open, so first == end == count is a valid empty range. Requiring first <= end
// matters as well, since otherwise end - first would wrap to a huge count.
bool InRange(const GSceneRange& range, std::uint64_t count) {
  return range.first <= range.end && range.end <= count;
}

std::string Describe(const char* what, std::uint32_t index, const char* problem) {
  return std::string(what) + " " + std::to_string(index) + ": " + problem;
}

}  // namespace

// --- Reading the file ---------------------------------------------------------------------

cGScene::cGScene() = default;

cGScene::~cGScene() { Clear(); }

// Brings the scene back to its empty state, both for destruction and for reuse by Read. Table
// pointers and maps refer to the block and the aligned copies, so all of them have to be dropped
// together. Texture entries may be null, where a texture was not found; the others each hold one
// reference that is given back here.
void cGScene::Clear() {
  for (TablePointers& t : mTables) t = TablePointers();
  std::memset(mCounts, 0, sizeof mCounts);
  mNames.Resize(0);
  mNames.SetCount(0);
  mNodes.clear();
  mMotions.clear();
  mCollisions.clear();
  for (cResource* texture : mTextures) {
    if (texture) texture->ReleaseRef();
  }
  mTextures.clear();
  mVertexData.clear();
  mIndexData.clear();
  mAlignedCopies.clear();
  SetSize(0);
  SetCapacity(0);
  mPosition = 0;
}

// The sections come in a fixed order: header, name blob, name offsets, texture names, record
// table, record block, buffer section. Failures before the block is loaded return directly,
// because Clear has already run and nothing is stored yet; later ones must call Clear first.
bool cGScene::Read(cStream& input, std::string* error) {
  Clear();
  std::uint32_t header = 0, blobSize = 0;
  if (!ReadU32(input, &header) || !ReadCount(input, 1, &blobSize)) {
    return Fail(error, "header or name blob past the end of the file");
  }
  std::vector<char> blob(blobSize);
  if (input.Read(blob.data(), blobSize) != blobSize) return Fail(error, "name blob cut short");

  std::uint32_t nameCount = 0;
  if (!ReadCount(input, 4, &nameCount)) return Fail(error, "name offsets past the end of the file");
  std::vector<std::uint32_t> nameOffsets(nameCount);
  if (nameCount && input.Read(nameOffsets.data(), 4 * nameCount) != 4 * nameCount) {
    return Fail(error, "name offsets cut short");
  }
  std::vector<std::string> names(nameCount);
  for (std::uint32_t i = 0; i < nameCount; ++i) {
    const std::uint32_t at = nameOffsets[i];
    // The terminator must lie inside the blob, since the string below is built by reading up to
    // it. An offset equal to blobSize is already outside, which also refuses any name when the
    // blob is empty.
    const void* nul = at < blobSize ? std::memchr(blob.data() + at, 0, blobSize - at) : nullptr;
    if (!nul) return Fail(error, Describe("name", i, "offset outside the name blob or no terminator"));
    names[i] = std::string(blob.data() + at);
  }

  std::uint32_t textureCount = 0;
  if (!ReadCount(input, 4, &textureCount)) return Fail(error, "texture table past the end of the file");
  std::vector<std::uint32_t> textureNames(textureCount);
  if (textureCount && input.Read(textureNames.data(), 4 * textureCount) != 4 * textureCount) {
    return Fail(error, "texture table cut short");
  }
  for (std::uint32_t j = 0; j < textureCount; ++j) {
    // Textures are stored as indices into the name list. They are checked here because
    // CheckRecords does not see this local table, and Read uses it again after the checks.
    if (textureNames[j] >= nameCount) return Fail(error, Describe("texture", j, "name index out of range"));
  }

  std::uint32_t tables[kGSceneTableCount][2];
  std::uint32_t bufferHeader[6];
  std::uint32_t blockSize = 0, reserved = 0;
  if (!ReadValue(input, tables) || !ReadValue(input, bufferHeader) || !ReadU32(input, &blockSize) ||
      !ReadU32(input, &reserved)) {
    return Fail(error, "record table cut short");
  }
  if (blockSize > input.GetBytesLeft()) return Fail(error, "record block past the end of the file");
  for (std::uint32_t k = 0; k < kGSceneTableCount; ++k) {
    // Each table entry is a byte offset into the block and a record count. Both are widened so
    // that the sum cannot wrap past the comparison with blockSize.
    const std::uint64_t end = static_cast<std::uint64_t>(tables[k][0]) +
                              static_cast<std::uint64_t>(tables[k][1]) * kGSceneRecordSizes[k];
    if (end > blockSize) return Fail(error, Describe("table", k, "records outside the record block"));
  }
  // Every table is checked on its own: bytes shared by two tables (or the scene address
  // written into a node) would change what another table's checks passed.
  {
    struct Span {
      std::uint64_t first, end;
      std::uint32_t table;
    };
    std::vector<Span> spans;
    for (std::uint32_t k = 0; k < kGSceneSpare; ++k) {  // the spare table is never read
      // An empty table owns no bytes, so its offset may fall inside another table without harm.
      if (tables[k][1] == 0) continue;
      const std::uint64_t first = tables[k][0];
      spans.push_back({first, first + static_cast<std::uint64_t>(tables[k][1]) * kGSceneRecordSizes[k], k});
    }
    // Once sorted by start, comparing neighbours is enough, because any overlap shows up in at
    // least one adjacent pair. Tables at 0 to 40 and 32 to 64 fail since 32 < 40, while 0 to 40
    // and 40 to 64 pass.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < spans.size(); ++i) {
      if (spans[i].first < spans[i - 1].end) {
        return Fail(error, Describe("table", spans[i].table, "overlaps another table"));
      }
    }
  }

  // The buffer section: descriptors, index sizes, then element records and vertex data.
  const std::uint64_t sectionStart = input.GetPosition() + blockSize;
  // Cannot wrap below zero, because blockSize was checked against the bytes left.
  const std::uint64_t sectionSize = input.GetSize() - sectionStart;
  // h0, h2 and h4 are byte offsets from sectionStart to the descriptors, index sizes and vertex
  // data; h1 and h3 are the numbers of vertex and index buffers. They are 64-bit so that products
  // such as 16 * h1 do not wrap.
  const std::uint64_t h0 = bufferHeader[0], h1 = bufferHeader[1], h2 = bufferHeader[2],
                      h3 = bufferHeader[3], h4 = bufferHeader[4];
  if (h0 + 16 * h1 > sectionSize) return Fail(error, "vertex-buffer descriptors past the end of the file");
  if (h2 + 4 * h3 > sectionSize) return Fail(error, "index-buffer sizes past the end of the file");
  if (h4 > sectionSize) return Fail(error, "vertex data past the end of the file");

  // The scene is its own memory stream: the record block is read straight into its buffer, and the
  // tables later point there.
  SetSize(blockSize);
  Seek(0, kBegin);
  if (blockSize && input.Read(GetBuffer(), blockSize) != blockSize) {
    Clear();
    return Fail(error, "record block cut short");
  }

  std::vector<GSceneBufferDesc> descs(h1);
  input.Seek(static_cast<std::int64_t>(sectionStart + h0), kBegin);
  if (h1 && input.Read(descs.data(), static_cast<std::uint32_t>(16 * h1)) != 16 * h1) {
    Clear();
    return Fail(error, "vertex-buffer descriptors cut short");
  }
  std::vector<std::uint32_t> indexCounts(h3);
  input.Seek(static_cast<std::int64_t>(sectionStart + h2), kBegin);
  if (h3 && input.Read(indexCounts.data(), static_cast<std::uint32_t>(4 * h3)) != 4 * h3) {
    Clear();
    return Fail(error, "index-buffer sizes cut short");
  }

  // Element records sit at the start of the data; the vertices follow the last of them.
  std::uint64_t elementEnd = 0;
  for (std::uint32_t i = 0; i < h1; ++i) {
    const GSceneBufferDesc& d = descs[i];
    // A format of zero or more describes the vertex by itself and must come with an empty element
    // range. Format -1 takes its layout from the element records instead; any other negative value
    // is refused.
    if (d.format >= 0 ? d.firstElement != d.endElement : (d.format != -1 || d.firstElement > d.endElement)) {
      Clear();
      return Fail(error, Describe("vertex buffer", i, "bad format or element range"));
    }
    // The element records are shared by the buffers, so their total is the highest end any
    // descriptor names: ranges 0 to 4 and 2 to 7 mean 7 records, or 56 bytes.
    if (d.endElement > elementEnd) elementEnd = d.endElement;
  }
  if (h4 + 8 * elementEnd > sectionSize) {
    Clear();
    return Fail(error, "vertex elements past the end of the file");
  }
  std::vector<platform::VertexElement> allElements(elementEnd);
  input.Seek(static_cast<std::int64_t>(sectionStart + h4), kBegin);
  if (elementEnd && input.Read(allElements.data(), static_cast<std::uint32_t>(8 * elementEnd)) != 8 * elementEnd) {
    Clear();
    return Fail(error, "vertex elements cut short");
  }
  // The stream now stands right behind the element records. Vertex buffers, then index buffers,
  // are read from here one after another without seeking, so the order of the two loops is part of
  // the file format. dataLeft shrinks with each and bounds the next.
  std::uint64_t dataLeft = sectionSize - h4 - 8 * elementEnd;
  mVertexData.resize(h1);
  for (std::uint32_t i = 0; i < h1; ++i) {
    const GSceneBufferDesc& d = descs[i];
    VertexData& v = mVertexData[i];
    v.format = d.format;
    v.elements.assign(allElements.begin() + d.firstElement, allElements.begin() + d.endElement);
    // A declaration ends at its first end record, as the device reads it.
    for (std::size_t e = 0; e < v.elements.size(); ++e) {
      if (v.elements[e].stream == 0xFF) {
        v.elements.resize(e);
        break;
      }
    }
    // The stride is derived from the layout and not read from the file, so the elements must be
    // cut at their end record before this.
    v.stride = cVertexLayout(v.format, v.elements).Stride();
    v.vertexCount = d.vertexCount;
    const std::uint64_t bytes = static_cast<std::uint64_t>(v.stride) * d.vertexCount;
    // Tested before the resize, so the vertex count cannot request more memory than the file has
    // data for. With a stride of 32, 100 vertices need 3200 bytes. A zero stride would let any
    // count pass and is refused on its own.
    if (v.stride == 0 || bytes > dataLeft) {
      Clear();
      return Fail(error, Describe("vertex buffer", i, v.stride == 0 ? "format has no vertex layout"
                                                                      : "vertices past the end of the file"));
    }
    v.bytes.resize(bytes);
    if (bytes && input.Read(v.bytes.data(), static_cast<std::uint32_t>(bytes)) != bytes) {
      Clear();
      return Fail(error, Describe("vertex buffer", i, "vertices cut short"));
    }
    dataLeft -= bytes;
  }
  mIndexData.resize(h3);
  for (std::uint32_t i = 0; i < h3; ++i) {
    // Indices are 16 bits wide, two bytes each.
    const std::uint64_t bytes = 2ull * indexCounts[i];
    if (bytes > dataLeft) {
      Clear();
      return Fail(error, Describe("index buffer", i, "indices past the end of the file"));
    }
    mIndexData[i].indices.resize(indexCounts[i]);
    if (bytes && input.Read(mIndexData[i].indices.data(), static_cast<std::uint32_t>(bytes)) != bytes) {
      Clear();
      return Fail(error, Describe("index buffer", i, "indices cut short"));
    }
    dataLeft -= bytes;
  }

  unsigned char* block = GetBuffer();
  for (std::uint32_t k = 0; k < kGSceneTableCount; ++k) {
    mCounts[k] = tables[k][1];
    if (!block) continue;  // an empty block: every table is empty
    const std::size_t bytes = static_cast<std::size_t>(tables[k][1]) * kGSceneRecordSizes[k];
    unsigned char* first = block + tables[k][0];
    // Records are read in place as 32-bit fields: a table the file does not align is
    // read from an aligned copy.
    if (reinterpret_cast<std::uintptr_t>(first) % 4 != 0 && bytes > 0) {
      // Rounds up to whole elements of eight bytes, so a table of 10 bytes takes two. From here on
      // the table lives in the copy: first is redirected, and the stamps below go there too.
      mAlignedCopies.emplace_back((bytes + 7) / 8);
      first = reinterpret_cast<unsigned char*>(mAlignedCopies.back().data());
      std::memcpy(first, block + tables[k][0], bytes);
    }
    mTables[k].first = first;
    mTables[k].end = first + bytes;
  }
  mNames.Resize(nameCount);
  mNames.SetCount(nameCount);
  for (std::uint32_t i = 0; i < nameCount; ++i) mNames[i] = cNameId(names[i]);
  // The list needs its full length now, because CheckNode measures subset texture ranges against
  // it. The entries stay null until the checks have passed.
  mTextures.assign(textureCount, nullptr);

  // The reader's own bytes go in before the checks, so that what was checked is what is used.
  cGScene* self = this;
  // Clears the whole slot, then writes this scene's address at its start, where FromSlot reads it
  // back. The address is that of this object, so a loaded scene must not be moved or copied to
  // another place while its records are in use.
  auto stamp = [self](GSceneSlot& slot) {
    std::memset(slot.bytes, 0, sizeof slot.bytes);
    std::memcpy(slot.bytes, &self, sizeof self);
  };
  // The tables are kept as const bytes. The cast is for the stamping here; the maps below then
  // take their pointers from the same arrays.
  auto* nodes = reinterpret_cast<GSceneNode*>(const_cast<unsigned char*>(mTables[kGSceneNodes].first));
  auto* motions = reinterpret_cast<GSceneMotion*>(const_cast<unsigned char*>(mTables[kGSceneMotions].first));
  auto* collisions = reinterpret_cast<GSceneCollision*>(const_cast<unsigned char*>(mTables[kGSceneCollisions].first));
  for (std::uint32_t i = 0; i < mCounts[kGSceneNodes]; ++i) stamp(nodes[i].scene);
  for (std::uint32_t i = 0; i < mCounts[kGSceneMotions]; ++i) stamp(motions[i].scene);
  for (std::uint32_t i = 0; i < mCounts[kGSceneCollisions]; ++i) stamp(collisions[i].scene);

  if (!CheckRecords(error)) {
    Clear();
    return false;
  }

  // Only a scene that passed gets its textures: a refused file logs no missing texture.
  for (std::uint32_t j = 0; j < textureCount; ++j) {
    cNameId name = mNames[textureNames[j]];
    cResource* texture = FindTexture(&name);
    // Only a texture whose reference was really taken is stored, so that Clear releases exactly
    // what was added. A missing texture leaves a null entry and does not fail the load.
    if (texture && texture->AddRef() > 0) mTextures[j] = texture;
  }
  // The name indices were proven by CheckRecords, so they are used without a test. When two
  // records share a name, the later one replaces the earlier in the map.
  for (std::uint32_t i = 0; i < mCounts[kGSceneNodes]; ++i) mNodes[mNames[nodes[i].name]] = &nodes[i];
  for (std::uint32_t i = 0; i < mCounts[kGSceneMotions]; ++i) mMotions[mNames[motions[i].name]] = &motions[i];
  for (std::uint32_t i = 0; i < mCounts[kGSceneCollisions]; ++i) {
    mCollisions[mNames[collisions[i].name]] = &collisions[i];
  }
  CreateDeviceBuffers();
  return true;
}

// Read cut the list at its end record, so the device's end marker is put back on a copy before the
// buffer is made. The new buffer holds no vertices yet; the caller fills it.
std::unique_ptr<cVertexBuffer> cGScene::NewVertexBuffer(const VertexData& format) {
  if (format.format >= 0) return std::make_unique<cVertexBuffer>(format.format, nullptr, 0);
  std::vector<platform::VertexElement> list = format.elements;
  list.push_back(platform::kVertexElementEnd);
  return std::make_unique<cVertexBuffer>(-1, list.data(), static_cast<std::uint32_t>(list.size()));
}

void cGScene::CreateDeviceBuffers() {
  // Without a device the scene still loads: the vertex and index copies in memory remain and only
  // the device buffers are absent.
  if (!GetD3DDevice()) return;
  // A buffer whose creation failed stays without device buffer and draws nothing.
  for (VertexData& v : mVertexData) {
    // Empty buffers get no device buffer, so v.buffer can be null in a loaded scene.
    if (v.vertexCount == 0) continue;
    v.buffer = NewVertexBuffer(v);
    v.buffer->SetData(0, v.bytes.data(), v.vertexCount);
  }
  for (IndexData& i : mIndexData) {
    if (i.indices.empty()) continue;
    const std::uint32_t count = static_cast<std::uint32_t>(i.indices.size());
    i.buffer = std::make_unique<cIndexBuffer>();
    i.buffer->SetCount(count);
    if (std::uint16_t* data = i.buffer->Lock(0, count)) std::memcpy(data, i.indices.data(), 2 * i.indices.size());
    i.buffer->Unlock();
  }
}

// --- Checking the records -------------------------------------------------------------------

bool cGScene::CheckRecords(std::string* error) const {
  const std::uint32_t names = mNames.Count();
  const GSceneClip* clips = Clips();
  // Shared by nodes and motions. The range is tested first, because the loop then indexes the clip
  // table with it.
  auto checkClips = [&](const GSceneRange& range, const char* what, std::uint32_t i) {
    if (!InRange(range, mCounts[kGSceneClips])) return Fail(error, Describe(what, i, "clip range out of bounds"));
    for (std::uint32_t c = range.first; c < range.end; ++c) {
      if (clips[c].name >= names) return Fail(error, Describe("clip", c, "name index out of range"));
    }
    return true;
  };
  for (std::uint32_t i = 0; i < mCounts[kGSceneNodes]; ++i) {
    const GSceneNode& node = *Node(i);
    if (node.name >= names) return Fail(error, Describe("node", i, "name index out of range"));
    if (!checkClips(node.clips, "node", i)) return false;
    if (!CheckNode(node, error)) {
      // CheckNode and its helpers do not know the node's index, so it is put in front of their
      // text here.
      if (error) *error = "node " + std::to_string(i) + ", " + *error;
      return false;
    }
  }
  for (std::uint32_t i = 0; i < mCounts[kGSceneMotions]; ++i) {
    const GSceneMotion& m = *Motion(i);
    if (m.name >= names) return Fail(error, Describe("motion", i, "name index out of range"));
    if (!InRange(m.keyTimes, mCounts[kGSceneKeyTimes]) || !InRange(m.scaleKeys, mCounts[kGSceneVec3]) ||
        !InRange(m.rotationKeys, mCounts[kGSceneVec4]) || !InRange(m.translationKeys, mCounts[kGSceneVec3]) ||
        !InRange(m.colorKeys, mCounts[kGSceneVec4])) {
      return Fail(error, Describe("motion", i, "key range out of bounds"));
    }
    if (!checkClips(m.clips, "motion", i)) return false;
  }
  const auto* collisions = Records<GSceneCollision>(kGSceneCollisions);
  const auto* corners = Records<std::uint16_t>(kGSceneCollisionIndices);
  for (std::uint32_t i = 0; i < mCounts[kGSceneCollisions]; ++i) {
    const GSceneCollision& c = collisions[i];
    if (c.name >= names) return Fail(error, Describe("collision mesh", i, "name index out of range"));
    if (!InRange(c.positions, mCounts[kGSceneVec3]) || !InRange(c.indices, mCounts[kGSceneCollisionIndices])) {
      return Fail(error, Describe("collision mesh", i, "range out of bounds"));
    }
    // Kind 1 takes every three positions as a triangle, so 9 positions make 3 triangles and 10 are
    // refused.
    if (c.kind == 1 && c.positions.Count() % 3 != 0) {
      return Fail(error, Describe("collision mesh", i, "positions are not whole triangles"));
    }
    if (c.kind == 2) {
      if (c.indices.Count() % 3 != 0) return Fail(error, Describe("collision mesh", i, "indices are not whole triangles"));
      for (std::uint32_t k = c.indices.first; k < c.indices.end; ++k) {
        // Corners count from the start of the mesh's own positions, not from the start of the
        // shared Vec3 table.
        if (corners[k] >= c.positions.Count()) return Fail(error, Describe("collision mesh", i, "index past its positions"));
      }
    }
  }
  return true;
}

// Checks what all kinds share first, then what the kind adds. The order matters: CheckMorph and
// CheckSkeleton index mVertexData with node.vertexBuffer and rely on the test here.
bool cGScene::CheckNode(const GSceneNode& node, std::string* error) const {
  if (!InRange(node.keyTimes, mCounts[kGSceneKeyTimes])) return Fail(error, "key time range out of bounds");
  if (!InRange(node.subsets, mCounts[kGSceneSubsets])) return Fail(error, "subset range out of bounds");
  // Every node's ranges point into its buffers (picking reads them); a node without a
  // buffer may only have empty ranges.
  const bool hasVertices = node.vertexBuffer < mVertexData.size();
  const bool hasIndices = node.indexBuffer < mIndexData.size();
  // Subsets, morphs and skinned nodes need vertices, so for them a missing buffer is an error.
  // Other nodes may carry an index that matches no buffer.
  if (!hasVertices && (node.subsets.Count() > 0 || node.kind == kNodeMorph || node.kind == kNodeSkinned)) {
    return Fail(error, "vertex buffer index out of range");
  }
  // With no buffer the limit is 0, so only the range 0 to 0 passes.
  if (!InRange(node.vertices, hasVertices ? mVertexData[node.vertexBuffer].vertexCount : 0)) {
    return Fail(error, "vertex range outside its buffer");
  }
  if (!hasIndices && node.subsets.Count() > 0) return Fail(error, "index buffer index out of range");
  if (!InRange(node.indices, hasIndices ? mIndexData[node.indexBuffer].indices.size() : 0)) {
    return Fail(error, "index range outside its buffer");
  }
  if (node.subsets.Count() > 0) {
    const std::vector<std::uint16_t>& indices = mIndexData[node.indexBuffer].indices;
    const auto* subsets = Records<GSceneSubset>(kGSceneSubsets);
    const std::uint32_t vertexCount = node.vertices.Count();
    for (std::uint32_t s = node.subsets.first; s < node.subsets.end; ++s) {
      const GSceneSubset& subset = subsets[s];
      if (!InRange(subset.textures, mTextures.size())) return Fail(error, "subset texture range out of bounds");
      // Three indices per triangle, computed in 64 bits: firstIndex 6 with 2 triangles covers
      // indices 6 to 11 and gives end 12.
      const std::uint64_t end = subset.firstIndex + 3ull * subset.triangleCount;
      if (end > indices.size()) return Fail(error, "subset indices outside the index buffer");
      for (std::uint64_t k = subset.firstIndex; k < end; ++k) {
        // Indices are relative to the node's vertex range, not to the buffer: a node owning
        // vertices 100 to 150 may use only 0 to 49.
        if (indices[k] >= vertexCount) return Fail(error, "subset index past the node's vertices");
      }
    }
  }
  switch (node.kind) {
    case kNodeMorph:
      return CheckMorph(node, error);
    case kNodeSpriteSheet: {
      if (node.kindRecord >= mCounts[kGSceneSpriteSheets]) return Fail(error, "sprite sheet index out of range");
      const GSceneSpriteSheet& sheet = Records<GSceneSpriteSheet>(kGSceneSpriteSheets)[node.kindRecord];
      if (sheet.columns == 0) return Fail(error, "sprite sheet without columns");
      return true;
    }
    case kNodeSkinned:
      return CheckSkeleton(node, error);
    // kindRecord is not checked for the remaining kinds, so it must not be used as a table index
    // for them.
    default:
      return true;
  }
}

// Shows that each channel has one key record per key time of the node, and that each key holds a
// value for every vertex. Relies on CheckNode for the vertex buffer and the key time range.
bool cGScene::CheckMorph(const GSceneNode& node, std::string* error) const {
  if (node.kindRecord >= mCounts[kGSceneMorphs]) return Fail(error, "morph index out of range");
  const GSceneMorph& morph = Records<GSceneMorph>(kGSceneMorphs)[node.kindRecord];
  if (!InRange(morph.channels, mCounts[kGSceneMorphChannels])) return Fail(error, "morph channel range out of bounds");
  const VertexData& v = mVertexData[node.vertexBuffer];
  const cVertexLayout layout(v.format, v.elements);
  const std::uint32_t keys = node.keyTimes.Count();
  const auto* channels = Records<GSceneMorphChannel>(kGSceneMorphChannels);
  const auto* morphKeys = Records<GSceneMorphKey>(kGSceneMorphKeys);
  for (std::uint32_t c = morph.channels.first; c < morph.channels.end; ++c) {
    const GSceneMorphChannel& channel = channels[c];
    if (channel.valueKind != 1 && channel.valueKind != 2) return Fail(error, "morph channel of unknown value kind");
    // Kind 1 holds two floats per vertex, 8 bytes from the Vec2 table; kind 2 holds three, 12
    // bytes from the Vec3 table. The vertex element must be at least that large, or writing a
    // value would spill into its neighbour.
    const std::uint32_t valueSize = channel.valueKind == 1 ? 8 : 12;
    std::uint32_t size = 0;
    if (!layout.FindElement(channel.usage, channel.usageIndex, nullptr, &size) || size < valueSize) {
      return Fail(error, "morph channel animates an element the vertex format lacks");
    }
    // A channel stores only its first key; the number comes from the node. With firstKey 10 and 4
    // key times, keys 10 to 13 are used and the table needs at least 14.
    if (static_cast<std::uint64_t>(channel.firstKey) + keys > mCounts[kGSceneMorphKeys]) {
      return Fail(error, "morph keys fewer than the node's key times");
    }
    const std::uint32_t table = channel.valueKind == 1 ? mCounts[kGSceneVec2] : mCounts[kGSceneVec3];
    for (std::uint32_t k = 0; k < keys; ++k) {
      const GSceneRange& values = morphKeys[channel.firstKey + k].values;
      if (!InRange(values, table)) return Fail(error, "morph key values out of bounds");
      if (values.Count() < node.vertices.Count()) return Fail(error, "morph key holds fewer values than vertices");
    }
  }
  return true;
}

// Checks the skin bones, the channels and then the bone tree. The ranges must pass before any of
// the loops, which index the tables directly.
bool cGScene::CheckSkeleton(const GSceneNode& node, std::string* error) const {
  if (node.kindRecord >= mCounts[kGSceneSkeletons]) return Fail(error, "skeleton index out of range");
  const GSceneSkeleton& skeleton = Records<GSceneSkeleton>(kGSceneSkeletons)[node.kindRecord];
  const std::uint32_t names = mNames.Count();
  if (!cSkinnedModel::FormatOf(mVertexData[node.vertexBuffer]).usable) {
    return Fail(error, "skinned vertices without a position, float weights or byte indices");
  }
  if (!InRange(skeleton.skinBones, mCounts[kGSceneSkinBones]) || !InRange(skeleton.rootBones, mCounts[kGSceneBones]) ||
      !InRange(skeleton.channels, mCounts[kGSceneBoneChannels])) {
    return Fail(error, "skeleton range out of bounds");
  }
  const auto* skin = Records<GSceneSkinBone>(kGSceneSkinBones);
  for (std::uint32_t s = skeleton.skinBones.first; s < skeleton.skinBones.end; ++s) {
    if (skin[s].name >= names) return Fail(error, "skin bone name index out of range");
  }
  const std::uint32_t keys = node.keyTimes.Count();
  const auto* channels = Records<GSceneBoneChannel>(kGSceneBoneChannels);
  for (std::uint32_t c = skeleton.channels.first; c < skeleton.channels.end; ++c) {
    const GSceneBoneChannel& channel = channels[c];
    if (channel.bone >= names) return Fail(error, "bone channel name index out of range");
    const GSceneRange* runs[3] = {&channel.scaleKeys, &channel.rotationKeys, &channel.translationKeys};
    const std::uint32_t tables[3] = {mCounts[kGSceneVec3], mCounts[kGSceneVec4], mCounts[kGSceneVec3]};
    for (int r = 0; r < 3; ++r) {
      if (!InRange(*runs[r], tables[r])) return Fail(error, "bone channel keys out of bounds");
      // An empty run is allowed and means the channel does not animate that part; cAnimationTrack
      // then keeps a null pointer. A run with keys needs one per key time, because the track uses
      // the same key index for times and values.
      if (runs[r]->Count() > 0 && runs[r]->Count() < keys) return Fail(error, "bone channel keys fewer than the node's key times");
    }
  }
  // Every bone of the tree once: a bone reached twice means a cycle or a shared subtree.
  const GSceneBone* bones = Bones();
  std::vector<char> seen(mCounts[kGSceneBones], 0);
  struct Pending {
    std::uint32_t bone, depth;
  };
  // An explicit stack takes the place of recursion, so a deep tree can be refused by its depth
  // without first being walked recursively. Roots count as depth 1.
  std::vector<Pending> stack;
  for (std::uint32_t b = skeleton.rootBones.first; b < skeleton.rootBones.end; ++b) stack.push_back({b, 1});
  while (!stack.empty()) {
    const Pending at = stack.back();
    stack.pop_back();
    // Indexing with at.bone is in bounds because root and child ranges are tested before their
    // bones are pushed. Each bone is expanded at most once, so a cycle ends the walk at its first
    // repeat.
    if (seen[at.bone]) return Fail(error, "bone tree has a cycle");
    if (at.depth > kMaxBoneDepth) return Fail(error, "bone tree too deep");
    seen[at.bone] = 1;
    const GSceneBone& bone = bones[at.bone];
    if (bone.name >= names) return Fail(error, "bone name index out of range");
    if (!InRange(bone.children, mCounts[kGSceneBones])) return Fail(error, "bone child range out of bounds");
    for (std::uint32_t child = bone.children.first; child < bone.children.end; ++child) {
      stack.push_back({child, at.depth + 1});
    }
  }
  return true;
}

// --- Lookups -----------------------------------------------------------------------------------

const GSceneNode* cGScene::FindNode(cNameId name) const {
  auto found = mNodes.find(name);
  return found == mNodes.end() ? nullptr : found->second;
}

const GSceneMotion* cGScene::FindMotion(cNameId name) const {
  auto found = mMotions.find(name);
  return found == mMotions.end() ? nullptr : found->second;
}

const GSceneCollision* cGScene::FindCollision(cNameId name) const {
  auto found = mCollisions.find(name);
  return found == mCollisions.end() ? nullptr : found->second;
}

// Looks the texture up in the registry and logs a miss. No reference is added here; Read takes one
// for the entry it stores.
cResource* cGScene::FindTexture(const cNameId* name) {
  cResource* texture = GetTextureRegistry().Find(*name);
  if (texture) return texture;
  std::string text;
  {
    cNameTable* table = cNameTable::Instance();
    // The lock covers only copying the name into text, so it is released before the message is
    // logged.
    cLockGuard lock(&table->Lock());
    text = table->FindString(*name);
  }
  SetLogLocation(kLogLocated, kLogSource, 12);
  LogMessage("Texture '%s' not found\n", text.c_str());
  return nullptr;
}

// The counterpart of the stamp in Read. The bytes are copied out instead of being read through a
// cast, so the slot needs no pointer alignment. The result is valid only while the scene that
// stamped the record is alive.
cGScene* cGScene::FromSlot(const GSceneSlot& slot) {
  cGScene* scene = nullptr;
  std::memcpy(&scene, slot.bytes, sizeof scene);
  return scene;
}
