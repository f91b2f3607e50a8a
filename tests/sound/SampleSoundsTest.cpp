// The sample data's sounds load through the resource folder, and the streaming thread
// keeps a streamed voice supplied on its own.
#include <gtest/gtest.h>

#include <chrono>

#include "sound/source/dsound/cOggDecoder.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "sound/source/dsound/cWavDecoder.h"
#include "tests/sound/SoundTestSupport.h"
#include "support/HangBound.h"

namespace {

// Each file has to come out with the decoder of its own format: effects as WAV, tracks as Ogg. The
// audio mode is set before the service is made and put back at the end, so later tests get the
// device mode again.
TEST(SampleSounds, EffectAndMusicTrackDecode) {
  platform::SetAudioMode(platform::AudioMode::PullOnly);
  cSnd* snd = cSnd::CreateInstance();
  const std::string folder = std::string(VELMORA_SOURCE_DIR) + "/data/audio_pack";
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(folder));
  {
    // The sound pointers go at the end of this block, the service and its voice after it, and the
    // container last, so nothing still refers to a sound when its folder is closed.
    cSoundPtr hint, music;
    hint.SetByName("hint");
    music.SetByName("track00menu");
    ASSERT_TRUE(hint && music);
    // The checks on the decoder type are assertions because the lines below call through the
    // decoder.
    ASSERT_NE(dynamic_cast<cWavDecoder*>(hint->GetDecoder()), nullptr);
    ASSERT_NE(dynamic_cast<cOggDecoder*>(music->GetDecoder()), nullptr);
    EXPECT_EQ(hint->GetDecoder()->GetFormat().samplesPerSec, 22050u);
    EXPECT_NEAR(hint->GetDecoder()->GetDuration(), 0.35f, 0.01f);
    // The windows' open sound, the buttons' click and the demo game's effects.
    for (const auto& effect : {std::pair<const char*, float>{"window", 0.3f}, {"button", 0.06f}, {"found_item", 0.25f},
                               {"missclick", 0.15f}, {"hint_ready", 0.4f}, {"excellent", 0.4f}, {"step", 0.1f},
                               {"book_open", 0.3f}, {"waves", 0.4f}, {"keeper_1", 0.4f}, {"keeper_2", 0.35f}}) {
      cSoundPtr sound;
      sound.SetByName(effect.first);
      ASSERT_TRUE(sound) << effect.first;
      EXPECT_NE(dynamic_cast<cWavDecoder*>(sound->GetDecoder()), nullptr) << effect.first;
      EXPECT_NEAR(sound->GetDecoder()->GetDuration(), effect.second, 0.01f) << effect.first;
    }
    EXPECT_EQ(music->GetDecoder()->GetFormat().channels, 2);
    EXPECT_NEAR(music->GetDecoder()->GetDuration(), 8.0f, 0.01f);
    // The demo game's tracks, the extras' two among them.
    for (const auto& track : {std::pair<const char*, float>{"track01ispy", 4.0f}, {"track02ispy", 6.0f},
                              {"track03game", 6.0f}}) {
      cSoundPtr sound;
      sound.SetByName(track.first);
      ASSERT_TRUE(sound) << track.first;
      ASSERT_NE(dynamic_cast<cOggDecoder*>(sound->GetDecoder()), nullptr) << track.first;
      EXPECT_NEAR(sound->GetDecoder()->GetDuration(), track.second, 0.01f) << track.first;
    }
    cSoundVoice* voice = snd->GetMusic().Play(music, false);
    ASSERT_NE(voice, nullptr);
    // Compared exactly, as the voice has to report its decoder's own figure.
    EXPECT_EQ(voice->GetDuration(), music->GetDecoder()->GetDuration());
  }
  delete snd;
  cResourceManager::Instance()->CloseContainer(folder);
  platform::SetAudioMode(platform::AudioMode::Device);
}

TEST_F(SoundServiceTest, StreamingThreadRefillsOnItsOwn) {
  const int rate = 8000;
  // Five seconds of mono 16-bit sound, 80000 bytes, do not fit the three-second ring of 48000, so
  // the voice has to be streamed.
  AddFile("rain.wav", sound_writer::WriteWav(Ramp(5 * rate), 1, rate));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("rain"), false);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetCursor().position, 3u * rate * 2);  // the first fill: the whole ring
  Mix(platform::kMixRate);  // one second played
  mSnd->GetDevice()->StartStreaming();
  // The wait ends at the first change of the cursor or when its time runs out; in the second case
  // the check below fails.
  PollUntil([&]() { return voice->GetCursor().position != 3u * rate * 2; }, std::chrono::milliseconds(20));
  // The thread is stopped before the final reading. The second played frees 16000 bytes, so the
  // cursor goes from 48000 to 64000.
  mSnd->GetDevice()->StopStreaming();
  EXPECT_EQ(voice->GetCursor().position, 4u * rate * 2);  // topped up by what was played
}

}  // namespace
