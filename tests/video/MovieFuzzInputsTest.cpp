// The movies kept from fuzzing, replayed through the fuzz target's own steps under the
// sanitizers, and a movie with a damaged sound page, whose sound goes on past the hole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/MovieFuzz.h"
#include "graphics/GraphicsTestSupport.h"
#include "support/FuzzInputs.h"

namespace {

class MovieFuzzInputs : public GraphicsTest {
 protected:
  // The bytes of sound the movie gives from its start to its end.
  std::size_t SoundBytes(const std::string& bytes) {
    cMemoryStream stream;
    FillStream(stream, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    cMovieStream movie(cSoundFile(&stream, nullptr, 0, static_cast<std::int32_t>(bytes.size())));
    cSoundCursor cursor;
    movie.Rewind(cursor);
    std::vector<std::uint8_t> sound(17640);
    std::size_t total = 0;
    for (int i = 0; i < 1000 && !cursor.end; ++i) {
      const std::uint32_t got = movie.Read(cursor, sound.data(), static_cast<std::uint32_t>(sound.size()));
      if (got == 0) break;
      total += got;
    }
    delete cursor.state;
    return total;
  }
  LogCapture mLog;
};

TEST_F(MovieFuzzInputs, ArePlayedWithoutFault) {
  ASSERT_TRUE(CreateDevice());
  const std::vector<std::string> files = FuzzInputFiles(VELMORA_FIXTURES "/fuzz", ".ogv");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFileText(file);
    PlayMovieInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), true);
  }
}

TEST_F(MovieFuzzInputs, SoundGoesOnPastADamagedPage) {
  const std::size_t whole = SoundBytes(ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/movies/intro_sample.ogv"));
  const std::size_t damaged = SoundBytes(ReadFileText(VELMORA_FIXTURES "/fuzz/damaged_sound_page.ogv"));
  ASSERT_GT(whole, 0u);
  // One page of 37 is lost, the rest plays.
  EXPECT_GT(damaged, whole * 9 / 10);
  EXPECT_LT(damaged, whole);
}

}  // namespace
