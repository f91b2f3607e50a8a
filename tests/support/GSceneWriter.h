// Writes "gscene" files for tests and sample data: names, texture slots, records of the
// nineteen tables, FVF vertex buffers and 16-bit index buffers, laid out as the reader
// expects (element records of declared buffers first at the vertex-data offset, the
// vertices after them). No checks: tests also use it to make broken files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/source/scene/GSceneRecords.h"
#include "platform/gfx/gfx.h"

class GSceneWriter {
 public:
  // The index of the name, added on first use.
  std::uint32_t Name(const std::string& name);
  // A texture slot naming the texture resource.
  std::uint32_t Texture(const std::string& name);
  // Appends a record to table k; returns its index in the table.
  template <typename Record>
  std::uint32_t Add(GSceneTable k, const Record& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    mTables[k].insert(mTables[k].end(), bytes, bytes + sizeof(Record));
    return static_cast<std::uint32_t>(mTables[k].size() / kGSceneRecordSizes[k]) - 1;
  }
  std::uint32_t Count(GSceneTable k) const {
    return static_cast<std::uint32_t>(mTables[k].size() / kGSceneRecordSizes[k]);
  }
  // A run of vec3 / vec4 / key-time records; returns its range.
  GSceneRange AddVec3s(const std::vector<GSceneVec3>& values);
  GSceneRange AddVec4s(const std::vector<GSceneVec4>& values);
  GSceneRange AddKeyTimes(const std::vector<float>& times);
  std::uint32_t AddVertexBuffer(std::uint32_t fvf, const void* vertices, std::uint32_t stride,
                                std::uint32_t count);
  // A buffer declared by vertex elements (format -1); the end record is not included.
  std::uint32_t AddDeclaredVertexBuffer(const std::vector<platform::VertexElement>& elements, const void* vertices,
                                        std::uint32_t stride, std::uint32_t count);
  std::uint32_t AddIndexBuffer(const std::vector<std::uint16_t>& indices);

  // Table k starts 2 bytes past a 4-byte boundary of the record block (a valid file the
  // reader must still take).
  void MisalignTable(GSceneTable k) { mMisaligned[k] = true; }

  // The whole file.
  std::string Bytes() const;

 private:
  struct Buffer {
    std::uint32_t fvf, count;
    std::string bytes;
    std::vector<platform::VertexElement> elements;
  };
  std::vector<std::string> mNames;
  std::vector<std::uint32_t> mTextures;
  std::vector<unsigned char> mTables[kGSceneTableCount];
  bool mMisaligned[kGSceneTableCount] = {};
  std::vector<Buffer> mVertexBuffers;
  std::vector<std::vector<std::uint16_t>> mIndexBuffers;
};

// The sample scene of the tests and the sample data: nodes "quad" (static), "sheet"
// (sprite sheet, 2 x 2 cells, clip "run" over frames 0-3), "morph" (positions, clip
// "wave"), "skin" (two-bone quad, clip "bend" turning the upper bone 90 degrees),
// the collision mesh "l_shape", and the motion "window" with the clips "appear",
// "disappear" and "move". Its one texture slot names "sheet_texture".
std::string SampleGSceneBytes();
