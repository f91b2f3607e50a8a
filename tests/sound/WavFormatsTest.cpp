// The sample formats a WAV file may hold, heard through the service: each plays as the
// 16-bit samples it stands for, or is refused with a log entry naming file and format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/sound/WavBytes.h"

namespace {

// How the 16-bit samples are written into the file.
enum class Encoding { U8, S16, S24, S32, F32 };

Bytes Encode(const std::vector<std::int16_t>& samples, Encoding encoding) {
  Bytes b;
  for (std::int16_t v : samples) {
    auto u = static_cast<std::uint16_t>(v);
    switch (encoding) {
      case Encoding::U8: b.push_back(static_cast<std::uint8_t>((u >> 8) ^ 0x80)); break;
      case Encoding::S16: Put16(b, u); break;
      // Below the 16 bits something that rounds away, as a real recording has.
      case Encoding::S24: b.push_back(0x50); Put16(b, u); break;
      case Encoding::S32: Put16(b, 0x5A5A); Put16(b, u); break;
      case Encoding::F32: {
        float f = static_cast<float>(v) / 32768.0f;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        Put32(b, bits);
        break;
      }
    }
  }
  return b;
}

// The extension of the extensible record: valid bits, channel mask, and the sub-format
// GUID of a plain format tag.
Bytes Extensible(std::uint16_t validBits, std::uint32_t mask, std::uint16_t subTag) {
  Bytes e;
  Put16(e, 22);
  Put16(e, validBits);
  Put32(e, mask);
  Put16(e, subTag);
  for (std::uint8_t byte : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
    e.push_back(byte);
  return e;
}

Bytes Wav(const Bytes& fmt, const Bytes& data) {
  Bytes c;
  Chunk(c, "fmt ", fmt);
  Chunk(c, "data", data);
  return Riff(c);
}

// Full scale both ways, small values of either sign, and values 8 bits can hold.
const std::vector<std::int16_t> kSamples = {0, 12800, -12800, 32512, -32768, 256, -256, 7680};

TEST_F(SoundServiceTest, EveryPcmAndFloatFormatIsHeardAsItsSixteenBitSamples) {
  struct Case {
    const char* name;
    Bytes fmt;
    Encoding encoding;
    // SDL's converter scales by 32767, not 32768: the wider formats may lose one step.
    int tolerance;
  } cases[] = {
      {"pcm8", Fmt(1, 1, 44100, 8), Encoding::U8, 0},
      {"pcm16", Fmt(1, 2, 44100, 16), Encoding::S16, 0},
      {"extensible16", Fmt(0xFFFE, 2, 44100, 16, Extensible(16, 3, 1)), Encoding::S16, 0},
      {"pcm24", Fmt(1, 1, 44100, 24), Encoding::S24, 1},
      {"extensible24of20", Fmt(0xFFFE, 2, 44100, 24, Extensible(20, 3, 1)), Encoding::S24, 1},
      {"pcm32", Fmt(1, 2, 44100, 32), Encoding::S32, 1},
      {"float32", Fmt(3, 1, 44100, 32, {0, 0}), Encoding::F32, 1},
      {"extensiblefloat", Fmt(0xFFFE, 2, 44100, 32, Extensible(32, 3, 3)), Encoding::F32, 1},
  };
  for (const Case& c : cases) AddFile(std::string(c.name) + ".wav", Wav(c.fmt, Encode(kSamples, c.encoding)));
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int channels = c.fmt[2];
    cSoundVoice* voice = mSnd->GetEffects().Play(Sound(c.name), false);
    ASSERT_NE(voice, nullptr);
    const std::size_t frames = kSamples.size() / channels;
    std::vector<std::int16_t> out = Mix(static_cast<int>(frames) + 4);
    for (std::size_t i = 0; i < frames * 2; ++i) {
      int expected = kSamples[channels == 2 ? i : i / 2];
      EXPECT_LE(std::abs(out[i] - expected), c.tolerance) << i << ": " << out[i] << " for " << expected;
    }
    for (std::size_t i = frames * 2; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << i;
    voice->Stop();
    mSnd->Update(0.01f);
  }
}

TEST_F(SoundServiceTest, AStreamedTwentyFourBitSoundIsConvertedAsEachRefillArrives) {
  // 8 s through a 3 s ring, played in steps that do not divide it: refills wrap around
  // its end in two regions while there are data still to come.
  const int frames = 8 * 44100;
  std::vector<std::int16_t> source = Ramp(frames);
  AddFile("rain.wav", Wav(Fmt(1, 1, 44100, 24), Encode(source, Encoding::S24)));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("rain"), false);
  ASSERT_NE(voice, nullptr);
  std::vector<std::int16_t> heard;
  for (int passes = 0; voice->GetState() != cSoundVoice::kStopped && passes < 80; ++passes) {
    std::vector<std::int16_t> out = Mix(7000);
    heard.insert(heard.end(), out.begin(), out.end());
    Pass();
  }
  ASSERT_EQ(voice->GetState(), cSoundVoice::kStopped);
  ASSERT_GT(heard.size(), source.size() * 2);
  for (std::size_t i = 0; i < source.size() * 2; ++i) ASSERT_LE(std::abs(heard[i] - source[i / 2]), 1) << i;
  for (std::size_t i = source.size() * 2; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST_F(SoundServiceTest, AFormatThatCannotBeMixedIsNamedInTheLogOnce) {
  LogCapture log;
  Bytes otherGuid = Extensible(16, 4, 1);
  for (std::size_t i = 8; i < 24; ++i) otherGuid[i] = static_cast<std::uint8_t>(i - 7);
  struct Case {
    const char* name;
    Bytes fmt;
    const char* format;
  } cases[] = {
      {"adpcm", Fmt(2, 1, 22050, 4, {2, 0, 0xF9, 0x01}), "Microsoft ADPCM, 4 bits, 1 channel, 22050 Hz"},
      {"double", Fmt(3, 1, 44100, 64, {0, 0}), "IEEE float, 64 bits, 1 channel, 44100 Hz"},
      {"alaw", Fmt(0xFFFE, 1, 8000, 8, Extensible(8, 4, 6)), "extensible A-law, 8 bits, 1 channel, 8000 Hz"},
      {"twelve", Fmt(0xFFFE, 1, 44100, 12, Extensible(12, 4, 1)), "extensible PCM, 12 bits, 1 channel, 44100 Hz"},
      {"strange", Fmt(0xFFFE, 1, 44100, 16, otherGuid),
       "extensible, sub-format {04030201-0605-0807-090a-0b0c0d0e0f10}, 16 bits, 1 channel, 44100 Hz"},
      {"surround", Fmt(1, 6, 48000, 16), "PCM, 16 bits, 6 channels, 48000 Hz"},
  };
  for (const Case& c : cases) AddFile(std::string(c.name) + ".wav", Wav(c.fmt, Bytes(96, 0)));
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cSoundResource* sound = Sound(c.name);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->GetDecoder(), nullptr);  // the file reads; only the mixer refuses it
    EXPECT_EQ(mSnd->GetEffects().Play(sound, false), nullptr);
    EXPECT_EQ(mSnd->GetEffects().Play(sound, false), nullptr);
    const std::string entry = std::string("Sound ") + c.name + " (" + mFolder.File(std::string(c.name) + ".wav") +
                              ") is not played: its format cannot be mixed (" + c.format + ").\n";
    EXPECT_EQ(CountOf(log.Text(), entry), 1) << log.Text();
  }
}

}  // namespace
