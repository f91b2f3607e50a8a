// The service while the application is inactive: the output is paused, the streaming
// thread sleeps until activation, and every sound then goes on where it stood.
#include <gtest/gtest.h>

#include <vector>

#include "sound/source/dsound/cDirectSoundVoice.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "tests/sound/SoundTestSupport.h"

namespace {

using cStreamState = cDirectSound8::cStreamState;

TEST_F(SoundServiceTest, WhileInactiveTheOutputIsPausedAndAStreamGoesOnWhereItStood) {
  // Ten seconds stream through a buffer of three.
  std::vector<std::int16_t> source = Ramp(2 * 441000);
  AddFile("wind.wav", sound_writer::WriteWav(source, 2, 44100));
  Open();
  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("wind"), false);
  ASSERT_NE(voice, nullptr);
  platform::SoundOutput* output = cDirectSound8::Get()->GetOutput();
  const int slice = platform::kMixRate / 5;
  std::vector<std::int16_t> heard;
  auto listen = [&](int slices) {
    for (int i = 0; i < slices; ++i) {
      std::vector<std::int16_t> out = Mix(slice);
      heard.insert(heard.end(), out.begin(), out.end());
      Pass();
    }
  };
  listen(12);  // past the first fill of the ring

  mSnd->OnActivate(false);
  EXPECT_TRUE(output->IsPaused());
  std::uint32_t play = 0;
  static_cast<cDirectSoundVoice*>(voice)->GetBuffer()->GetCurrentPosition(&play, nullptr);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Mix(slice), std::vector<std::int16_t>(2 * slice, 0));
    Pass();
  }
  std::uint32_t after = 0;
  static_cast<cDirectSoundVoice*>(voice)->GetBuffer()->GetCurrentPosition(&after, nullptr);
  EXPECT_EQ(after, play) << "the paused output takes no frames";

  mSnd->OnActivate(true);
  EXPECT_FALSE(output->IsPaused());
  listen(12);
  ASSERT_EQ(heard.size(), 2u * 24 * slice);
  EXPECT_EQ(heard, std::vector<std::int16_t>(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(heard.size())));
}

TEST_F(SoundServiceTest, TheStreamingThreadSleepsWhileInactiveUntilActivationOrAStop) {
  cDirectSound8* device = cDirectSound8::Get();
  mSnd->GetDevice()->StartStreaming();
  // Active, it comes out of its waits by itself.
  cStreamState state = device->WaitForStreamState([](const cStreamState& s) { return s.wakeups >= 1; });
  ASSERT_GE(state.wakeups, 1u);

  mSnd->OnActivate(false);
  const std::uint64_t atDeactivation = device->WaitForStreamState([](const cStreamState&) { return true; }).wakeups;
  // At most the wait it was in ends; a thread that sleeps in slices wakes again and again.
  state = device->WaitForStreamState([&](const cStreamState& s) {
    return s.waitingForActivation || s.wakeups > atDeactivation + 1;
  });
  ASSERT_TRUE(state.waitingForActivation) << "woke " << state.wakeups - atDeactivation << " times while inactive";
  const std::uint64_t parked = state.wakeups;
  // What goes on in the background does not wake it: once it has taken in the wake of
  // the repeated deactivation, it still waits, where a thread that such a wake ends
  // would have come out.
  mSnd->Update(0.1f);
  mSnd->OnActivate(false);
  Mix(100);
  state = device->WaitForStreamState(
      [&](const cStreamState& s) { return s.wakeups > parked || s.wakesSeen == s.wakes; });
  EXPECT_TRUE(state.waitingForActivation);
  EXPECT_EQ(state.wakeups, parked);

  mSnd->OnActivate(true);
  state = device->WaitForStreamState(
      [&](const cStreamState& s) { return !s.waitingForActivation && s.wakeups > parked; });
  EXPECT_FALSE(state.waitingForActivation);

  // A stop asked for while it sleeps for activation ends it.
  mSnd->OnActivate(false);
  device->WaitForStreamState([](const cStreamState& s) { return s.waitingForActivation; });
  mSnd->GetDevice()->StopStreaming();
  EXPECT_FALSE(device->IsRunning());
  mSnd->OnActivate(true);
}

}  // namespace
