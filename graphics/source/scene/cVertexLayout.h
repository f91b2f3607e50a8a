// Where the elements of a vertex lie, for a format given as an FVF code or as vertex
// element records: the stride and the offset of an element by usage and usage index.
// Scene files are checked with it before any buffer is made; morphs and CPU skinning
// write through the offsets it finds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"

class cVertexLayout {
 public:
  // An FVF code (format >= 0) or a declaration (format -1 with its elements, the end
  // record not included).
  cVertexLayout(std::int32_t format, const std::vector<platform::VertexElement>& elements);

  // 0 when the format describes no vertex this engine can draw.
  std::uint32_t Stride() const { return mStride; }
  // Byte offset of the element and its size, or false when the format has no such element.
  bool FindElement(std::uint8_t usage, std::uint8_t usageIndex, std::uint32_t* offset,
                   std::uint32_t* size) const;

  struct Element {
    std::uint8_t usage, usageIndex;
    std::uint32_t offset, size;
    std::uint8_t type;  // D3DDECLTYPE
  };
  // The element of that usage and usage index, or null.
  const Element* Find(std::uint8_t usage, std::uint8_t usageIndex) const;

 private:
  // A layout with an element past the stride describes no vertex (it is refused).
  void FitElements();

  std::vector<Element> mElements;
  std::uint32_t mStride = 0;
};
