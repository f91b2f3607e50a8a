/*
 * Collects names, records and buffers in memory and lays them out as one file only when the bytes
 * are asked for. The adding methods return indices or half-open ranges that callers store in later
 * records, so entries are appended and never moved or removed. Writing changes no state, so a
 * caller may take the bytes, add more and take them again.
 */
#include "support/GSceneWriter.h"

#include <cstring>

namespace {

void Put32(std::string& out, std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }

}  // namespace

// A repeated name gets its first index back, so records that share a name share one entry in the
// string block.
std::uint32_t GSceneWriter::Name(const std::string& name) {
  for (std::uint32_t i = 0; i < mNames.size(); ++i) {
    if (mNames[i] == name) return i;
  }
  mNames.push_back(name);
  return static_cast<std::uint32_t>(mNames.size() - 1);
}

// Slots are not merged: the same name added twice gives two slots holding one name index.
std::uint32_t GSceneWriter::Texture(const std::string& name) {
  mTextures.push_back(Name(name));
  return static_cast<std::uint32_t>(mTextures.size() - 1);
}

// An empty list gives a range whose first equals its end.
GSceneRange GSceneWriter::AddVec3s(const std::vector<GSceneVec3>& values) {
  GSceneRange range{Count(kGSceneVec3), 0};
  for (const GSceneVec3& v : values) Add(kGSceneVec3, v);
  range.end = Count(kGSceneVec3);
  return range;
}

GSceneRange GSceneWriter::AddVec4s(const std::vector<GSceneVec4>& values) {
  GSceneRange range{Count(kGSceneVec4), 0};
  for (const GSceneVec4& v : values) Add(kGSceneVec4, v);
  range.end = Count(kGSceneVec4);
  return range;
}

GSceneRange GSceneWriter::AddKeyTimes(const std::vector<float>& times) {
  GSceneRange range{Count(kGSceneKeyTimes), 0};
  for (float t : times) Add(kGSceneKeyTimes, t);
  range.end = Count(kGSceneKeyTimes);
  return range;
}

// Copies stride * count bytes at once, so the caller's array may go after the call.
std::uint32_t GSceneWriter::AddVertexBuffer(std::uint32_t fvf, const void* vertices, std::uint32_t stride,
                                            std::uint32_t count) {
  mVertexBuffers.push_back({fvf, count, std::string(static_cast<const char*>(vertices), stride * count), {}});
  return static_cast<std::uint32_t>(mVertexBuffers.size() - 1);
}

std::uint32_t GSceneWriter::AddDeclaredVertexBuffer(const std::vector<platform::VertexElement>& elements,
                                                    const void* vertices, std::uint32_t stride, std::uint32_t count) {
  mVertexBuffers.push_back({0xFFFFFFFFu, count, std::string(static_cast<const char*>(vertices), stride * count), elements});
  return static_cast<std::uint32_t>(mVertexBuffers.size() - 1);
}

std::uint32_t GSceneWriter::AddIndexBuffer(const std::vector<std::uint16_t>& indices) {
  mIndexBuffers.push_back(indices);
  return static_cast<std::uint32_t>(mIndexBuffers.size() - 1);
}

std::string GSceneWriter::Bytes() const {
  std::string out;
  Put32(out, 0x4E435347);  // header word, not read
  std::string blob;
  std::vector<std::uint32_t> offsets;
  for (const std::string& name : mNames) {
    // Each offset is taken before its name is appended and counts the closing zeros: "ab" and "c"
    // stand at 0 and 3 in a block of 5 bytes.
    offsets.push_back(static_cast<std::uint32_t>(blob.size()));
    blob += name;
    blob.push_back('\0');
  }
  Put32(out, static_cast<std::uint32_t>(blob.size()));
  out += blob;
  Put32(out, static_cast<std::uint32_t>(offsets.size()));
  for (std::uint32_t o : offsets) Put32(out, o);
  Put32(out, static_cast<std::uint32_t>(mTextures.size()));
  for (std::uint32_t t : mTextures) Put32(out, t);

  // Record block: tables one after the other, each at a 4-byte boundary.
  std::string block;
  for (std::uint32_t k = 0; k < kGSceneTableCount; ++k) {
    while (block.size() % 4) block.push_back('\0');
    // Padding comes before the offset is written, so the offset points at the table's first byte,
    // not at the filler.
    if (mMisaligned[k]) block.append(2, '\0');
    Put32(out, static_cast<std::uint32_t>(block.size()));
    Put32(out, Count(static_cast<GSceneTable>(k)));
    block.append(reinterpret_cast<const char*>(mTables[k].data()), mTables[k].size());
  }
  while (block.size() % 4) block.push_back('\0');

  std::string section;
  const std::uint32_t h0 = 0, h1 = static_cast<std::uint32_t>(mVertexBuffers.size());
  const std::uint32_t h2 = 16 * h1, h3 = static_cast<std::uint32_t>(mIndexBuffers.size());
  // Offsets within the section: 16 bytes per vertex buffer record, then 4 per index count. With
  // three vertex buffers and two index buffers, h2 is 48 and h4 is 56, where the element records
  // begin.
  const std::uint32_t h4 = h2 + 4 * h3;
  std::uint32_t element = 0;
  for (const Buffer& b : mVertexBuffers) {
    Put32(section, b.fvf);
    // First and end of the buffer's run in the shared element list; a buffer made from a format
    // code has an empty run.
    Put32(section, element);
    element += static_cast<std::uint32_t>(b.elements.size());
    Put32(section, element);
    Put32(section, b.count);
  }
  for (const auto& ib : mIndexBuffers) Put32(section, static_cast<std::uint32_t>(ib.size()));
  for (const Buffer& b : mVertexBuffers) {
    // Relies on a vertex element being exactly 8 bytes in memory.
    section.append(reinterpret_cast<const char*>(b.elements.data()), 8 * b.elements.size());
  }
  for (const Buffer& b : mVertexBuffers) section += b.bytes;
  for (const auto& ib : mIndexBuffers) {
    section.append(reinterpret_cast<const char*>(ib.data()), 2 * ib.size());
  }
  // The offsets and the block's size must precede both parts, which is why these are built in
  // strings of their own first.
  for (std::uint32_t h : {h0, h1, h2, h3, h4, 0u}) Put32(out, h);
  Put32(out, static_cast<std::uint32_t>(block.size()));
  Put32(out, 0);
  out += block;
  out += section;
  return out;
}
