// A profile whose record is a string of bytes, written and read whole: a save's writes can
// be counted and its file compared byte for byte.
#pragma once

#include <cstdint>
#include <string>

#include "basic/source/cStream.h"
#include "game_scene/source/cProfile.h"

class BytesProfile : public cProfile {
 public:
  void OnAfterLoad() override {}
  void OnAfterSave() override {}
  void Write(cStream& stream) override { stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())); }
  bool Read(cStream& stream) override {
    bytes.assign(static_cast<std::size_t>(stream.GetSize()), '\0');
    return stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size();
  }
  std::uint32_t GetBufferSize() const override { return 0; }
  void Reset() override { bytes.clear(); }
  std::string bytes;
};
