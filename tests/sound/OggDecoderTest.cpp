// The Ogg Vorbis decoder on streams made by libvorbisenc in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "sound/source/dsound/cOggDecoder.h"
#include "sound/source/dsound/cSoundFile.h"
#include "sound/source/dsound/cWavDecoder.h"
#include "tests/sound/SoundTestSupport.h"

namespace {

// Keeps an encoded stream and its decoder together. The file refers to the stream, and the decoder
// is made from the file, so the order of the members matters: they are destroyed in reverse, the
// decoder first and the stream last.
struct Opened {
  cMemoryStream stream;
  cSoundFile file;
  std::unique_ptr<cSoundDecoder> decoder;
  explicit Opened(const std::vector<std::uint8_t>& bytes) {
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    file = cSoundFile(&stream, nullptr, 0, static_cast<std::int32_t>(bytes.size()));
    // Create gives null for data it does not accept, and the tests check for that before they use
    // the decoder.
    decoder.reset(cOggDecoder::Create(file));
  }
};

std::vector<std::int16_t> ReadAll(cSoundDecoder& decoder, cSoundCursor& cursor) {
  // Sizes are in bytes and samples have 16 bits, so the sizes are halved here and doubled again
  // for Read. The result is cut to what was really delivered.
  std::vector<std::int16_t> out(decoder.GetSize() / 2);
  std::uint32_t got = decoder.Read(cursor, out.data(), static_cast<std::uint32_t>(out.size() * 2));
  out.resize(got / 2);
  return out;
}

TEST(OggDecoder, GeneratedSineDecodesAtItsFrequency) {
  const int rate = 44100;
  Opened opened(sound_writer::EncodeVorbis(sound_writer::Sine(1000.0, 1.0, 1, rate, 16000), 1, rate, 0.4f));
  ASSERT_NE(opened.decoder, nullptr);
  EXPECT_EQ(opened.file.GetPosition(), 0);
  const cSoundFormat& format = opened.decoder->GetFormat();
  EXPECT_EQ(format.formatTag, 1);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.samplesPerSec, 44100u);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_EQ(format.blockAlign, 2);
  EXPECT_EQ(format.avgBytesPerSec, 88200u);
  EXPECT_EQ(format.size, 18);
  // One second of 44100 frames at 2 bytes each, so the size equals the byte rate.
  EXPECT_EQ(opened.decoder->GetSize(), 88200u);
  EXPECT_NEAR(opened.decoder->GetDuration(), 1.0f, 0.001f);

  cSoundCursor cursor;
  std::vector<std::int16_t> pcm = ReadAll(*opened.decoder, cursor);
  ASSERT_EQ(pcm.size(), 44100u);
  EXPECT_TRUE(cursor.end);
  EXPECT_EQ(cursor.position, 44100u);
  EXPECT_NEAR(cursor.time, 1.0f, 0.001f);
  // Rising zero crossings over the middle half second, and the level.
  int crossings = 0;
  double energy = 0;
  // The range holds 22050 samples, half a second, in which 1000 Hz rises through zero 500 times. A
  // sine with a peak of 16000 has an effective level of 16000 / sqrt(2), about 11314, and the
  // tolerances leave room for the lossy coding.
  for (std::size_t i = 11025; i < 33075; ++i) {
    if (pcm[i - 1] < 0 && pcm[i] >= 0) ++crossings;
    energy += static_cast<double>(pcm[i]) * pcm[i];
  }
  EXPECT_NEAR(crossings, 500, 2);
  EXPECT_NEAR(std::sqrt(energy / 22050), 16000 / std::sqrt(2.0), 800);
}

TEST(OggDecoder, LoopingReadWrapsAndCursorsStayIndependent) {
  Opened opened(sound_writer::EncodeVorbis(sound_writer::Sine(440.0, 0.25, 2, 22050, 8000), 2, 22050, 0.2f));
  ASSERT_NE(opened.decoder, nullptr);
  std::uint32_t size = opened.decoder->GetSize();
  // 0.25 s at 22050 Hz is 5512.5 frames, rounded up to 5513, with 4 bytes for each stereo frame.
  ASSERT_EQ(size, 5513u * 4);
  cSoundCursor whole;
  std::vector<std::int16_t> once = ReadAll(*opened.decoder, whole);

  cSoundCursor looping;
  looping.loop = true;
  // Room for two full passes and 100 samples more, which is 50 stereo frames into the third pass.
  // The position therefore ends at 50 and the end flag stays clear.
  std::vector<std::int16_t> twice(once.size() * 2 + 100);
  EXPECT_EQ(opened.decoder->Read(looping, twice.data(), static_cast<std::uint32_t>(twice.size() * 2)), twice.size() * 2);
  EXPECT_FALSE(looping.end);
  EXPECT_EQ(looping.position, 50u);
  for (std::size_t i = 0; i < twice.size(); ++i) ASSERT_EQ(twice[i], once[i % once.size()]) << i;

  // A second reader from the middle gets the same samples as the first did there.
  cSoundCursor middle;
  middle.position = 1000;
  std::vector<std::int16_t> part(200);
  opened.decoder->Read(middle, part.data(), 400);
  // Positions count frames, while the vector counts samples: frame 1000 in stereo begins at sample
  // 2000, and 400 bytes are 200 samples.
  EXPECT_EQ(part, std::vector<std::int16_t>(once.begin() + 2000, once.begin() + 2200));
}

TEST(OggDecoder, LoopingReadOfABrokenStreamEndsWithALogEntry) {
  LogCapture log;
  Opened opened(sound_writer::EncodeVorbis(sound_writer::Sine(440.0, 0.25, 1, 22050, 8000), 1, 22050, 0.2f));
  ASSERT_NE(opened.decoder, nullptr);
  opened.stream.SetSize(64);  // the stream loses its data under the decoder
  cSoundCursor cursor;
  cursor.loop = true;
  // Four seconds are asked of a quarter-second sound, so the read has to go back to a start that
  // is no longer there. It must give up with a short count instead of looping for ever.
  std::vector<std::int16_t> out(22050 * 4);
  std::uint32_t got = opened.decoder->Read(cursor, out.data(), static_cast<std::uint32_t>(out.size() * 2));
  EXPECT_LT(got, out.size() * 2);
  EXPECT_TRUE(cursor.end);
  EXPECT_NE(log.Text().find("cOggDecoder::Read: no sound data left in the stream, the voice ends"), std::string::npos);
}

TEST(OggDecoder, OneShotReadOfAStreamThatEndsEarlySetsTheEnd) {
  // The stream stops before the length its last page gave: a one-shot voice must still
  // see its end instead of waiting for samples that never come.
  LogCapture log;
  // The sound is 30 seconds long so that much of the stream is still unread when it is cut after
  // the first second.
  Opened opened(sound_writer::EncodeVorbis(sound_writer::Sine(440.0, 30.0, 2, 44100, 8000), 2, 44100, 0.4f));
  ASSERT_NE(opened.decoder, nullptr);
  cSoundCursor cursor;
  std::vector<std::int16_t> out(2 * 44100);  // one second
  const std::uint32_t bytes = static_cast<std::uint32_t>(out.size() * 2);
  ASSERT_EQ(opened.decoder->Read(cursor, out.data(), bytes), bytes);
  opened.stream.SetSize(64);
  // What the decoder had already taken in still comes, then nothing more.
  int reads = 0;
  while (opened.decoder->Read(cursor, out.data(), bytes) > 0 && reads < 30) ++reads;
  // The loop above stops at 30 reads, so a decoder that never ran dry would fail here and not hang
  // the test.
  EXPECT_LT(reads, 30);
  EXPECT_TRUE(cursor.end);
  EXPECT_NE(log.Text().find("cOggDecoder::Read: the stream ends before its length"), std::string::npos) << log.Text();
}

TEST(OggDecoder, RefusesWhatIsNotOggVorbis) {
  // A well-formed sound in another format and a stream without any bytes are both refused with a
  // null decoder.
  Opened wav(sound_writer::WriteWav(sound_writer::Sine(440, 0.1, 1, 8000, 1000), 1, 8000));
  EXPECT_EQ(wav.decoder, nullptr);
  Opened empty({});
  EXPECT_EQ(empty.decoder, nullptr);
}

}  // namespace
