// A rectangle of whole units: left, top, right, bottom. The virtual screen is (0, 0, 1024, 768).
#pragma once

#include <cstdint>

struct cRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  cRect() = default;
  cRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) : left(l), top(t), right(r), bottom(b) {}
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
};
