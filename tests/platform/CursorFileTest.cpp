// Cursor files: ".cur" images of every kind, ".ani" steps, damaged files, the animation clock.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/cursor.h"
#include "support/CursorWriter.h"

namespace {

using namespace cursor_writer;

// Takes the bytes as a string, since the writers in the support code build files that way. The
// reason for a refusal is optional.
bool Decode(const std::string& bytes, platform::CursorImage* image, std::string* why = nullptr) {
  return platform::DecodeCursorFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image, why);
}

// A cursor file with one image: 32 by 32, with the hotspot at 1, 1.
std::string ArrowCur(const std::string& image) { return CursorFile({{image, 32, 32, 1, 1}}); }

// Writes four bytes, lowest first, over what is there; the string is not made longer, so at + 3
// must lie inside it. A patch at a 16-bit field also replaces the two bytes after it.
std::uint32_t Put(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return v;
}

TEST(CursorFile, EveryImageKindDecodesToTheSamePixels) {
  const Pixels arrow = Arrow();
  // A 32-bit image whose alpha bytes are all zero takes its alpha from the mask.
  std::string noAlpha = DibImage(arrow, 32);
  // The pixels follow a 40-byte header, four bytes each with alpha last: the alpha of pixel 0 is
  // byte 43, that of pixel 1 byte 47.
  for (std::size_t i = 0; i < 32 * 32; ++i) noAlpha[40 + i * 4 + 3] = 0;
  struct Case {
    const char* name;
    std::string image;
  };
  const Case cases[] = {
      {"32-bit", DibImage(arrow, 32)}, {"32-bit without alpha", noAlpha}, {"24-bit", DibImage(arrow, 24)},
      {"8-bit", DibImage(arrow, 8)},   {"4-bit", DibImage(arrow, 4)},      {"1-bit", DibImage(arrow, 1)},
      {"PNG", PngImage(arrow)},
  };
  for (const Case& c : cases) {
    platform::CursorImage image;
    std::string why;
    ASSERT_TRUE(Decode(ArrowCur(c.image), &image, &why)) << c.name << ": " << why;
    ASSERT_EQ(image.frames.size(), 1u) << c.name;
    const platform::CursorFrame& frame = image.frames[0];
    EXPECT_EQ(frame.width, 32) << c.name;
    EXPECT_EQ(frame.height, 32) << c.name;
    EXPECT_EQ(frame.hotX, 1) << c.name;
    EXPECT_EQ(frame.hotY, 1) << c.name;
    // One expected picture for all kinds: palette, mask and row order must each have been undone
    // for the whole image to match.
    EXPECT_EQ(frame.argb, arrow.argb) << c.name;
  }
}

TEST(CursorFile, TakesTheImageNearest32AndClampsTheHotspot) {
  // A colour for each size tells which image was taken: blue for 16, green for 32, red for 48.
  Pixels small{16, 16, std::vector<std::uint32_t>(256, 0xFF0000FFu)};
  Pixels middle{32, 32, std::vector<std::uint32_t>(1024, 0xFF00FF00u)};
  Pixels large{48, 48, std::vector<std::uint32_t>(2304, 0xFFFF0000u)};
  platform::CursorImage image;
  // The wanted image stands last in the file, so taking the first or the largest would fail. Its
  // hotspot of 40, 31 lies outside the 32 columns, so x is drawn back to 31 and y stays.
  ASSERT_TRUE(Decode(CursorFile({{DibImage(small, 32), 16, 16, 0, 0},
                                 {DibImage(large, 32), 48, 48, 0, 0},
                                 {DibImage(middle, 32), 32, 32, 40, 31}}),
                     &image));
  EXPECT_EQ(image.frames[0].argb[0], 0xFF00FF00u);
  EXPECT_EQ(image.frames[0].hotX, 31);
  EXPECT_EQ(image.frames[0].hotY, 31);
  // An icon has no hotspot: its centre serves.
  ASSERT_TRUE(Decode(CursorFile({{DibImage(middle, 32), 32, 32, 1, 32}}, 1), &image));
  EXPECT_EQ(image.frames[0].hotX, 16);
}

TEST(CursorFile, AnimationStepsFollowSequenceAndRates) {
  std::vector<std::string> frames;
  for (std::uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu})
    frames.push_back(ArrowCur(DibImage(Ring(colour), 32)));
  struct Case {
    const char* name;
    Animation animation;
    std::vector<platform::CursorStep> steps;
  };
  // An animation is given as frames, rates, sequence, the header's rate and its flags. Rates count
  // sixtieths of a second: 6 gives 100 ms and 12 gives 200. A rate of 0 is raised to one tick, 16
  // ms. The first case has five steps for four frames, as frame 1 is shown twice; its own rates
  // win over the header's 10. The second has neither list, so each frame is one step of 3 ticks,
  // 50 ms.
  const Case cases[] = {
      {"sequence and rates", {frames, {6, 12, 0, 60, 6}, {0, 1, 2, 3, 1}, 10, 1},
       {{0, 100}, {1, 200}, {2, 16}, {3, 1000}, {1, 100}}},
      {"frames in order at the header's rate", {frames, {}, {}, 3, 1}, {{0, 50}, {1, 50}, {2, 50}, {3, 50}}},
  };
  for (const Case& c : cases) {
    platform::CursorImage image;
    std::string why;
    ASSERT_TRUE(Decode(AniFile(c.animation), &image, &why)) << c.name << ": " << why;
    ASSERT_EQ(image.frames.size(), 4u) << c.name;
    // Column 5 of row 16, a pixel that Ring paints: frame 2 must be the blue one, so frames keep
    // the order of the file whatever the sequence says.
    EXPECT_EQ(image.frames[2].argb[16 * 32 + 5], 0xFF0000FFu) << c.name;
    ASSERT_EQ(image.steps.size(), c.steps.size()) << c.name;
    for (std::size_t s = 0; s < c.steps.size(); ++s) {
      EXPECT_EQ(image.steps[s].frame, c.steps[s].frame) << c.name << " step " << s;
      EXPECT_EQ(image.steps[s].milliseconds, c.steps[s].milliseconds) << c.name << " step " << s;
    }
  }
}

TEST(CursorFile, DamagedFilesAreRefused) {
  const std::string dib = DibImage(Arrow(), 32);
  const std::string cur = ArrowCur(dib);
  const std::string frame = ArrowCur(DibImage(Ring(0xFFFF0000u), 8));
  std::vector<std::pair<const char*, std::string>> cases;
  // Takes the bytes by value, so each case damages its own copy and the good file stays as it was.
  auto patched = [](std::string bytes, std::size_t at, std::uint32_t value) {
    Put(bytes, at, value);
    return bytes;
  };
  cases.push_back({"empty", ""});
  // The file header takes 6 bytes and one directory entry 16, so 20 bytes end inside the entry.
  cases.push_back({"directory cut", cur.substr(0, 20)});
  cases.push_back({"type 3", patched(cur, 2, 3)});
  cases.push_back({"no images", patched(cur, 4, 0) });
  // An entry starts at byte 6, with the image's size 8 bytes into it and its offset 12 bytes in.
  // Values this close to 2^32 would wrap round if offset and size were added in 32 bits.
  cases.push_back({"image past the end", patched(cur, 6 + 12, 0xFFFFFFF0u)});
  cases.push_back({"image size past the end", patched(cur, 6 + 8, 0xFFFFFFFFu)});
  // The mask is the last part of the image, so the missing 4 bytes are its own and the colour
  // pixels are still complete.
  cases.push_back({"mask cut", cur.substr(0, cur.size() - 4)});
  cases.push_back({"width 300", ArrowCur(patched(dib, 4, 300))});
  // The height in the header covers picture and mask together, 64 for 32 rows, so an odd value
  // cannot be halved.
  cases.push_back({"odd height", ArrowCur(patched(dib, 8, 63))});
  // Planes and bits per pixel share these four bytes: 1 in the lower half, 16 in the upper.
  cases.push_back({"16 bits", ArrowCur(patched(dib, 12, 1 | 16 << 16))});
  cases.push_back({"compressed", ArrowCur(patched(dib, 16, 1))});
  cases.push_back({"palette of 300", ArrowCur(patched(DibImage(Arrow(), 8), 32, 300))});
  cases.push_back({"header size past the image", ArrowCur(patched(dib, 0, 0x7FFFFFFF))});
  Animation animation{{frame, frame}, {}, {0, 1}, 10, 1};
  const std::string ani = AniFile(animation);
  cases.push_back({"RIFF size past the end", patched(ani, 4, 0xFFFFFFF0u)});
  // The anih chunk's size stands at byte 16 and its data starts at 20. Within the data the frame
  // count is at 4, so at byte 24 of the file, and the flags are at 32.
  cases.push_back({"anih chunk past its parent", patched(ani, 16, 0x7FFFFFF0u)});
  cases.push_back({"no frames", patched(ani, 24, 0)});
  cases.push_back({"257 frames", patched(ani, 24, 257)});
  // The value 2 leaves the lowest flag clear, the one that says the frames are whole icon or
  // cursor files.
  cases.push_back({"raw frames", patched(ani, 20 + 32, 2)});
  Animation badIndex = animation;
  // Two frames, so 1 is the last valid index.
  badIndex.sequence = {0, 2};
  cases.push_back({"sequence past the frames", AniFile(badIndex)});
  Animation badRate = animation;
  badRate.rates = {5, 5, 5};
  cases.push_back({"rate chunk of three steps for two", AniFile(badRate)});
  Animation missing = animation;
  missing.frames = {frame};
  cases.push_back({"frames missing", AniFile(missing)});
  Animation damagedFrame = animation;
  damagedFrame.frames[1] = frame.substr(0, frame.size() - 10);
  cases.push_back({"damaged frame", AniFile(damagedFrame)});
  for (const auto& c : cases) {
    platform::CursorImage image;
    std::string why;
    EXPECT_FALSE(Decode(c.second, &image, &why)) << c.first;
    EXPECT_FALSE(why.empty()) << c.first;
    // A refusal must give a reason and leave no frames behind, even when the damage comes after a
    // good frame, as in the last case.
    EXPECT_TRUE(image.frames.empty()) << c.first;
  }
}

TEST(CursorFile, ShownAnimationMovesWithItsClock) {
  std::vector<std::string> frames;
  for (std::uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu})
    frames.push_back(ArrowCur(DibImage(Ring(colour), 32)));
  platform::CursorImage image;
  // The steps last 100, 200 and 100 ms, so one round takes 400. The sequence differs from the
  // frame order, so a step number cannot be mistaken for a frame number.
  ASSERT_TRUE(Decode(AniFile({frames, {6, 12, 6}, {2, 0, 1}, 10, 1}), &image));
  platform::CursorHandle cursor = platform::CreateImageCursor(image);
  ASSERT_NE(cursor, nullptr);
  ASSERT_NE(platform::GetCursorImage(cursor), nullptr);
  EXPECT_EQ(platform::GetCursorImage(cursor)->frames.size(), 3u);
  // Not shown: the clock does not move it.
  platform::AnimateCursorTo(150);
  EXPECT_EQ(platform::GetCursorStep(cursor), 0u);
  platform::SetCursor(cursor);
  // Each border is tried from both sides: 99 is still step 0 and 100 is step 1, 299 is step 1 and
  // 300 step 2. At 400 a new round begins, and 550 is 150 ms into it, step 1.
  const std::pair<std::uint64_t, std::size_t> times[] = {{0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {400, 0}, {550, 1}};
  for (const auto& t : times) {
    platform::AnimateCursorTo(t.first);
    EXPECT_EQ(platform::GetCursorStep(cursor), t.second) << t.first << " ms";
  }
  // Setting the shown cursor again keeps its place; another cursor restarts it later.
  platform::SetCursor(cursor);
  EXPECT_EQ(platform::GetCursorStep(cursor), 1u);
  platform::SetCursor(nullptr);
  platform::SetCursor(cursor);
  // The step is back at 0 as soon as the cursor is set, without waiting for the next move of the
  // clock.
  EXPECT_EQ(platform::GetCursorStep(cursor), 0u);
  // Taken off the screen before it is destroyed, so that no destroyed cursor stays the shown one
  // for later tests.
  platform::SetCursor(nullptr);
  platform::DestroyCursor(cursor);
  EXPECT_EQ(platform::GetCursorImage(nullptr), nullptr);
}

}  // namespace
