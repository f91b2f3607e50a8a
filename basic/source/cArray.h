// The engine's plain growable array: a block, its capacity and a count that the user of
// the array maintains. Growing allocates exactly the size asked for; it never shrinks
// except to no storage at all. For trivially copyable elements only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <typename Element>
class cArray {
  static_assert(std::is_trivially_copyable<Element>::value, "cArray copies its elements as bytes");

 public:
  cArray() = default;
  ~cArray() { std::free(mData); }
  cArray(const cArray&) = delete;
  cArray& operator=(const cArray&) = delete;

  // Grows to exactly n elements (keeping the old ones), or frees the storage for n = 0;
  // any other n keeps the block as it is. The count is left to the caller.
  void Resize(std::uint32_t n) {
    if (n == 0) {
      std::free(mData);
      mData = nullptr;
      mCapacity = 0;
      return;
    }
    if (n <= mCapacity) return;
    auto* block = static_cast<Element*>(std::malloc(sizeof(Element) * n));
    if (!block) throw std::bad_alloc();
    if (mData) std::memcpy(block, mData, sizeof(Element) * mCapacity);
    std::free(mData);
    mData = block;
    mCapacity = n;
  }

  Element* Data() { return mData; }
  const Element* Data() const { return mData; }
  std::uint32_t Capacity() const { return mCapacity; }
  std::uint32_t Count() const { return mCount; }
  void SetCount(std::uint32_t count) { mCount = count; }
  Element& operator[](std::uint32_t index) { return mData[index]; }
  const Element& operator[](std::uint32_t index) const { return mData[index]; }

 private:
  Element* mData = nullptr;
  std::uint32_t mCapacity = 0;
  std::uint32_t mCount = 0;
};
