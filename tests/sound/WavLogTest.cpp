// WAV files that cannot play whole: each is named once in the log, with the file and
// what is wrong with it, by the source file that wrote the entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/sound/WavBytes.h"

namespace {

// The first bytes are 1, 14, 27, 40, so a file made of these alone has neither an Ogg nor a RIFF
// signature.
Bytes Samples(std::size_t bytes) {
  Bytes b(bytes);
  for (std::size_t i = 0; i < bytes; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return b;
}

// Stereo 16-bit at 44100 Hz, with the block alignment given.
Bytes FmtAligned(std::uint16_t blockAlign) {
  // Fmt works out an alignment of 4; bytes 12 and 13 hold it, low byte first, and are overwritten
  // while the other fields stay consistent.
  Bytes f = Fmt(1, 2, 44100, 16);
  f[12] = static_cast<std::uint8_t>(blockAlign);
  f[13] = static_cast<std::uint8_t>(blockAlign >> 8);
  return f;
}

// An empty fmt or a null data pointer leaves that chunk out. Data that is present but empty still
// gets a header, which is how an empty chunk differs from a missing one.
Bytes Children(const Bytes& fmt, const Bytes* data, std::uint32_t claimed = ~0u) {
  Bytes c;
  if (!fmt.empty()) Chunk(c, "fmt ", fmt);
  if (data) Chunk(c, "data", *data, claimed);
  return c;
}

// The line of the log that holds the text, from its start; empty when none does.
std::string LineWith(const std::string& log, const std::string& text) {
  std::size_t at = log.find(text);
  if (at == std::string::npos) return {};
  std::size_t start = log.rfind('\n', at);
  // On the first line start is npos, and start + 1 wraps to 0, so the length is still right. With
  // a newline at 9 and 5 characters of text at 30, it takes 25 characters from 10 on.
  return log.substr(start == std::string::npos ? 0 : start + 1, at + text.size() - (start + 1));
}

// Both prefixes stop at the bracket, so the line number after it may change without failing the
// test.
const char kResourceSource[] = "..\\..\\sound\\source\\dsound\\cSoundResource.cpp(";
const char kDeviceSource[] = "..\\..\\sound\\source\\dsound\\cDirectSound8.cpp(";

TEST_F(SoundServiceTest, WavFilesThatCannotPlayWholeAreNamedOnceWithTheReason) {
  LogCapture log;
  const Bytes some = Samples(1000);
  const Bytes none;
  // Three bytes are less than one stereo 16-bit frame of 4, so nothing whole is left to play.
  const Bytes partFrame = Samples(3);
  Bytes shortFmt = Fmt(1, 2, 44100, 16);
  // Chunk takes its size from the contents, so the header honestly says 14.
  shortFmt.resize(14);
  struct Case {
    const char* name;
    Bytes file;
    bool plays;
    // Faults of the file's structure or data are logged by the resource, formats that cannot be
    // mixed by the device.
    const char* source;
    std::string says;  // after "Sound <name> (<file>) "
  } cases[] = {
      {"cut", Riff(Children(Fmt(1, 2, 44100, 16), &some, 1000000)), true, kResourceSource,
       "is cut short: its data chunk claims 1000000 bytes, the file holds 1000; those play."},
      {"align0", Riff(Children(FmtAligned(0), &some)), false, kDeviceSource,
       "is not played: its format cannot be mixed (PCM, 16 bits, 2 channels, 44100 Hz; block align 0, expected 4)."},
      {"align3", Riff(Children(FmtAligned(3), &some)), false, kDeviceSource,
       "is not played: its format cannot be mixed (PCM, 16 bits, 2 channels, 44100 Hz; block align 3, expected 4)."},
      {"bare", Riff(Children(Fmt(1, 2, 44100, 16), &none, 4000)), false, kResourceSource,
       "is not played: its data chunk claims 4000 bytes, the file ends before them."},
      {"empty", Riff(Children(Fmt(1, 2, 44100, 16), &none)), false, kResourceSource,
       "is not played: its data chunk is empty."},
      {"crumb", Riff(Children(Fmt(1, 2, 44100, 16), &partFrame)), false, kResourceSource,
       "is not played: its data chunk holds 3 bytes, less than one frame of 4."},
      {"nofmt", Riff(Children({}, &some)), false, kResourceSource, "is not played: it has no \"fmt \" chunk."},
      {"shortfmt", Riff(Children(shortFmt, &some)), false, kResourceSource,
       "is not played: its \"fmt \" chunk is 14 bytes, less than 16."},
      {"nodata", Riff(Children(Fmt(1, 2, 44100, 16), nullptr)), false, kResourceSource,
       "is not played: it has no \"data\" chunk."},
      {"avi", Riff(Children(Fmt(1, 2, 44100, 16), &some), "AVI\x01"), false, kResourceSource,
       "is not played: it is a RIFF file of the form \"AVI\\x01\", not \"WAVE\"."},
      {"noise", Samples(600), false, kResourceSource, "is not played: it is neither Ogg Vorbis nor RIFF/WAVE."},
      {"badogg", [&] { Bytes b = {'O', 'g', 'g', 'S'}; Bytes rest = Samples(300); b.insert(b.end(), rest.begin(), rest.end()); return b; }(),
       false, kResourceSource, "is not played: it is an Ogg file that holds no Vorbis stream that can be read."},
  };
  // The files must be in the folder before Open, which turns them into resources.
  for (const Case& c : cases) AddFile(std::string(c.name) + ".wav", c.file);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cSoundResource* sound = Sound(c.name);
    // Even an unplayable file gives a resource; the refusal comes as a null voice from Play.
    ASSERT_NE(sound, nullptr);
    // Played twice, unloaded and loaded again: still one entry.
    for (int round = 0; round < 2; ++round) {
      // Two plays in each of two rounds make four attempts, with a reload after each round, so the
      // resource must remember across Unload that it has been reported.
      cSoundVoice* voice = mSnd->GetEffects().Play(sound, false);
      EXPECT_EQ(voice != nullptr, c.plays);
      EXPECT_EQ(mSnd->GetEffects().Play(sound, false) != nullptr, c.plays);
      mSnd->GetEffects().StopAll();
      // Update removes the stopped voices, so none is left on the sound when it is unloaded.
      mSnd->Update(0.01f);
      sound->Unload();
      sound->Load();
    }
    // The closing newline makes the match reach the end of the line, so extra words after the
    // reason would fail.
    const std::string entry = "Sound " + std::string(c.name) + " (" + mFolder.File(std::string(c.name) + ".wav") +
                              ") " + c.says + "\n";
    EXPECT_EQ(CountOf(log.Text(), entry), 1) << log.Text();
    const std::string line = LineWith(log.Text(), entry);
    // Searching backwards from position 0 can match only there, so this tests that the line starts
    // with the source path.
    EXPECT_EQ(line.rfind(c.source, 0), 0u) << line;
  }
}

}  // namespace
