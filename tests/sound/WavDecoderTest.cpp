// The WAV reader over a file window on a memory stream: header cases byte for byte,
// looping and one-shot reads, and the cases where the data cannot be trusted.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "sound/source/dsound/cSoundFile.h"
#include "sound/source/dsound/cWavDecoder.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/sound/WavBytes.h"

namespace {

// The pattern repeats only after 256 bytes, since 13 is odd, so data read from a wrong offset
// shows unless the error is a multiple of 256.
Bytes Pcm(std::size_t bytes) {
  Bytes b(bytes);
  for (std::size_t i = 0; i < bytes; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return b;
}

// A decoder over the bytes in a memory stream.
struct Opened {
  // The file is built on a pointer to this stream, and members are destroyed in reverse order: the
  // decoder goes first and the stream last.
  cMemoryStream stream;
  cSoundFile file;
  std::unique_ptr<cSoundDecoder> decoder;
  explicit Opened(const Bytes& bytes) {
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    file = cSoundFile(&stream, nullptr, 0, static_cast<std::int32_t>(bytes.size()));
    // A refused file leaves the pointer null, which the tests check before they use the decoder.
    decoder.reset(cWavDecoder::Create(file));
  }
};

TEST(WavDecoder, ReadsHeaderCases) {
  Bytes data = Pcm(400);
  Bytes list = {'I', 'N', 'F', 'O', 'x'};  // odd: a pad byte follows
  struct Case {
    const char* name;
    Bytes file;
    // The size expected in the decoded format record: 18 even when the chunk has only 16 bytes and
    // no length field for an extension.
    std::uint16_t size;
    // Offset of the first sample byte: 12 bytes of RIFF header, 8 + 16 of fmt chunk and 8 of data
    // header make 44. Two more fmt bytes make 46; the LIST chunk adds 8 + 5 + 1 pad byte to the
    // first sum, 58.
    std::int32_t dataStart;
  } cases[] = {
      {"plain fmt of 16 bytes", Riff([&] { Bytes c; Chunk(c, "fmt ", Fmt(1, 2, 44100, 16)); Chunk(c, "data", data); return c; }()), 18, 44},
      {"fmt of 18 bytes", Riff([&] { Bytes c; Chunk(c, "fmt ", Fmt(1, 2, 44100, 16, {0, 0})); Chunk(c, "data", data); return c; }()), 18, 46},
      {"odd LIST before data", Riff([&] { Bytes c; Chunk(c, "fmt ", Fmt(1, 2, 44100, 16)); Chunk(c, "LIST", list); Chunk(c, "data", data); return c; }()), 18, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened(c.file);
    ASSERT_NE(opened.decoder, nullptr);
    auto* wav = static_cast<cWavDecoder*>(opened.decoder.get());
    const cSoundFormat& format = wav->GetFormat();
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, 44100u);
    // 44100 frames of 2 channels at 2 bytes each: 176400 bytes a second, 4 a frame.
    EXPECT_EQ(format.avgBytesPerSec, 176400u);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.size, c.size);
    EXPECT_EQ(wav->GetDataStart(), c.dataStart);
    EXPECT_EQ(wav->GetSize(), 400u);
    EXPECT_EQ(opened.file.GetPosition(), 0);  // the factory leaves the file where it was
    cSoundCursor cursor;
    Bytes out(400);
    EXPECT_EQ(wav->Read(cursor, out.data(), 400), 400u);
    EXPECT_EQ(out, data);
    // Reading exactly the last byte already sets the end; no further, short read is needed.
    EXPECT_TRUE(cursor.end);
  }
}

TEST(WavDecoder, KeepsTheExtensionOfOtherFormats) {
  Bytes c;
  // The tail opens with its own length, 4 in little-endian order, and the four extension bytes
  // follow it.
  Chunk(c, "fmt ", Fmt(2, 1, 22050, 4, {4, 0, 0xAA, 0xBB, 0xCC, 0xDD}));
  Chunk(c, "data", Pcm(16));
  Opened opened(Riff(c));
  ASSERT_NE(opened.decoder, nullptr);
  const cSoundFormat& format = opened.decoder->GetFormat();
  // 18 bytes of fixed fields and 4 of extension; the length field counts among the 18 and is not
  // part of the extension.
  EXPECT_EQ(format.size, 22);
  EXPECT_EQ(format.extension, (Bytes{0xAA, 0xBB, 0xCC, 0xDD}));
}

TEST(WavDecoder, RejectsFilesItCannotRead) {
  Bytes data;
  Chunk(data, "data", Pcm(8));
  // Each case breaks one thing. In the one cut short, the fmt chunk still claims 16 bytes but only
  // 12 are left in the file.
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"not RIFF", [&] { Bytes b = Riff(data); std::memcpy(b.data(), "RIFX", 4); return b; }()},
      {"not WAVE", Riff(data, "AVI ")},
      {"no fmt chunk", Riff(data)},
      {"fmt shorter than 16", Riff([&] { Bytes c; Bytes f = Fmt(1, 1, 8000, 8); f.resize(14); Chunk(c, "fmt ", f); c.insert(c.end(), data.begin(), data.end()); return c; }())},
      {"format bytes cut short", [&] { Bytes c; Chunk(c, "fmt ", Fmt(1, 1, 8000, 8)); Bytes b = Riff(c); b.resize(b.size() - 4); return b; }()},
      {"no data chunk", Riff([&] { Bytes c; Chunk(c, "fmt ", Fmt(1, 1, 8000, 8)); return c; }())},
      {"empty", Bytes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened(c.file);
    EXPECT_EQ(opened.decoder, nullptr);
  }
}

// 16-bit PCM with a plain fmt chunk; by default a frame is 4 bytes.
Bytes Simple(std::size_t pcmBytes, std::uint16_t channels = 2, std::uint32_t rate = 44100) {
  Bytes c;
  Chunk(c, "fmt ", Fmt(1, channels, rate, 16));
  Chunk(c, "data", Pcm(pcmBytes));
  return Riff(c);
}

TEST(WavDecoder, LoopingReadWrapsAround) {
  Opened opened(Simple(4000));
  cSoundCursor cursor;
  // Looping is a property of the cursor, so one decoder can serve looping and one-shot readers.
  cursor.loop = true;
  Bytes out(10000);
  EXPECT_EQ(opened.decoder->Read(cursor, out.data(), 10000), 10000u);
  Bytes pcm = Pcm(4000);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], pcm[i % 4000]) << i;
  // 10000 bytes are two full turns of 4000 and 2000 of a third; the position counts within the
  // data, not the total read.
  EXPECT_EQ(cursor.position, 2000u);
  EXPECT_FALSE(cursor.end);
}

TEST(WavDecoder, OneShotReadAcrossTheEndReturnsWhatIsLeft) {
  Opened opened(Simple(4000));
  cSoundCursor cursor;
  cursor.position = 3000;
  // The fill value shows whether Read writes past the bytes it reports.
  Bytes out(2000, 0xEE);
  EXPECT_EQ(opened.decoder->Read(cursor, out.data(), 2000), 1000u);
  EXPECT_TRUE(cursor.end);
  // Without looping the position stays at the end of the data and does not go back to 0.
  EXPECT_EQ(cursor.position, 4000u);
  EXPECT_EQ(out[1000], 0xEE);
}

TEST(WavDecoder, TwoCursorsReadIndependently) {
  Opened opened(Simple(4000));
  cSoundCursor a, b;
  Bytes outA(100), outB(300);
  opened.decoder->Read(a, outA.data(), 100);
  opened.decoder->Read(b, outB.data(), 300);
  // The read through b has moved the shared file on to byte 300, so this one is right only if the
  // decoder goes back to a's own position, 100.
  opened.decoder->Read(a, outA.data(), 100);
  Bytes pcm = Pcm(4000);
  EXPECT_EQ(outA, Bytes(pcm.begin() + 100, pcm.begin() + 200));
  EXPECT_EQ(a.position, 200u);
  EXPECT_EQ(b.position, 300u);
}

TEST(WavDecoder, DurationAndRewind) {
  Opened opened(Simple(88200, 1, 22050));  // two seconds of mono 16-bit
  // 88200 bytes at 22050 frames of 2 bytes a second.
  EXPECT_FLOAT_EQ(opened.decoder->GetDuration(), 2.0f);
  cSoundCursor cursor;
  // Every field set here differs from a fresh cursor, so the checks below tell what Rewind resets
  // from what it keeps: the loop flag is the caller's choice and survives.
  cursor.position = 10;
  cursor.played = 5;
  cursor.end = true;
  cursor.loop = true;
  opened.decoder->Rewind(cursor);
  EXPECT_EQ(cursor.position, 0u);
  EXPECT_EQ(cursor.played, 0);
  EXPECT_FALSE(cursor.end);
  EXPECT_TRUE(cursor.loop);
}

TEST(WavDecoder, DataChunkLongerThanTheFileEndsAtTheFile) {
  Bytes c;
  Chunk(c, "fmt ", Fmt(1, 2, 44100, 16));
  // Only the data chunk's header makes the false claim; the RIFF size still matches the bytes
  // written.
  Chunk(c, "data", Pcm(1000), 1000000);
  Opened opened(Riff(c));
  ASSERT_NE(opened.decoder, nullptr);
  EXPECT_EQ(opened.decoder->GetSize(), 1000u);
  cSoundCursor cursor;
  Bytes out(4000);
  EXPECT_EQ(opened.decoder->Read(cursor, out.data(), 4000), 1000u);
  EXPECT_TRUE(cursor.end);
}

TEST(WavDecoder, DataOfPartFramesEndsAtTheLastWholeFrame) {
  // 4001 bytes of stereo 16-bit: the odd byte is no sample, and a loop that read it
  // would shift every later frame by a byte.
  Opened opened(Simple(4001));
  ASSERT_NE(opened.decoder, nullptr);
  EXPECT_EQ(opened.decoder->GetSize(), 4000u);
  Bytes pcm = Pcm(4001);
  cSoundCursor once;
  // One frame more than the 4000 usable bytes, so the one-shot read must stop short and the
  // looping read must wrap.
  Bytes out(4004, 0xEE);
  EXPECT_EQ(opened.decoder->Read(once, out.data(), 4004), 4000u);
  EXPECT_TRUE(once.end);
  cSoundCursor looping;
  looping.loop = true;
  EXPECT_EQ(opened.decoder->Read(looping, out.data(), 4004), 4004u);
  // After 1000 whole frames comes the first frame again, bytes 1, 14, 27, 40. Had the odd byte
  // been played, 33 would stand first.
  EXPECT_EQ(Bytes(out.begin() + 4000, out.end()), Bytes(pcm.begin(), pcm.begin() + 4));
}

TEST(WavDecoder, LoopingReadOfEmptyDataEndsWithALogEntry) {
  LogCapture log;
  Opened opened(Simple(0));
  ASSERT_NE(opened.decoder, nullptr);
  cSoundCursor cursor;
  // Going back to the start yields nothing here, so a loop that waited for the buffer to fill
  // would never finish.
  cursor.loop = true;
  Bytes out(100);
  EXPECT_EQ(opened.decoder->Read(cursor, out.data(), 100), 0u);
  EXPECT_TRUE(cursor.end);
  EXPECT_NE(log.Text().find("cWavDecoder::Read: no sound data left in the stream"), std::string::npos);
}

TEST(SoundFile, SeeksAreClampedToTheWindow) {
  cMemoryStream stream;
  Bytes bytes = Pcm(100);
  stream.Write(bytes.data(), 100);
  // The window covers stream bytes 20 to 69; positions are counted from its start, so they run
  // from 0 to 50.
  cSoundFile file(&stream, nullptr, 20, 50);
  EXPECT_EQ(file.Seek(0, 2), 50);
  EXPECT_EQ(file.Seek(-10, 2), 40);
  // The origins are those of fseek: 0 start, 1 current, 2 end. From 40 this would land on -60 and
  // is held at 0.
  EXPECT_EQ(file.Seek(-100, 1), 0);
  EXPECT_EQ(file.Seek(500, 0), 50);
  file.Seek(45, 0);
  std::uint8_t out[20] = {};
  EXPECT_EQ(file.Read(out, 20), 5u);  // cut to the window
  // Window position 45 is stream byte 20 + 45; the 5 bytes up to 50 are all that remain.
  EXPECT_EQ(out[0], bytes[65]);
  EXPECT_EQ(file.GetPosition(), 50);
}

}  // namespace
