// The movie stream on movies made by the sample writer: the YUV tables, the sound
// conversion and its timing marks, decoded colours, frame timing, late frames, damaged files.
#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "graphics/GraphicsTestSupport.h"
#include "tools/MovieReader.h"
#include "tools/MovieWriter.h"
#include "video/source/cAudioConverter.h"
#include "video/source/cMovieStream.h"
#include "video/source/cOggFile.h"
#include "video/source/cTheoraStream.h"
#include "video/source/cYuvTables.h"

namespace {

using movie_writer::MovieParams;
using movie_writer::Rgb;

TEST(YuvTables, HoldTheIntegerCoefficients) {
  const cYuvTables& t = BuildYuvTables();
  EXPECT_EQ(t.y[16], 0);
  EXPECT_EQ(t.y[255], 278);
  EXPECT_EQ(t.vRed[0], -205);
  EXPECT_EQ(t.vRed[128], 0);
  EXPECT_EQ(t.uGreen[0], -50);
  EXPECT_EQ(t.vGreen[0], -104);
  EXPECT_EQ(t.uBlue[255], 255);
  // The arithmetic shift rounds negative products down.
  EXPECT_EQ(t.y[0], -19);
  const struct {
    int value;
    int clamped;
  } kClamp[] = {{-32768, 0}, {-1, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {32767, 255}};
  for (const auto& c : kClamp) EXPECT_EQ(t.Clamp(c.value), c.clamped) << c.value;
}

// The row conversion gives exactly the tables' texels: every luma with every pair of
// chroma values, full-width and halved chroma, even and odd first columns, and rows whose
// length is no multiple of the sixteen texels done at once.
TEST(YuvTables, RowConversionMatchesTheTablesForEveryValue) {
  const cYuvTables& t = BuildYuvTables();
  auto expected = [&](unsigned y, unsigned u, unsigned v, std::uint8_t* texel) {
    const std::int32_t luminance = t.y[y];
    texel[0] = t.Clamp(luminance + t.uBlue[u]);
    texel[1] = t.Clamp(luminance - t.uGreen[u] - t.vGreen[v]);
    texel[2] = t.Clamp(luminance + t.vRed[v]);
    texel[3] = 255;
  };
  std::vector<std::uint8_t> ys(256), us(256), vs(256), out(4 * 256), want(4 * 256);
  for (int i = 0; i < 256; ++i) ys[i] = static_cast<std::uint8_t>(i);
  int mismatches = 0;
  for (int u = 0; u < 256 && mismatches == 0; ++u) {
    for (int v = 0; v < 256; ++v) {
      std::fill(us.begin(), us.end(), static_cast<std::uint8_t>(u));
      std::fill(vs.begin(), vs.end(), static_cast<std::uint8_t>(v));
      for (int i = 0; i < 256; ++i) expected(ys[i], u, v, &want[4 * i]);
      // Full-width and halved chroma work out their terms apart.
      for (int xShift : {0, 1}) {
        ConvertRowToBgra(ys.data(), us.data(), vs.data(), 0, xShift, 256, out.data());
        if (out != want) ++mismatches;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);

  struct RowCase {
    const char* name;
    std::uint32_t first;
    int xShift;
    std::uint32_t count;
  };
  const RowCase kRows[] = {{"halved chroma, even start", 0, 1, 200},
                           {"halved chroma, odd start", 3, 1, 197},
                           {"halved chroma, short row", 2, 1, 15},
                           {"full chroma, odd start", 5, 0, 190}};
  std::uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 214013 + 2531011;
    return static_cast<std::uint8_t>(seed >> 16);
  };
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> luma(c.count), blue(256), red(256), got(4 * c.count), wanted(4 * c.count);
    for (auto& b : luma) b = next();
    for (int i = 0; i < 256; ++i) blue[i] = next(), red[i] = next();
    ConvertRowToBgra(luma.data(), blue.data(), red.data(), c.first, c.xShift, c.count, got.data());
    for (std::uint32_t i = 0; i < c.count; ++i) {
      const std::uint32_t chroma = (c.first + i) >> c.xShift;
      expected(luma[i], blue[chroma], red[chroma], &wanted[4 * i]);
    }
    EXPECT_EQ(got, wanted);
  }
}

TEST(AudioConverter, RefusesChannelCountsAndRatesOutsideSaneBounds) {
  const struct {
    int channels;
    long rate;
    bool accepted;
  } kCases[] = {{1, 48000, true}, {2, 44100, true}, {8, 8000, true}, {2, 192000, true}, {0, 44100, false},
                {9, 44100, false}, {2, 7999, false}, {2, 192001, false}, {-1, 44100, false}};
  for (const auto& c : kCases) {
    cAudioConverter converter;
    EXPECT_EQ(converter.Init(c.channels, c.rate), c.accepted) << c.channels << " " << c.rate;
  }
}

TEST(AudioConverter, MakesStereoAt44100) {
  // 44100 Hz stereo passes unchanged.
  cAudioConverter same;
  ASSERT_TRUE(same.Init(2, 44100));
  std::vector<std::int16_t> ramp;
  for (int i = 0; i < 2000; ++i) ramp.push_back(static_cast<std::int16_t>(i * 7 - 5000));
  std::vector<std::int16_t> out;
  same.Convert(ramp.data(), 1000, out);
  EXPECT_EQ(out, ramp);

  // 48000 Hz mono in blocks of odd sizes: the length follows the rate, both sides carry
  // the channel, and a ramp stays a ramp across block borders.
  cAudioConverter mono;
  ASSERT_TRUE(mono.Init(1, 48000));
  std::vector<std::int16_t> input(48000);
  for (int i = 0; i < 48000; ++i) input[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i / 2);
  out.clear();
  for (std::size_t at = 0; at < input.size();) {
    std::size_t count = std::min<std::size_t>(777, input.size() - at);
    mono.Convert(input.data() + at, count, out);
    at += count;
  }
  ASSERT_NEAR(static_cast<double>(out.size()) / 2, 44100.0, 2.0);
  for (std::size_t frame = 0; frame + 1 < out.size() / 2; ++frame) {
    ASSERT_EQ(out[frame * 2], out[frame * 2 + 1]);
    double expected = frame * 48000.0 / 44100.0 / 2;
    ASSERT_NEAR(out[frame * 2], expected, 1.0) << frame;
  }
}

// A movie held in memory, read through its own cursor.
class MovieStreamTest : public GraphicsTest {
 protected:
  std::unique_ptr<cMovieStream> Open(const std::vector<std::uint8_t>& bytes) {
    mBytes = std::make_unique<cMemoryStream>();
    if (!bytes.empty()) mBytes->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    mBytes->Seek(0, cStream::kBegin);
    return std::make_unique<cMovieStream>(cSoundFile(mBytes.get(), nullptr, 0, static_cast<std::int32_t>(bytes.size())));
  }
  ~MovieStreamTest() override {
    for (cSoundCursor* cursor : {&mCursor, &mOther}) delete cursor->state;
  }

  // The texel (x, y) of a texture as red, green, blue.
  Rgb TexelAt(cDirectGraphicsTexture& texture, std::uint32_t x, std::uint32_t y) {
    cTextureLock locked;
    EXPECT_TRUE(texture.Lock(&locked, 0, false));
    if (!locked.bits) return {0, 0, 0};
    const auto* p = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch + x * 4;
    Rgb rgb = {p[2], p[1], p[0]};
    texture.Unlock(0);
    return rgb;
  }

  // Sets the clock, corrects it and copies the frame due then.
  bool ShowAt(cMovieStream& movie, cSoundCursor& cursor, cDirectGraphicsTexture* texture, double t) {
    cOggFile* ogg = cMovieStream::GetOggFile(cursor);
    ogg->clock = t;
    ogg->SyncClock();
    return movie.CopyFrameBGRA(cursor, texture);
  }

  std::unique_ptr<cMemoryStream> mBytes;
  cSoundCursor mCursor;
  cSoundCursor mOther;
  LogCapture mLog;
};

void ExpectColour(const Rgb& got, const Rgb& want, const char* where) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 12) << where << " channel " << i;
}

TEST_F(MovieStreamTest, DecodesTheColourFieldsOfEachSecond) {
  ASSERT_TRUE(CreateDevice());
  MovieParams full;
  MovieParams cropped;
  cropped.pictureX = 2;
  cropped.pictureY = 2;
  cropped.pictureWidth = 60;
  cropped.pictureHeight = 44;
  for (const MovieParams& params : {full, cropped}) {
    auto movie = Open(movie_writer::WriteMovie(params));
    ASSERT_TRUE(movie->HasSound());
    EXPECT_EQ(movie->GetFrameWidth(), static_cast<std::uint32_t>(params.pictureWidth));
    EXPECT_EQ(movie->GetFrameHeight(), static_cast<std::uint32_t>(params.pictureHeight));
    movie->Rewind(mCursor);
    std::unique_ptr<cDirectGraphicsTexture> texture(movie->CreateTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetImageWidth(), static_cast<std::uint32_t>(params.pictureWidth));
    std::uint32_t w = params.pictureWidth, h = params.pictureHeight;
    for (int second = 0; second < params.seconds; ++second) {
      ASSERT_TRUE(ShowAt(*movie, mCursor, texture.get(), second + 0.5));
      ExpectColour(TexelAt(*texture, w / 4, h / 2), movie_writer::FieldColour(params, second, 0), "left");
      ExpectColour(TexelAt(*texture, 3 * w / 4, h / 2), movie_writer::FieldColour(params, second, 1), "right");
      // The corners belong to the picture, not to the white frame around it.
      ExpectColour(TexelAt(*texture, 0, 0), movie_writer::FieldColour(params, second, 0), "top left");
      ExpectColour(TexelAt(*texture, w - 1, h - 1), movie_writer::FieldColour(params, second, 1), "bottom right");
    }
  }
}

// A moving scene through two readers, one copying BGRA and one the raw samples, against
// libtheora's own planes of the same frames: every raw texel is the samples at its place
// and every BGRA texel the tables' conversion of them, also for a picture that starts on
// an odd column and row inside its frame.
TEST_F(MovieStreamTest, EveryTexelIsTheTablesConversionOfTheDecodedSamples) {
  ASSERT_TRUE(CreateDevice());
  const cYuvTables& t = BuildYuvTables();
  MovieParams full;
  full.content = movie_writer::Content::kScene;
  full.sound = false;
  full.seconds = 1;
  MovieParams cropped = full;
  cropped.pictureX = 3;
  cropped.pictureY = 1;
  cropped.pictureWidth = 57;
  cropped.pictureHeight = 45;
  for (const MovieParams& params : {full, cropped}) {
    SCOPED_TRACE(params.pictureX == 0 ? "whole frame" : "odd picture offset");
    const std::vector<std::uint8_t> file = movie_writer::WriteMovie(params);
    // Each frame's samples as V, U, Y, 255 per picture texel, the raw texture's layout.
    std::vector<std::vector<std::uint8_t>> reference;
    movie_reader::DecodeFrames(file, movie_reader::kHighestLevel, [&](const th_ycbcr_buffer& planes) {
      std::vector<std::uint8_t> texels;
      for (int y = params.pictureY; y < params.pictureY + params.pictureHeight; ++y)
        for (int x = params.pictureX; x < params.pictureX + params.pictureWidth; ++x)
          texels.insert(texels.end(), {planes[2].data[(y / 2) * planes[2].stride + x / 2],
                                       planes[1].data[(y / 2) * planes[1].stride + x / 2],
                                       planes[0].data[y * planes[0].stride + x], 255});
      reference.push_back(std::move(texels));
    });
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(params.framesPerSecond * params.seconds));

    auto movie = Open(file);
    movie->Rewind(mCursor);
    movie->Rewind(mOther);
    std::unique_ptr<cDirectGraphicsTexture> bgra(movie->CreateTexture()), yuv(movie->CreateTexture());
    ASSERT_TRUE(bgra && yuv);
    int rawMismatches = 0, bgraMismatches = 0;
    std::set<std::uint32_t> colours;
    for (std::size_t frame = 0; frame < reference.size(); ++frame) {
      const double time = (frame + 0.5) / params.framesPerSecond;
      ASSERT_TRUE(ShowAt(*movie, mCursor, bgra.get(), time));
      cOggFile* other = cMovieStream::GetOggFile(mOther);
      other->clock = time;
      other->SyncClock();
      ASSERT_TRUE(movie->CopyFrameYUV(mOther, yuv.get()));
      cTextureLock a, b;
      ASSERT_TRUE(bgra->Lock(&a, 0, false) && yuv->Lock(&b, 0, false));
      for (int y = 0; y < params.pictureHeight; ++y)
        for (int x = 0; x < params.pictureWidth; ++x) {
          const auto* got = static_cast<const std::uint8_t*>(a.bits) + y * a.pitch + 4 * x;
          const auto* raw = static_cast<const std::uint8_t*>(b.bits) + y * b.pitch + 4 * x;
          const std::uint8_t* want = &reference[frame][4 * (y * params.pictureWidth + x)];
          if (std::memcmp(raw, want, 4) != 0) ++rawMismatches;
          const std::int32_t luminance = t.y[want[2]];
          const std::uint8_t converted[4] = {t.Clamp(luminance + t.uBlue[want[1]]),
                                             t.Clamp(luminance - t.uGreen[want[1]] - t.vGreen[want[0]]),
                                             t.Clamp(luminance + t.vRed[want[0]]), 255};
          if (std::memcmp(got, converted, 4) != 0) ++bgraMismatches;
          std::uint32_t colour;
          std::memcpy(&colour, got, 4);
          colours.insert(colour);
        }
      bgra->Unlock(0);
      yuv->Unlock(0);
    }
    EXPECT_EQ(rawMismatches, 0);
    EXPECT_EQ(bgraMismatches, 0);
    // The scene has gradients and edges in many colours, not a few flat fields.
    EXPECT_GT(colours.size(), 1000u);
  }
}

TEST_F(MovieStreamTest, FramesWaitForTheirTimeAndLateFramesLowerTheQuality) {
  ASSERT_TRUE(CreateDevice());
  MovieParams params;
  auto movie = Open(movie_writer::WriteMovie(params));
  movie->Rewind(mCursor);
  std::unique_ptr<cDirectGraphicsTexture> texture(movie->CreateTexture());
  cTheoraStream* theora = cMovieStream::GetOggFile(mCursor)->GetTheora();
  ASSERT_NE(theora, nullptr);
  int bestLevel = theora->GetPostProcessingLevel();

  ASSERT_TRUE(ShowAt(*movie, mCursor, texture.get(), 0.0));
  EXPECT_EQ(theora->GetDecodedFrames(), 1u);
  EXPECT_NEAR(theora->GetFrameTime(), 1.0 / 12, 1e-9);
  // Still within the first frame: nothing new is decoded.
  ASSERT_TRUE(ShowAt(*movie, mCursor, texture.get(), 0.08));
  EXPECT_EQ(theora->GetDecodedFrames(), 1u);
  ASSERT_TRUE(ShowAt(*movie, mCursor, texture.get(), 0.09));
  EXPECT_EQ(theora->GetDecodedFrames(), 2u);

  // A jump of two seconds: the frames between are late, decoded but not counted.
  ASSERT_TRUE(ShowAt(*movie, mCursor, texture.get(), 2.5));
  EXPECT_EQ(theora->GetDecodedFrames(), 3u);
  EXPECT_LT(theora->GetPostProcessingLevel(), bestLevel);
  ExpectColour(TexelAt(*texture, 16, 24), movie_writer::FieldColour(params, 2, 0), "after the jump");

  // Past the end: no frame is ready, the last picture stays and the video is over.
  EXPECT_TRUE(movie->HasMore(mCursor) || !theora->HasMoreVideo());
  EXPECT_FALSE(ShowAt(*movie, mCursor, texture.get(), 10.0));
  ShowAt(*movie, mCursor, texture.get(), 10.0);
  EXPECT_FALSE(theora->HasMoreVideo());
  ExpectColour(TexelAt(*texture, 16, 24), movie_writer::FieldColour(params, 2, 0), "after the end");
}

TEST_F(MovieStreamTest, SoundIsStereoAt44100AndItsMarksSteerThePictureClock) {
  MovieParams params;  // 48 kHz mono
  auto movie = Open(movie_writer::WriteMovie(params));
  EXPECT_EQ(movie->GetFormat().samplesPerSec, 44100u);
  EXPECT_EQ(movie->GetFormat().channels, 2u);
  EXPECT_GE(movie->GetSize(), 3u * 176400);  // the device buffer gets its three seconds
  movie->Rewind(mCursor);
  cOggFile* ogg = cMovieStream::GetOggFile(mCursor);

  // Before any mark has been played the picture runs on the frame clock.
  ogg->clock = 0.75;
  ogg->SyncClock();
  EXPECT_DOUBLE_EQ(ogg->display, 0.75);

  std::vector<std::uint8_t> second(176400);
  EXPECT_EQ(movie->Read(mCursor, second.data(), 176400), 176400u);
  EXPECT_FALSE(mCursor.end);
  // A pure tone: the two sides agree and the peak is near half the full scale.
  const auto* samples = reinterpret_cast<const std::int16_t*>(second.data());
  int peak = 0;
  for (std::size_t i = 0; i + 1 < second.size() / 2; i += 2) {
    ASSERT_EQ(samples[i], samples[i + 1]);
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  EXPECT_NEAR(peak, 16384, 2500);

  // The device has played one second while the frame clock ran ahead: the picture
  // takes the played sound's time.
  mCursor.played = 176400;
  std::vector<std::uint8_t> more(8820);
  movie->Read(mCursor, more.data(), static_cast<std::uint32_t>(more.size()));
  ogg->clock = 1.2;
  ogg->SyncClock();
  EXPECT_LE(ogg->display, 1.0 + 1e-6);
  EXPECT_GT(ogg->display, 0.95);
  // Afterwards the clock runs at the same ratio.
  double ratio = ogg->display / 1.2;
  ogg->clock = 1.5;
  ogg->SyncClock();
  EXPECT_NEAR(ogg->display, 1.5 * ratio, 1e-9);

  // The whole sound: three seconds of converted bytes, then the end.
  std::uint64_t total = 176400 + more.size();
  std::vector<std::uint8_t> rest(176400);
  for (int i = 0; i < 10 && !mCursor.end; ++i) total += movie->Read(mCursor, rest.data(), 176400);
  EXPECT_TRUE(mCursor.end);
  EXPECT_NEAR(static_cast<double>(total), 3.0 * 176400, 4 * 2048);
  EXPECT_EQ(total % 4, 0u);
}

TEST_F(MovieStreamTest, EachCursorHasItsOwnDemuxerAndClock) {
  ASSERT_TRUE(CreateDevice());
  auto movie = Open(movie_writer::WriteMovie(MovieParams()));
  movie->Rewind(mCursor);
  movie->Rewind(mOther);
  ASSERT_NE(mCursor.state, mOther.state);
  std::unique_ptr<cDirectGraphicsTexture> a(movie->CreateTexture()), b(movie->CreateTexture());
  ASSERT_TRUE(ShowAt(*movie, mCursor, a.get(), 2.5));
  ASSERT_TRUE(ShowAt(*movie, mOther, b.get(), 0.5));
  EXPECT_FLOAT_EQ(movie->GetTime(mCursor), 2.5f);
  EXPECT_FLOAT_EQ(movie->GetTime(mOther), 0.5f);
  ExpectColour(TexelAt(*a, 16, 24), movie_writer::FieldColour(MovieParams(), 2, 0), "first reader");
  ExpectColour(TexelAt(*b, 16, 24), movie_writer::FieldColour(MovieParams(), 0, 0), "second reader");
  // Rewinding gives a new demuxer from the start.
  cSoundCursorState* old = mCursor.state;
  movie->Rewind(mCursor);
  EXPECT_NE(mCursor.state, old);
  EXPECT_FLOAT_EQ(movie->GetTime(mCursor), 0.0f);
}

TEST_F(MovieStreamTest, AdvanceMovesTheClockByTheFrameTimeOnly) {
  auto movie = Open(movie_writer::WriteMovie(MovieParams()));
  movie->Rewind(mCursor);
  cWin32Data::Instance()->SetFrameTime(0.25f);
  movie->Advance(mCursor, 5.0f);
  EXPECT_DOUBLE_EQ(cMovieStream::GetOggFile(mCursor)->clock, 0.25);
  // An inactive application measures no frame time: the clock stands.
  cWin32Data::Instance()->SetFrameTime(0.0f);
  movie->Advance(mCursor, 5.0f);
  EXPECT_DOUBLE_EQ(cMovieStream::GetOggFile(mCursor)->clock, 0.25);
  movie->ResetClock(mCursor);
  EXPECT_DOUBLE_EQ(cMovieStream::GetOggFile(mCursor)->clock, 0.0);
}

TEST_F(MovieStreamTest, StoppingEndsTheStreams) {
  ASSERT_TRUE(CreateDevice());
  MovieParams silent;
  silent.sound = false;
  auto quiet = Open(movie_writer::WriteMovie(silent));
  EXPECT_FALSE(quiet->HasSound());
  quiet->Rewind(mCursor);
  EXPECT_TRUE(quiet->HasMore(mCursor));
  std::vector<std::uint8_t> buffer(4096);
  EXPECT_EQ(quiet->Read(mCursor, buffer.data(), 4096), 0u);
  EXPECT_TRUE(mCursor.end);
  quiet->StopStreams(mCursor);
  EXPECT_FALSE(quiet->HasMore(mCursor));
}

TEST_F(MovieStreamTest, DamagedFilesEndTheirStreamsWithoutHarm) {
  ASSERT_TRUE(CreateDevice());
  std::vector<std::uint8_t> good = movie_writer::WriteMovie(MovieParams());
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
  std::vector<std::uint8_t> scrambled = good;
  for (std::size_t i = scrambled.size() / 3; i < scrambled.size() / 3 + 600; ++i) scrambled[i] ^= 0x5A;
  std::vector<std::uint8_t> noise(5000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);

  for (const auto* bytes : {&cut, &scrambled}) {
    auto movie = Open(*bytes);
    movie->Rewind(mCursor);
    std::unique_ptr<cDirectGraphicsTexture> texture(movie->CreateTexture());
    ASSERT_TRUE(texture);
    for (double t = 0; t < 4; t += 0.1) ShowAt(*movie, mCursor, texture.get(), t);
    std::vector<std::uint8_t> sound(176400);
    for (int i = 0; i < 5 && !mCursor.end; ++i) movie->Read(mCursor, sound.data(), 176400);
    EXPECT_TRUE(mCursor.end);
    EXPECT_FALSE(cMovieStream::GetOggFile(mCursor)->GetTheora()->HasMoreVideo());
  }
  EXPECT_NE(mLog.Text().find("Ogg stream:"), std::string::npos);

  const std::vector<std::uint8_t> empty;
  for (const std::vector<std::uint8_t>* bytes : {static_cast<const std::vector<std::uint8_t>*>(&noise), &empty}) {
    auto movie = Open(*bytes);
    EXPECT_FALSE(movie->HasSound());
    EXPECT_EQ(movie->GetFrameWidth(), 0u);
    EXPECT_EQ(movie->CreateTexture(), nullptr);
    movie->Rewind(mCursor);
    EXPECT_FALSE(movie->HasMore(mCursor));
    EXPECT_FALSE(movie->CopyFrameBGRA(mCursor, nullptr));
  }
}

// The movie with one byte of a Theora data page changed, the page chosen as the first
// that ends after `seconds`; its checksum then fails and libogg drops the whole page.
std::vector<std::uint8_t> WithDamagedTheoraPage(const std::vector<std::uint8_t>& movie, double seconds,
                                                const MovieParams& params) {
  std::vector<std::uint8_t> out = movie;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(movie.size()));
  std::memcpy(buffer, movie.data(), movie.size());
  ogg_sync_wrote(&sync, static_cast<long>(movie.size()));
  ogg_page page;
  int theora = -1;
  std::size_t at = 0;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    const std::size_t length = static_cast<std::size_t>(page.header_len + page.body_len);
    if (ogg_page_bos(&page) && page.body_len >= 7 && std::memcmp(page.body, "\x80theora", 7) == 0)
      theora = ogg_page_serialno(&page);
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    // Granule: the last keyframe's number above the shift of 6, the frames since below it.
    const double frame = granule < 0 ? -1.0 : static_cast<double>((granule >> 6) + (granule & 63));
    if (ogg_page_serialno(&page) == theora && !ogg_page_bos(&page) && frame / params.framesPerSecond > seconds) {
      out[at + static_cast<std::size_t>(page.header_len) + static_cast<std::size_t>(page.body_len) / 2] ^= 0x40;
      break;
    }
    at += length;
  }
  ogg_sync_clear(&sync);
  return out;
}

TEST_F(MovieStreamTest, ADamagedPageSkipsToTheNextAndThePictureGoesOn) {
  ASSERT_TRUE(CreateDevice());
  MovieParams params;
  params.seconds = 6;
  params.noise = 60;  // frames large enough to need many pages
  params.sound = false;
  const std::vector<std::uint8_t> good = movie_writer::WriteMovie(params);
  const std::vector<std::uint8_t> damaged = WithDamagedTheoraPage(good, 2.0, params);
  ASSERT_NE(good, damaged);
  auto movie = Open(damaged);
  movie->Rewind(mCursor);
  std::unique_ptr<cDirectGraphicsTexture> texture(movie->CreateTexture());
  ASSERT_TRUE(texture);
  cTheoraStream* stream = nullptr;
  for (double t = 0; t < 5.5; t += 1.0 / params.framesPerSecond) {
    ShowAt(*movie, mCursor, texture.get(), t);
    stream = cMovieStream::GetOggFile(mCursor)->GetTheora();
    ASSERT_TRUE(stream->HasMoreVideo()) << "the picture ended at " << t;
  }
  // Well past the hole, frames still come in their time.
  EXPECT_GT(stream->GetDecodedFrames(), static_cast<std::uint32_t>(4 * params.framesPerSecond));
  EXPECT_NE(mLog.Text().find("Ogg stream: packets missing, skipped to the next page"), std::string::npos);
}

// The movie with its Theora identification header changed: the coded frame in
// macroblocks, the picture's size and offset. The page's checksum is set anew, so only
// the header's values are wrong.
struct TheoraGeometry {
  int frameBlocksWide, frameBlocksHigh, pictureWidth, pictureHeight, pictureX, pictureY;
};
std::vector<std::uint8_t> WithTheoraGeometry(const std::vector<std::uint8_t>& movie, const TheoraGeometry& g) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(movie.size()));
  std::memcpy(buffer, movie.data(), movie.size());
  ogg_sync_wrote(&sync, static_cast<long>(movie.size()));
  std::vector<std::uint8_t> out;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    unsigned char* b = page.body;
    if (ogg_page_bos(&page) && page.body_len >= 22 && std::memcmp(b, "\x80theora", 7) == 0) {
      b[10] = static_cast<unsigned char>(g.frameBlocksWide >> 8);
      b[11] = static_cast<unsigned char>(g.frameBlocksWide);
      b[12] = static_cast<unsigned char>(g.frameBlocksHigh >> 8);
      b[13] = static_cast<unsigned char>(g.frameBlocksHigh);
      for (int i = 0; i < 3; ++i) {
        b[14 + i] = static_cast<unsigned char>(g.pictureWidth >> (16 - 8 * i));
        b[17 + i] = static_cast<unsigned char>(g.pictureHeight >> (16 - 8 * i));
      }
      b[20] = static_cast<unsigned char>(g.pictureX);
      b[21] = static_cast<unsigned char>(g.pictureY);
      ogg_page_checksum_set(&page);
    }
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
  ogg_sync_clear(&sync);
  return out;
}

TEST_F(MovieStreamTest, FramesBeyondTheCapOrPicturesOutsideTheFrameAreRefused) {
  ASSERT_TRUE(CreateDevice());
  MovieParams params;
  params.sound = false;
  const std::vector<std::uint8_t> good = movie_writer::WriteMovie(params);
  ASSERT_FALSE(good.empty());
  // The unchanged header as the baseline: 4 x 3 macroblocks, the whole 64 x 48 picture.
  ASSERT_EQ(WithTheoraGeometry(good, {4, 3, 64, 48, 0, 0}), good);

  const struct {
    const char* what;
    TheoraGeometry geometry;
  } cases[] = {{"wider than the cap", {258, 3, 64, 48, 0, 0}},
               {"taller than the cap", {4, 258, 64, 48, 0, 0}},
               {"picture wider than the frame", {4, 3, 80, 48, 0, 0}},
               {"picture moved out of the frame", {4, 3, 64, 48, 200, 0}},
               {"no frame", {0, 3, 0, 48, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mLog.Clear();
    auto movie = Open(WithTheoraGeometry(good, c.geometry));
    EXPECT_EQ(movie->GetFrameWidth(), 0u);
    std::unique_ptr<cDirectGraphicsTexture> texture(movie->CreateTexture());
    EXPECT_EQ(texture, nullptr);
    movie->Rewind(mCursor);
    EXPECT_FALSE(movie->HasMore(mCursor));
    EXPECT_FALSE(movie->CopyFrameBGRA(mCursor, texture.get()));
    EXPECT_NE(mLog.Text().find("Theora stream:"), std::string::npos) << mLog.Text();
  }

  // The widest frame taken: its picture is cut to the cap.
  auto widest = Open(WithTheoraGeometry(good, {257, 3, 4100, 48, 0, 0}));
  EXPECT_EQ(widest->GetFrameWidth(), cTheoraStream::kMaxFrameSide);
  std::unique_ptr<cDirectGraphicsTexture> texture(widest->CreateTexture());
  ASSERT_NE(texture, nullptr);
  widest->Rewind(mCursor);
  ShowAt(*widest, mCursor, texture.get(), 0.5);
}

}  // namespace
