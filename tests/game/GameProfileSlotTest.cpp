// The progress record in the slot file: its bytes, and what damaged bytes do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basic/source/cCheckedMemoryStream.h"
#include "basic/source/cMemoryStream.h"
#include "sources/cGameProfile.h"

namespace {

std::string Bytes(cMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size());
}

std::string Written(cGameProfile& profile) {
  cMemoryStream stream;
  profile.Write(stream);
  return Bytes(stream);
}

template <typename T>
std::string Le(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}
std::string Str(const std::string& text) { return Le(static_cast<std::uint32_t>(text.size())) + text; }

// Reads the bytes into the profile through the strict stream the slot file is read with.
bool ReadInto(cGameProfile& profile, const std::string& bytes) {
  cCheckedMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(0, cStream::kBegin);
  try {
    return profile.Read(stream);
  } catch (...) {
    return false;
  }
}

TEST(GameProfileSlot, AFreshRecordIs131BytesOfZerosButItsSetFlagsAndDifficulty) {
  cGameProfile profile;
  const std::string bytes = Written(profile);
  ASSERT_EQ(bytes.size(), 131u);
  std::string expected(131, '\0');
  for (int offset : {12, 53, 62, 101}) expected[offset] = '\x01';
  for (int offset = 92; offset < 96; ++offset) expected[offset] = '\xFF';
  EXPECT_EQ(bytes, expected);
}

// Reading a completion mark creates it; a record that saw the menu has one variable.
TEST(GameProfileSlot, OnlyGameCompleteSetMakesThe170ByteRecord) {
  cGameProfile profile;
  EXPECT_FALSE(profile.IsVariableSet("global", "game_complete"));
  profile.Variable("global", "game_complete") = "true";
  const std::string bytes = Written(profile);
  ASSERT_EQ(bytes.size(), 170u);
  EXPECT_EQ(bytes.substr(33, 43), Le(1u) + Str("global") + Le(1u) + Str("game_complete") + Str("true"));
  EXPECT_EQ(bytes.substr(131, 4), std::string(4, '\xFF')) << "the difficulty moved by 39";
  EXPECT_EQ(bytes[140], '\x01') << "the guide contents flag moved by 39";
  cGameProfile back;
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_TRUE(back.IsVariableSet("global", "game_complete"));
}

}  // namespace
