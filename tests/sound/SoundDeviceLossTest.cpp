// An audio device that cannot be opened (at an activation, at the start) or that is lost
// while playing: the log names it once, the frames go on, and sound comes back once the
// device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/HangBound.h"
#include "tests/sound/SoundTestSupport.h"

namespace {

const char kMissing[] = "The audio device could not be opened (";
const char kBack[] = "The audio device is open again";
const char kLost[] = "The audio device was lost: no sound until it opens again; it is tried again every 3 s.";

class SoundDeviceLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAudioMode(platform::AudioMode::Device);
    platform::SetDeviceRetryInterval(std::chrono::milliseconds(5));
  }
  void TearDown() override {
    delete mSnd;
    platform::SetDeviceOpenRefused(false);
    platform::SetDeviceRetryInterval(platform::kDeviceRetryInterval);
  }
  // Frames, as the main loop runs them, until done holds.
  template <typename Done>
  bool FramesUntil(Done done) {
    return StepUntil(done, [this] { mSnd->Update(0.016f); });
  }

  LogCapture mLog;
  cSnd* mSnd = nullptr;
};

TEST_F(SoundDeviceLoss, TheDeviceIsNamedOnceWithTheReasonAndPlaysOnceItOpens) {
  mSnd = cSnd::CreateInstance();
  platform::SoundOutput* output = cDirectSound8::Get()->GetOutput();
  ASSERT_TRUE(FramesUntil([&] { return output->GetState() != platform::OutputState::Opening; }));
  if (output->GetState() != platform::OutputState::Playing) GTEST_SKIP() << "no audio driver";
  mSnd->OnActivate(false);
  ASSERT_TRUE(PollUntil([&] { return !output->IsDeviceOpen(); }));
  platform::SetDeviceOpenRefused(true);
  mSnd->OnActivate(true);
  ASSERT_TRUE(FramesUntil([&] { return output->GetFailedOpens() >= 3 && CountOf(mLog.Text(), kMissing) > 0; }));
  mSnd->Update(0.016f);
  const std::string log = mLog.Text();
  EXPECT_EQ(CountOf(log, kMissing), 1) << log;
  EXPECT_NE(log.find(std::string(kMissing) + output->GetLastOpenError() + ")"), std::string::npos) << log;
  EXPECT_EQ(CountOf(log, kBack), 0) << log;

  // Inactive again and back while it is still missing: the same loss, not named again.
  mSnd->OnActivate(false);
  mSnd->OnActivate(true);
  const std::uint32_t tried = output->GetFailedOpens();
  ASSERT_TRUE(FramesUntil([&] { return output->GetFailedOpens() > tried; }));
  mSnd->Update(0.016f);
  EXPECT_EQ(CountOf(mLog.Text(), kMissing), 1) << mLog.Text();

  platform::SetDeviceOpenRefused(false);
  ASSERT_TRUE(FramesUntil([&] { return CountOf(mLog.Text(), kBack) > 0; }));
  EXPECT_EQ(output->GetState(), platform::OutputState::Playing);
  mSnd->Update(0.016f);
  EXPECT_EQ(CountOf(mLog.Text(), kBack), 1) << mLog.Text();
  EXPECT_EQ(CountOf(mLog.Text(), kMissing), 1) << mLog.Text();
}

// Refused at the start, or lost while playing and refused as it is opened again: one
// line for the fault whatever the tries, one for the sound's return.
struct FaultCase {
  const char* name;
  bool atStart;
  const char* named;
  const char* notNamed;
};

TEST_F(SoundDeviceLoss, AFailedStartOrALostDeviceIsNamedOnceAndTriedUntilItPlays) {
  const FaultCase cases[] = {
      {"refused at the start", true, kMissing, kLost},
      {"lost while playing", false, kLost, kMissing},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    mLog.Clear();
    if (c.atStart) platform::SetDeviceOpenRefused(true);
    mSnd = cSnd::CreateInstance();
    ASSERT_TRUE(mSnd->GetDevice()->HasDevice());
    platform::SoundOutput* output = cDirectSound8::Get()->GetOutput();
    if (!c.atStart) {
      ASSERT_TRUE(FramesUntil([&] { return output->GetState() != platform::OutputState::Opening; }));
      if (output->GetState() != platform::OutputState::Playing) GTEST_SKIP() << "no audio driver";
      platform::SetDeviceOpenRefused(true);
      platform::InjectAudioDeviceLoss();
    }
    ASSERT_TRUE(FramesUntil([&] { return output->GetFailedOpens() >= 3 && CountOf(mLog.Text(), c.named) > 0; }));
    mSnd->Update(0.016f);
    EXPECT_EQ(CountOf(mLog.Text(), c.named), 1) << mLog.Text();
    EXPECT_EQ(CountOf(mLog.Text(), c.notNamed), 0) << mLog.Text();
    platform::SetDeviceOpenRefused(false);
    ASSERT_TRUE(FramesUntil([&] { return CountOf(mLog.Text(), kBack) > 0; }));
    mSnd->Update(0.016f);
    EXPECT_EQ(CountOf(mLog.Text(), kBack), 1) << mLog.Text();
    EXPECT_EQ(CountOf(mLog.Text(), c.named), 1) << mLog.Text();
    delete mSnd;
    mSnd = nullptr;
  }
}

}  // namespace
