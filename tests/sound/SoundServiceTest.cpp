// The sound service, its groups and the device's voices, heard through the pull
// interface of the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sound/source/dsound/cDirectSoundVoice.h"
#include "sound/source/dsound/cOggDecoder.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "tests/sound/SoundTestSupport.h"

namespace {

// Copies count samples starting at from. Both are counted in single samples, so a stereo frame
// takes two, and from + count must not pass the end of v.
std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& v, std::size_t from, std::size_t count) {
  return std::vector<std::int16_t>(v.begin() + static_cast<std::ptrdiff_t>(from),
                                   v.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Gives access to the buffer and level, which the tests read from the device's own voice type. The
// cast is unchecked: it holds only for voices of that type, and the tests check for null before
// using the result.
cDirectSoundVoice* Voice(cSoundVoice* voice) { return static_cast<cDirectSoundVoice*>(voice); }

// A sound shorter than the ring gets a buffer of just its own size, 4410 frames of 4 bytes, and
// plays through it once. Mixing 5000 frames gives 10000 samples: the 8820 of the source, then 1180
// zeros.
TEST_F(SoundServiceTest, OneShotEffectPlaysItsSamplesThenSilenceAndIsRemoved) {
  std::vector<std::int16_t> source = Ramp(2 * 4410);  // 0.1 s stereo
  AddFile("click.wav", sound_writer::WriteWav(source, 2, 44100));
  Open();
  cSoundResource* click = Sound("click");
  ASSERT_NE(click, nullptr);
  cSoundVoice* voice = mSnd->GetEffects().Play(click, false);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetState(), cSoundVoice::kPlaying);
  EXPECT_EQ(Voice(voice)->GetBufferBytes(), 4410u * 4);
  EXPECT_EQ(Voice(voice)->GetBuffer()->GetStatus(), platform::kStatusPlaying);  // once, not looping

  std::vector<std::int16_t> out = Mix(5000);
  EXPECT_EQ(Slice(out, 0, source.size()), source);
  EXPECT_EQ(Slice(out, source.size(), out.size() - source.size()), std::vector<std::int16_t>(out.size() - source.size(), 0));

  // The streaming pass alone does not take the voice out of its group. The list changes in Update,
  // so a voice pointer stays usable up to that call.
  Pass();
  EXPECT_TRUE(mSnd->GetEffects().IsPlaying(click));  // until the next update
  mSnd->Update(0.02f);
  EXPECT_FALSE(mSnd->GetEffects().IsPlaying(click));
  EXPECT_TRUE(mSnd->GetEffects().GetVoices().empty());
}

TEST_F(SoundServiceTest, LoopingEffectFadesInAndWraps) {
  std::vector<std::int16_t> source = Ramp(2 * 1000);
  AddFile("hum.wav", sound_writer::WriteWav(source, 2, 44100));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("hum"), true);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetState(), cSoundVoice::kFadingIn);
  EXPECT_EQ(Voice(voice)->GetLevel(), 0.0f);
  EXPECT_EQ(Voice(voice)->GetBuffer()->GetStatus(), platform::kStatusPlaying | platform::kStatusLooping);
  mSnd->Update(0.0f);
  // A fade-in starts with 1.0 s left, yet the level is 1 - left / 1.5, so the first update lifts
  // it from 0 straight to a third. The ten updates of 0.1 s that follow use up the rest.
  EXPECT_NEAR(Voice(voice)->GetLevel(), 1.0f / 3.0f, 1e-6);  // fade left 1.0 s over 1.5 s
  for (int i = 0; i < 10; ++i) mSnd->Update(0.1f);
  EXPECT_EQ(voice->GetState(), cSoundVoice::kPlaying);
  EXPECT_EQ(Voice(voice)->GetLevel(), 1.0f);

  // Mixed only now that the level is 1, so the samples arrive unscaled and can be compared
  // exactly. 2500 frames run through the 1000-frame source two and a half times, which crosses the
  // wrap twice.
  std::vector<std::int16_t> out = Mix(2500);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], source[i % source.size()]) << i;
  Pass();
  EXPECT_FALSE(voice->GetCursor().end);
}

// Joins what is heard before and after the pause and compares it with the source. 1000 and 3000
// frames make 8000 samples: the 6000 of the source without a gap or repeat, then 2000 zeros. The
// silence mixed during the pause is checked apart and left out of the sum.
TEST_F(SoundServiceTest, PauseAndResumeContinueAtTheSameSampleAndStayOneShot) {
  std::vector<std::int16_t> source = Ramp(2 * 3000);
  AddFile("door.wav", sound_writer::WriteWav(source, 2, 44100));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("door"), false);
  ASSERT_NE(voice, nullptr);
  std::vector<std::int16_t> first = Mix(1000);
  mSnd->OnActivate(false);
  EXPECT_EQ(voice->GetState(), cSoundVoice::kPaused);
  EXPECT_EQ(Mix(500), std::vector<std::int16_t>(1000, 0));
  // An update while inactive must neither advance the voice nor drop it from the group, or there
  // would be nothing to resume.
  mSnd->Update(0.1f);  // nothing moves in the background
  EXPECT_EQ(mSnd->GetEffects().GetVoices().size(), 1u);
  mSnd->OnActivate(true);
  EXPECT_EQ(voice->GetState(), cSoundVoice::kPlaying);
  // Resumed as it was started: once, so it does not come round again.
  EXPECT_EQ(Voice(voice)->GetBuffer()->GetStatus(), platform::kStatusPlaying);
  std::vector<std::int16_t> rest = Mix(3000);
  std::vector<std::int16_t> heard = first;
  heard.insert(heard.end(), rest.begin(), rest.end());
  EXPECT_EQ(Slice(heard, 0, source.size()), source);
  EXPECT_EQ(Slice(heard, source.size(), heard.size() - source.size()),
            std::vector<std::int16_t>(heard.size() - source.size(), 0));
}

TEST_F(SoundServiceTest, OneShotThatEndedJustBeforeAPauseIsNotHeardAgain) {
  // The buffer runs out, and the application loses focus before the next update.
  AddFile("tap.wav", sound_writer::WriteWav(Ramp(2 * 300), 2, 44100));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("tap"), false);
  ASSERT_NE(voice, nullptr);
  // 400 frames outrun the 300 of the sound, but neither a pass nor an update has noticed yet, so
  // the pause meets a voice whose buffer has already run out.
  Mix(400);
  mSnd->OnActivate(false);
  mSnd->OnActivate(true);
  // As many frames as the whole sound has: a resume that started the finished buffer from its
  // beginning would be heard here.
  EXPECT_EQ(Mix(300), std::vector<std::int16_t>(600, 0));
  // No streaming pass has run, so Update by itself has to find the ended voice and remove it.
  mSnd->Update(0.01f);
  EXPECT_TRUE(mSnd->GetEffects().GetVoices().empty());
}

// Play does not refuse a sound while the application is inactive: it returns a voice that is
// already paused. Activation then starts it from its first sample, so the 100 frames mixed in
// between cost it nothing.
TEST_F(SoundServiceTest, EffectPlayedWhileInactiveStartsPausedAndPlaysOnActivation) {
  AddFile("ping.wav", sound_writer::WriteWav(Ramp(2 * 500), 2, 44100));
  Open();
  mSnd->OnActivate(false);
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("ping"), false);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetState(), cSoundVoice::kPaused);
  EXPECT_EQ(Mix(100), std::vector<std::int16_t>(200, 0));
  mSnd->OnActivate(true);
  EXPECT_EQ(voice->GetState(), cSoundVoice::kPlaying);
  EXPECT_EQ(Slice(Mix(100), 0, 200), Ramp(200));
}

// The buffer is the smaller of the sound's size and three seconds. At 44100 frames of 4 bytes a
// second, 2 s take 352800 bytes and play once, while 10 s get a ring of 529200 bytes that loops
// and is refilled as it plays.
TEST_F(SoundServiceTest, StaticAndStreamedBufferSizes) {
  // 2 s fits the three-second buffer; 10 s streams through it.
  AddFile("short.wav", sound_writer::WriteWav(std::vector<std::int16_t>(2 * 88200, 100), 2, 44100));
  AddFile("long.wav", sound_writer::WriteWav(std::vector<std::int16_t>(2 * 441000, 100), 2, 44100));
  Open();
  cSoundVoice* shortVoice = mSnd->GetEffects().Play(Sound("short"), false);
  cSoundVoice* longVoice = mSnd->GetEffects().Play(Sound("long"), false);
  ASSERT_NE(shortVoice, nullptr);
  ASSERT_NE(longVoice, nullptr);
  EXPECT_EQ(Voice(shortVoice)->GetBufferBytes(), 352800u);
  EXPECT_EQ(Voice(shortVoice)->GetBuffer()->GetStatus(), platform::kStatusPlaying);
  // The first fill has already read the whole short sound, so its cursor stands at the end while
  // it is still playing. An ended cursor means nothing left to read, not nothing left to hear.
  EXPECT_TRUE(shortVoice->GetCursor().end);
  EXPECT_EQ(Voice(longVoice)->GetBufferBytes(), 529200u);
  EXPECT_EQ(Voice(longVoice)->GetBuffer()->GetStatus(), platform::kStatusPlaying | platform::kStatusLooping);
  EXPECT_FALSE(longVoice->GetCursor().end);
  EXPECT_NEAR(longVoice->GetDuration(), 10.0f, 1e-4);

  // The short one is never read again; the pass that finds its queue empty, after its
  // 2 s have been mixed in steps of 0.2 s, stops it.
  int passes = 0;
  // The limit of 20 turns a voice that never stops into a failed check rather than an endless
  // loop.
  while (shortVoice->GetState() != cSoundVoice::kStopped && passes < 20) {
    Mix(platform::kMixRate / 5);
    Pass();
    ++passes;
    EXPECT_EQ(shortVoice->GetCursor().position, 352800u);
  }
  EXPECT_EQ(passes, 10);
  EXPECT_EQ(longVoice->GetState(), cSoundVoice::kPlaying);
}

TEST_F(SoundServiceTest, StreamedSoundPlaysWholeThenSilenceAndStops) {
  // 4 s of mono 8 kHz: a 3 s ring refilled every 0.2 s of mixing.
  const int rate = 8000;
  std::vector<std::int16_t> source = Ramp(4 * rate);
  AddFile("speech.wav", sound_writer::WriteWav(source, 1, rate));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("speech"), false);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(Voice(voice)->GetBufferBytes(), 3u * rate * 2);
  std::vector<std::int16_t> heard;
  int passes = 0;
  // Each turn plays 0.2 s and then lets one pass top up the ring, well before its 3 s run out. The
  // turns are counted, as their number is checked below.
  while (voice->GetState() != cSoundVoice::kStopped && passes < 60) {
    std::vector<std::int16_t> out = Mix(platform::kMixRate / 5);
    heard.insert(heard.end(), out.begin(), out.end());
    Pass();
    ++passes;
  }
  EXPECT_EQ(voice->GetState(), cSoundVoice::kStopped);
  // The pass after the last byte has been heard stops it: 4 s, plus less than one pass.
  EXPECT_GE(passes, 20);
  EXPECT_LE(passes, 21);
  // The mixer brings 8 kHz to the mix rate; the left channel at every source frame's
  // exact position (every 441 / 80 output frames) is that frame.
  for (std::size_t frame = 0; frame < source.size(); frame += 80) {
    // Only every 80th source frame falls on a whole output frame: frame 80 is heard at 441, frame
    // 160 at 882. The factor 2 below picks the left sample of the stereo output.
    std::size_t out = frame * 441 / 80;
    ASSERT_EQ(heard[out * 2], source[frame]) << frame;
  }
  // 32000 source frames become 176400 output frames. Two more are allowed for the end of the rate
  // conversion, and everything after them must be silent, which shows that no old data in the ring
  // is played.
  std::size_t tail = (source.size() * 441 / 80 + 2) * 2;
  for (std::size_t i = tail; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST_F(SoundServiceTest, MusicIsExclusiveAndFades) {
  AddFile("track_a.wav", sound_writer::WriteWav(Ramp(2 * 4410), 2, 44100));
  AddFile("track_b.wav", sound_writer::WriteWav(Ramp(2 * 4410, 5), 2, 44100));
  Open();
  cSoundResource* a = Sound("track_a");
  cSoundResource* b = Sound("track_b");
  cSoundGroup& music = mSnd->GetMusic();
  cSoundVoice* first = music.Play(a, false);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetCursor().loop);  // music always loops
  // A null result here is not a failure to play: the newest voice already has this track and goes
  // on untouched.
  EXPECT_EQ(music.Play(a, false), nullptr);  // the track already coming keeps playing
  mSnd->Update(0.1f);
  EXPECT_NEAR(Voice(first)->GetLevel(), 1.0f - 0.9f / 1.5f, 1e-6);

  cSoundVoice* second = music.Play(b, false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetState(), cSoundVoice::kFadingOut);
  // The fade-out counts from the full 1.5 s although the fade-in was not finished. Its level is
  // left / 1.5, so one update of 0.1 s brings it to 1.4 / 1.5.
  EXPECT_EQ(first->GetFadeLeft(), 1.5f);
  EXPECT_TRUE(second->GetCursor().loop);
  mSnd->Update(0.1f);
  EXPECT_NEAR(Voice(first)->GetLevel(), 1.4f / 1.5f, 1e-6);
  EXPECT_NEAR(Voice(second)->GetLevel(), 1.0f - 0.9f / 1.5f, 1e-6);

  // The old track playing again while the new one fades in: a new voice, and only the
  // newest (the second) starts its fade-out.
  mSnd->Update(0.1f);
  // The first voice still holds this track but is no longer the newest, so the request is not
  // refused. Its own fade is not restarted either: two updates have taken it from 1.5 s to 1.3 s,
  // and it keeps that.
  cSoundVoice* third = music.Play(a, false);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(second->GetState(), cSoundVoice::kFadingOut);
  EXPECT_EQ(second->GetFadeLeft(), 1.5f);
  EXPECT_NEAR(first->GetFadeLeft(), 1.3f, 1e-6);

  // Fade-outs run their full 1.5 s to silence, then the voices go (two updates of
  // slack for the float steps).
  for (int i = 0; i < 12; ++i) mSnd->Update(0.1f);
  EXPECT_EQ(first->GetState(), cSoundVoice::kFadingOut);
  EXPECT_NEAR(Voice(first)->GetLevel(), 0.1f / 1.5f, 1e-4);
  for (int i = 0; i < 2; ++i) mSnd->Update(0.1f);
  ASSERT_EQ(music.GetVoices().size(), 2u);
  // The list runs from the oldest voice to the newest. From here the first voice is not touched
  // through its pointer, as it has left the group.
  EXPECT_EQ(music.GetVoices()[0], second);
  EXPECT_EQ(second->GetState(), cSoundVoice::kFadingOut);
  for (int i = 0; i < 2; ++i) mSnd->Update(0.1f);
  ASSERT_EQ(music.GetVoices().size(), 1u);
  EXPECT_EQ(music.GetVoices()[0], third);
  EXPECT_EQ(third->GetState(), cSoundVoice::kPlaying);
}

// Stopping the music group starts a fade-out instead of cutting the sound off, unlike the effects
// group. A track that is fading out does not count as coming, so playing it again makes a new
// voice.
TEST_F(SoundServiceTest, StoppingMusicFadesAndReplayRestartsTheFade) {
  AddFile("theme.wav", sound_writer::WriteWav(Ramp(2 * 4410), 2, 44100));
  Open();
  cSoundResource* theme = Sound("theme");
  cSoundGroup& music = mSnd->GetMusic();
  cSoundVoice* old = music.Play(theme, false);
  music.StopAll();
  EXPECT_EQ(old->GetState(), cSoundVoice::kFadingOut);
  mSnd->Update(1.0f);  // a long frame counts as 0.1 s
  EXPECT_NEAR(old->GetFadeLeft(), 1.4f, 1e-6);
  cSoundVoice* again = music.Play(theme, false);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, old);
  // The old voice was still the newest when the track was asked for again, so its fade-out starts
  // over at 1.5 s, although 0.1 s of it had passed.
  EXPECT_EQ(old->GetFadeLeft(), 1.5f);
}

TEST_F(SoundServiceTest, LevelsMapToAttenuation) {
  // Pairs a level with the attenuation expected for it. The values between the ends fit 4500 *
  // (level - 1): 0.5 gives -2250 and 0.05 gives -4275. By 0.04 the result has dropped to the floor
  // of -10000, and levels outside 0 to 1 are treated as the nearer end.
  struct Case {
    float level;
    std::int32_t volume;
  } cases[] = {{1.0f, 0}, {0.5f, -2250}, {0.05f, -4275}, {0.04f, -10000}, {0.0f, -10000}, {2.0f, 0}, {-1.0f, -10000}};
  for (const Case& c : cases) EXPECT_EQ(cDirectSoundVoice::LevelToAttenuation(c.level), c.volume) << c.level;

  AddFile("tick.wav", sound_writer::WriteWav(Ramp(2 * 4410), 2, 44100));
  Open();
  cSoundResource* tick = Sound("tick");
  cSoundGroup& effects = mSnd->GetEffects();
  cSoundVoice* before = effects.Play(tick, false);
  // The new volume reaches the voice that is already playing at once, without an update, and the
  // voice started afterwards takes it over too.
  effects.SetVolume(0.5f);
  cSoundVoice* after = effects.Play(tick, false);
  EXPECT_EQ(Voice(before)->GetLevel(), 0.5f);
  EXPECT_EQ(Voice(before)->GetBuffer()->GetVolume(), -2250);
  EXPECT_EQ(Voice(after)->GetBuffer()->GetVolume(), -2250);
  EXPECT_EQ(effects.GetVolume(), 0.5f);
  // A resumed voice comes back at its last level.
  mSnd->OnActivate(false);
  // The buffer's volume is changed behind the voice's back, so it can only return to -2250 if
  // resuming sets it again from the level the voice remembers.
  Voice(before)->GetBuffer()->SetVolume(0);
  mSnd->OnActivate(true);
  EXPECT_EQ(Voice(before)->GetBuffer()->GetVolume(), -2250);
}

TEST_F(SoundServiceTest, EffectsStopAtOnceAndFadeOnRequest) {
  AddFile("one.wav", sound_writer::WriteWav(Ramp(2 * 4410), 2, 44100));
  AddFile("two.wav", sound_writer::WriteWav(Ramp(2 * 4410), 2, 44100));
  Open();
  cSoundResource* one = Sound("one");
  cSoundResource* two = Sound("two");
  cSoundGroup& effects = mSnd->GetEffects();
  cSoundVoice* a = effects.Play(one, false);
  cSoundVoice* b = effects.Play(two, true);
  // Two voices now share one sound, one looping and one not. FadeOutSound goes by the sound and
  // has to reach both, while the voice of the other sound plays on.
  cSoundVoice* c = effects.Play(two, false);
  effects.FadeOutSound(two);
  EXPECT_EQ(a->GetState(), cSoundVoice::kPlaying);
  EXPECT_EQ(b->GetState(), cSoundVoice::kFadingOut);
  EXPECT_EQ(c->GetState(), cSoundVoice::kFadingOut);
  effects.StopSound(one);
  EXPECT_EQ(a->GetState(), cSoundVoice::kStopped);
  // A stop also ends the cursor, so no later pass finds anything to read for this voice.
  EXPECT_TRUE(a->GetCursor().end);
  // StopAll on effects does not wait for fades: the two voices that are fading out are stopped in
  // the same call and nothing more of them is heard.
  effects.StopAll();
  EXPECT_EQ(b->GetState(), cSoundVoice::kStopped);
  EXPECT_EQ(c->GetState(), cSoundVoice::kStopped);
  EXPECT_EQ(Mix(10), std::vector<std::int16_t>(20, 0));
  mSnd->Update(0.01f);
  EXPECT_TRUE(effects.GetVoices().empty());
}

// Keep and release override the usual rule that a voice leaves the group once it has ended. The
// kept voice stays in the list though stopped, and the released one goes though it loops and would
// not end by itself.
TEST_F(SoundServiceTest, KeepHoldsAnEndedVoiceAndReleaseRemovesAPlayingOne) {
  AddFile("beep.wav", sound_writer::WriteWav(Ramp(2 * 100), 2, 44100));
  AddFile("loop.wav", sound_writer::WriteWav(Ramp(2 * 100), 2, 44100));
  Open();
  cSoundGroup& effects = mSnd->GetEffects();
  cSoundVoice* kept = effects.Play(Sound("beep"), false);
  cSoundVoice* released = effects.Play(Sound("loop"), true);
  kept->SetKeep(true);
  Mix(200);
  mSnd->Update(0.05f);
  EXPECT_EQ(kept->GetState(), cSoundVoice::kStopped);
  ASSERT_EQ(effects.GetVoices().size(), 2u);
  released->SetRelease(true);
  mSnd->Update(0.05f);
  ASSERT_EQ(effects.GetVoices().size(), 1u);
  EXPECT_EQ(effects.GetVoices()[0], kept);
  // Without the flag, the next update treats it as any other ended voice. Its pointer must not be
  // used after that.
  kept->SetKeep(false);
  mSnd->Update(0.05f);
  EXPECT_TRUE(effects.GetVoices().empty());
}

// The decoder is chosen by what the file contains, not by its extension, so a misnamed file still
// plays.
TEST_F(SoundServiceTest, OggContentNamedWavIsDecodedAsOgg) {
  std::vector<std::uint8_t> ogg = sound_writer::EncodeVorbis(sound_writer::Sine(500, 0.5, 1, 22050, 8000), 1, 22050, 0.2f);
  AddFile("disguised.wav", ogg);
  Open();
  cSoundResource* sound = Sound("disguised");
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(dynamic_cast<cOggDecoder*>(sound->GetDecoder()), nullptr);
}

// The bytes begin neither a WAV nor an Ogg file. The resource itself is still made, so callers
// cannot take a found sound for a playable one: Play has to check the decoder, and it returns null
// for a null sound as well.
TEST_F(SoundServiceTest, UndecodableFileLoadsNoDecoderAndPlaysNothing) {
  AddFile("noise.wav", std::vector<std::uint8_t>(100, 0x55));
  Open();
  cSoundResource* noise = Sound("noise");
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->GetDecoder(), nullptr);
  EXPECT_EQ(mSnd->GetEffects().Play(noise, false), nullptr);
  EXPECT_EQ(mSnd->GetEffects().Play(nullptr, false), nullptr);
}

TEST_F(SoundServiceTest, OneShotWithOverlongDataChunkEnds) {
  std::vector<std::uint8_t> wav = sound_writer::WriteWav(Ramp(2 * 1000), 2, 44100);
  // Bytes 40 to 43 hold the size of the data chunk, lowest byte first. With three of them set to
  // 0xFF the real 4000 becomes 16777215.
  wav[40] = 0xFF;  // the data chunk claims far more than the file holds
  wav[41] = 0xFF;
  wav[42] = 0xFF;
  AddFile("cut.wav", wav);
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("cut"), false);
  ASSERT_NE(voice, nullptr);
  // The buffer is sized by the data that is really there. Taken from the claimed size, the sound
  // would count as longer than the ring and be streamed instead of played once.
  EXPECT_EQ(Voice(voice)->GetBufferBytes(), 4000u);
  EXPECT_TRUE(voice->GetCursor().end);
  Mix(1100);
  Pass();
  mSnd->Update(0.05f);
  EXPECT_TRUE(mSnd->GetEffects().GetVoices().empty());
}

TEST_F(SoundServiceTest, OneShotCutOffInsideAFramePlaysOnceAndEnds) {
  // A file cut short three bytes into its last frame, its data chunk still claiming the
  // whole: the partial frame cannot be heard, and the sound must still end.
  std::vector<std::int16_t> source = Ramp(2 * 1001);
  std::vector<std::uint8_t> wav = sound_writer::WriteWav(source, 2, 44100);
  // 1001 frames are 4004 bytes; without the last one, 4003 remain, which is 1000 whole frames and
  // three bytes of another. The buffer takes the 4000 bytes of whole frames, and the cursor must
  // still reach its end although three bytes are never used.
  wav.resize(wav.size() - 1);
  AddFile("cut.wav", wav);
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("cut"), false);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(Voice(voice)->GetBufferBytes(), 4000u);
  EXPECT_TRUE(voice->GetCursor().end);
  EXPECT_EQ(Voice(voice)->GetBuffer()->GetStatus(), platform::kStatusPlaying);  // once
  std::vector<std::int16_t> out = Mix(2500);
  // The expected samples lose the cut frame too, so what follows frame 1000 has to be silence.
  source.resize(2 * 1000);
  EXPECT_EQ(Slice(out, 0, source.size()), source);
  EXPECT_EQ(Slice(out, source.size(), out.size() - source.size()), std::vector<std::int16_t>(out.size() - source.size(), 0));
  Pass();
  mSnd->Update(0.05f);
  EXPECT_TRUE(mSnd->GetEffects().GetVoices().empty());
}

TEST_F(SoundServiceTest, LoopingVoiceWhoseStreamBreaksEndsWithALogEntry) {
  LogCapture log;
  const int rate = 8000;
  AddFile("wind.wav", sound_writer::WriteWav(Ramp(4 * rate), 1, rate));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("wind"), true);
  ASSERT_NE(voice, nullptr);
  // The file loses its data under the open stream.
  std::filesystem::resize_file(mFolder.File("wind.wav"), 44);
  // Only the 44 bytes of the header are left, so going back to the start for the next round finds
  // nothing to read. The voice has to end then, even though it loops.
  int passes = 0;
  while (voice->GetState() != cSoundVoice::kStopped && passes < 40) {
    Mix(platform::kMixRate / 5);
    Pass();
    ++passes;
  }
  EXPECT_EQ(voice->GetState(), cSoundVoice::kStopped);
  // The first fill queued 3 s, which is 15 passes of 0.2 s; two more are allowed for noticing the
  // end.
  EXPECT_LE(passes, 17);  // what was queued plays out, then the voice ends
  EXPECT_NE(log.Text().find("no sound data left in the stream, the voice ends"), std::string::npos);
  mSnd->Update(0.05f);
  EXPECT_TRUE(mSnd->GetEffects().GetVoices().empty());
}

TEST(SoundDevice, MissingOutputIsLoggedAndPlaysNothing) {
  LogCapture log;
  platform::SetAudioMode(platform::AudioMode::NoDevice);
  cSnd* snd = cSnd::CreateInstance();  // starts the streaming thread
  EXPECT_FALSE(snd->GetDevice()->HasDevice());
  // The message is compared as a whole, path and number included, so a change to its wording has
  // to be made here as well.
  EXPECT_NE(log.Text().find("..\\..\\sound\\source\\dsound\\cDirectSound8.cpp(36):Error!cDirectSound::Intialize failed\n"),
            std::string::npos)
      << log.Text();
  // Stopping and starting the streaming must also work without a device, and the service is
  // deleted while streaming is switched on.
  snd->GetDevice()->StopStreaming();
  snd->GetDevice()->StartStreaming();
  delete snd;
  platform::SetAudioMode(platform::AudioMode::Device);
}

}  // namespace

namespace {

TEST_F(SoundServiceTest, KeptVoicePlayedAgainStartsOverAndAStoppedOneStaysSilentOnResume) {
  std::vector<std::int16_t> source = Ramp(2 * 300);
  AddFile("knock.wav", sound_writer::WriteWav(source, 2, 44100));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("knock"), false);
  ASSERT_NE(voice, nullptr);
  // Without this the update below would remove the ended voice, and the rest of the test would use
  // a pointer to a voice that is gone.
  voice->SetKeep(true);
  Mix(400);
  mSnd->Update(0.01f);
  ASSERT_EQ(voice->GetState(), cSoundVoice::kStopped);
  // Paused and resumed after it stopped: nothing comes back.
  mSnd->OnActivate(false);
  mSnd->OnActivate(true);
  // Zero means neither playing nor looping: the resume left the stopped voice alone.
  EXPECT_EQ(Voice(voice)->GetBuffer()->GetStatus(), 0u);
  EXPECT_EQ(Mix(10), std::vector<std::int16_t>(20, 0));
  // Played again it fills afresh and is heard from the first sample.
  voice->Play();
  EXPECT_EQ(voice->GetState(), cSoundVoice::kPlaying);
  EXPECT_EQ(Slice(Mix(300), 0, source.size()), source);
}

TEST_F(SoundServiceTest, EightBitStreamEndsInSilence) {
  // Unsigned 8-bit: the ring's tail must be filled with 128, the format's silence.
  const int rate = 8000;
  const int bytes = 39 * rate / 10;  // 3.9 s
  // The writer makes 16-bit samples, and the header is changed afterwards to call the same bytes
  // 8-bit. With 0x4040 both halves are 0x40, so all 31200 bytes become equal samples: 15600 values
  // of two bytes, 3.9 s at one byte a frame.
  std::vector<std::uint8_t> wav = sound_writer::WriteWav(std::vector<std::int16_t>(bytes / 2, 0x4040), 1, rate);
  wav[32] = 1;  // block alignment 1
  wav[34] = 8;  // bits per sample
  // The rate is stored lowest byte first: 8000 is 0x1F40, so 0x40 goes here and 0x1F into the next
  // byte. The two upper bytes are already zero, as the 16000 written before also fits in two.
  wav[28] = static_cast<std::uint8_t>(rate & 0xFF);  // bytes per second = rate
  wav[29] = static_cast<std::uint8_t>(rate >> 8);
  AddFile("buzz.wav", wav);
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("buzz"), false);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(Voice(voice)->GetBufferBytes(), 3u * rate);
  std::vector<std::int16_t> heard;
  for (int passes = 0; voice->GetState() != cSoundVoice::kStopped && passes < 40; ++passes) {
    std::vector<std::int16_t> out = Mix(platform::kMixRate / 5);
    heard.insert(heard.end(), out.begin(), out.end());
    Pass();
  }
  ASSERT_EQ(voice->GetState(), cSoundVoice::kStopped);
  // 31200 frames at 8 kHz end at output frame 171990, which is sample 343980 of the stereo output.
  std::size_t end = static_cast<std::size_t>(bytes) * 441 / 80 * 2;
  ASSERT_GT(heard.size(), end + 4);
  // Ten frames before the end the sound is still there: 0x40 is 64, which lies 64 below the
  // midpoint of 128, and 64 * 256 gives -16384. Past the end, a tail filled with 0 instead of 128
  // would be heard as a loud negative level.
  EXPECT_EQ(heard[end - 20], -16384);
  for (std::size_t i = end + 4; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

// The first service of a run makes the resource manager itself. The manager holds the
// sounds that voices play, so at exit it goes after the service and its voices.
TEST(SoundServiceExit, TheResourceManagerItMakesOutlivesItsVoices) {
  // Services left by earlier tests are removed first; otherwise the manager might already exist
  // and the order checked below would not be the one this service brings about.
  DestroyServices();
  platform::SetAudioMode(platform::AudioMode::PullOnly);
  TempFolder folder;
  WriteBytes(folder.File("hum.wav"), sound_writer::WriteWav(Ramp(2 * 1000), 2, 44100));
  cSnd* snd = cSnd::Instance();
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(folder.Path()));
  {
    // The pointer is dropped at the end of this block, so from then on the looping voice is what
    // still uses the sound when the services are destroyed.
    cSoundPtr hum;
    hum.SetByName("hum");
    ASSERT_NE(snd->GetEffects().Play(hum.Get(), true), nullptr);
  }
  int manager = -1, sound = -1;
  // Looks up the places of both in the service list. The manager has to come before the sound
  // service, which here means that it is destroyed after it.
  for (int i = 0; i < cService::Count(); ++i) {
    if (cService::At(i) == cResourceManager::Peek()) manager = i;
    if (cService::At(i) == snd) sound = i;
  }
  EXPECT_LT(manager, sound);
  // The looping voice lets go of its sound here, before the container deletes it.
  DestroyServices();
  platform::SetAudioMode(platform::AudioMode::Device);
}

}  // namespace

TEST_F(SoundServiceTest, PlayedTimeCountsHeardFramesFromTheLastStart) {
  AddFile("tune.wav", sound_writer::WriteWav(Ramp(2 * 44100), 2, 44100));
  Open();
  cSoundGroup& effects = mSnd->GetEffects();
  // CreateVoice only makes the voice and Play starts it, so the time between the two can be
  // checked.
  cSoundVoice* voice = effects.CreateVoice(Sound("tune"));
  ASSERT_NE(voice, nullptr);
  voice->SetKeep(true);
  mSnd->Update(0.25f);
  EXPECT_FALSE(voice->IsStarted());
  EXPECT_EQ(voice->GetPlayedTime(), 0.0f) << "a voice made but not started has played nothing";
  voice->Play();
  EXPECT_TRUE(voice->IsStarted());
  // Nothing is mixed in this test: the played time grows by the time handed to Update. Both steps
  // of 0.25 s count in full, while a fade takes at most 0.1 s from one update.
  mSnd->Update(0.25f);
  mSnd->Update(0.25f);
  EXPECT_FLOAT_EQ(voice->GetPlayedTime(), 0.5f);
  mSnd->OnActivate(false);
  // This quarter of a second falls in the pause, so the total has to stay at 0.5 s after
  // activation.
  mSnd->Update(0.25f);
  mSnd->OnActivate(true);
  EXPECT_FLOAT_EQ(voice->GetPlayedTime(), 0.5f) << "a pause does not count";
  voice->Stop();
  // The count is reset by the new start itself, before any update has run.
  voice->Play();
  EXPECT_EQ(voice->GetPlayedTime(), 0.0f) << "started again, counted again";
  EXPECT_TRUE(voice->IsStarted());
}
