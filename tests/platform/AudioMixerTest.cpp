// The DirectSound-shaped output on its own, drained through the pull interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/sys/sys.h"
#include "support/AudioSamples.h"
#include "support/HangBound.h"

namespace {

using namespace platform;

// A stereo 16-bit buffer of one second at the mixing rate.
SoundBuffer* StereoSecond(SoundOutput* output) {
  // The format says 4 bytes a frame (2 channels of 2 bytes), so kMixRate * 4 bytes last one
  // second. The caller owns the buffer and must release it.
  WaveFormat format;
  format.formatTag = kWaveFormatPcm;
  format.channels = 2;
  format.samplesPerSec = kMixRate;
  format.bitsPerSample = 16;
  format.blockAlign = 4;
  BufferDesc desc;
  desc.bufferBytes = kMixRate * 4;
  desc.format = &format;
  return output->CreateSoundBuffer(desc);
}

// Each test runs on an output in pull-only mode: frames are taken when the test calls Mix, so
// cursor positions and sample values can be checked exactly, with no waiting. Buffers made through
// Buffer belong to the fixture; a test must not release them itself.
class AudioMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAudioMode(AudioMode::PullOnly);
    mOutput = SoundOutput::Create();
    // A failed ASSERT here skips the test body but not TearDown, which is why TearDown checks the
    // output for null.
    ASSERT_NE(mOutput, nullptr);
  }
  void TearDown() override {
    for (SoundBuffer* buffer : mBuffers) buffer->Release();
    if (mOutput) mOutput->Release();
    // The mode is set outside the output and outlives it, so it is put back for the tests that
    // open a device.
    SetAudioMode(AudioMode::Device);
  }

  // A buffer holding the samples (16-bit) in the given format.
  SoundBuffer* Buffer(const std::vector<std::int16_t>& samples, int channels, int rate) {
    WaveFormat format;
    format.formatTag = kWaveFormatPcm;
    format.channels = static_cast<std::uint16_t>(channels);
    format.samplesPerSec = static_cast<std::uint32_t>(rate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    BufferDesc desc;
    desc.flags = kBufferCtrlVolume | kBufferGetCurrentPosition2;
    // Two bytes a sample, whatever the channel count: 600 samples make 1200 bytes, which is 300
    // stereo frames or 600 mono ones.
    desc.bufferBytes = static_cast<std::uint32_t>(samples.size() * 2);
    desc.format = &format;
    SoundBuffer* buffer = mOutput->CreateSoundBuffer(desc);
    if (!buffer) return nullptr;
    // Registered before it is filled, so that TearDown releases it even when a later check in the
    // test fails.
    mBuffers.push_back(buffer);
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0, secondBytes = 0;
    // Offset 0 and size 0 ask for the whole buffer. Starting at 0 the region has no wrapped part,
    // so copying into the first part alone fills it.
    EXPECT_TRUE(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes));
    std::memcpy(first, samples.data(), firstBytes);
    buffer->Unlock(first, firstBytes, second, secondBytes);
    return buffer;
  }
  std::vector<std::int16_t> Mix(int frames) {
    // Filled with 1, not 0: a sample that Mix leaves unwritten then fails the tests that expect
    // silence.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 1);
    mOutput->Mix(out.data(), frames);
    return out;
  }

  SoundOutput* mOutput = nullptr;
  std::vector<SoundBuffer*> mBuffers;
};

TEST_F(AudioMixer, OneShotGivesTheSamplesThenSilenceAndStops) {
  // 600 samples are 300 stereo frames. Mixing 400 frames gives 800 samples: the 600 of the source,
  // then 200 zeros for the 100 frames past its end.
  std::vector<std::int16_t> source = Ramp(2 * 300);
  SoundBuffer* buffer = Buffer(source, 2, kMixRate);
  ASSERT_NE(buffer, nullptr);
  buffer->Play(0);
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying);
  std::vector<std::int16_t> out = Mix(400);
  EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 600), source);
  EXPECT_EQ(std::vector<std::int16_t>(out.begin() + 600, out.end()), std::vector<std::int16_t>(200, 0));
  // The buffer stops by itself once it has run out; nobody called Stop.
  EXPECT_EQ(buffer->GetStatus(), 0u);
}

TEST_F(AudioMixer, LoopingWrapsToTheStart) {
  std::vector<std::int16_t> source = Ramp(2 * 100);
  SoundBuffer* buffer = Buffer(source, 2, kMixRate);
  buffer->Play(kPlayLooping);
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying | kStatusLooping);
  std::vector<std::int16_t> out = Mix(250);
  // The source has 200 samples, so output sample 200 must be source sample 0 again. 250 frames go
  // through the ring two and a half times.
  for (int i = 0; i < 250 * 2; ++i) ASSERT_EQ(out[i], source[i % 200]) << i;
  std::uint32_t play = 0;
  buffer->GetCurrentPosition(&play, nullptr);
  // The cursor is a byte offset within the ring, not a running total: 250 frames less two rounds
  // of 100 leave frame 50, at 4 bytes a frame.
  EXPECT_EQ(play, 50u * 4);
}

TEST_F(AudioMixer, StopKeepsTheCursorAndPlayContinuesThere) {
  std::vector<std::int16_t> source = Ramp(2 * 100);
  SoundBuffer* buffer = Buffer(source, 2, kMixRate);
  buffer->Play(0);
  Mix(30);
  buffer->Stop();
  std::vector<std::int16_t> paused = Mix(10);
  // A stopped buffer adds nothing to the mix, and the cursor check below shows that these 10
  // frames did not move it on.
  EXPECT_EQ(paused, std::vector<std::int16_t>(20, 0));
  std::uint32_t play = 0;
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 30u * 4);
  buffer->Play(0);
  std::vector<std::int16_t> out = Mix(10);
  // Frame 30 starts at sample 60, so 10 frames on from the kept cursor are samples 60 to 79.
  EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.end()), std::vector<std::int16_t>(source.begin() + 60, source.begin() + 80));
}

TEST_F(AudioMixer, APausedOutputTakesNoFramesAndGoesOnWhereItStood) {
  std::vector<std::int16_t> source = Ramp(2 * 100);
  SoundBuffer* buffer = Buffer(source, 2, kMixRate);
  buffer->Play(0);
  Mix(30);
  mOutput->SetPaused(true);
  EXPECT_TRUE(mOutput->IsPaused());
  // Mix on a paused output still fills the whole block, with zeros, but takes nothing from the
  // buffers: the cursor stays at frame 30, byte 120.
  EXPECT_EQ(Mix(50), std::vector<std::int16_t>(100, 0));
  std::uint32_t play = 0;
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 30u * 4);
  // The pause belongs to the output. The buffer's own status stays as it was, so no new Play is
  // needed after the resume.
  EXPECT_EQ(buffer->GetStatus(), kStatusPlaying);
  mOutput->SetPaused(false);
  EXPECT_FALSE(mOutput->IsPaused());
  std::vector<std::int16_t> out = Mix(10);
  EXPECT_EQ(out, std::vector<std::int16_t>(source.begin() + 60, source.begin() + 80));
}

TEST_F(AudioMixer, LockSplitsAtTheEndOfTheRing) {
  SoundBuffer* buffer = Buffer(std::vector<std::int16_t>(2 * 100, 0), 2, kMixRate);
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0, secondBytes = 0;
  // The ring is 400 bytes long. A lock of 100 bytes at 360 gets the 40 up to the end and then 60
  // from the start.
  ASSERT_TRUE(buffer->Lock(360, 100, &first, &firstBytes, &second, &secondBytes));
  EXPECT_EQ(firstBytes, 40u);
  EXPECT_EQ(secondBytes, 60u);
  EXPECT_NE(second, nullptr);
  // An offset equal to the size is already outside the ring: it is refused, not wrapped to 0.
  EXPECT_FALSE(buffer->Lock(400, 4, &first, &firstBytes, &second, &secondBytes));
}

TEST_F(AudioMixer, VolumeScalesByTenToTheVolumeOver2000) {
  // The volume is in hundredths of a decibel, so the gain is 10^(volume / 2000): -602 gives
  // 10^-0.301, about 0.5. At -10000 the formula would give 0.00001, which the tolerance of 0.001
  // cannot tell from 0.
  struct Case {
    std::int32_t volume;
    float gain;
  } cases[] = {{0, 1.0f}, {-2000, 0.1f}, {-4000, 0.01f}, {-602, 0.5f}, {-10000, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(VolumeToGain(c.volume), c.gain, 0.001f) << c.volume;

  SoundBuffer* buffer = Buffer(std::vector<std::int16_t>(2 * 10, 10000), 2, kMixRate);
  ASSERT_TRUE(buffer->SetVolume(-2000));
  EXPECT_EQ(buffer->GetVolume(), -2000);
  // -10000 is the lowest volume taken. One below it is refused, and the gain checked further down
  // is still that of -2000.
  EXPECT_FALSE(buffer->SetVolume(-10001));
  buffer->Play(0);
  std::vector<std::int16_t> out = Mix(10);
  // 10000 times the gain 0.1.
  EXPECT_EQ(out[0], 1000);
}

TEST_F(AudioMixer, MonoAndLowerRatesReachBothChannelsAtTheMixRate) {
  // 22050 Hz mono: every source frame lasts two output frames, halfway points interpolated.
  std::vector<std::int16_t> source = {0, 1000, 2000, 3000};
  // Half the mixing rate, so the read position moves by half a source frame for each output frame.
  SoundBuffer* buffer = Buffer(source, 1, kMixRate / 2);
  buffer->Play(0);
  std::vector<std::int16_t> out = Mix(10);
  // Each value stands twice, for left and right. Output frame 1 lies halfway between 0 and 1000
  // and gives 500. Frame 7 lies past the last source frame, with nothing to interpolate towards,
  // so 3000 is held. Four source frames thus fill 8 output frames, and the last 2 are silent.
  std::vector<std::int16_t> expected = {0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000,
                                        2500, 2500, 3000, 3000, 3000, 3000, 0, 0, 0, 0};
  EXPECT_EQ(out, expected);
}

TEST_F(AudioMixer, RefusesFormatsItCannotMix) {
  WaveFormat adpcm;
  adpcm.formatTag = 2;
  adpcm.channels = 1;
  adpcm.samplesPerSec = 22050;
  adpcm.bitsPerSample = 4;
  adpcm.blockAlign = 256;
  BufferDesc desc;
  desc.bufferBytes = 1024;
  desc.format = &adpcm;
  EXPECT_EQ(mOutput->CreateSoundBuffer(desc), nullptr);
  // The second refusal has to come from the size alone, so everything that made the first format
  // unmixable is replaced: the tag, the sample width and the block size.
  WaveFormat pcm = adpcm;
  pcm.formatTag = kWaveFormatPcm;
  pcm.bitsPerSample = 16;
  pcm.blockAlign = 2;
  desc.format = &pcm;
  desc.bufferBytes = 1;  // less than one frame
  EXPECT_EQ(mOutput->CreateSoundBuffer(desc), nullptr);
}

TEST(AudioOutput, NoDeviceSwitchGivesNoOutput) {
  // Without a device at all Create gives null. That differs from a device that refuses to open,
  // where an output exists and reports itself missing.
  SetAudioMode(AudioMode::NoDevice);
  EXPECT_EQ(SoundOutput::Create(), nullptr);
  SetAudioMode(AudioMode::Device);
}

TEST(AudioOutput, TheAudioCallbackAdvancesThePlayCursor) {
  // SDL's dummy driver runs the callback at the real rate without a sound card.
  SetAudioMode(AudioMode::Device);
  SoundOutput* output = SoundOutput::Create();
  if (!output) GTEST_SKIP() << "no audio driver";
  SoundBuffer* buffer = StereoSecond(output);
  ASSERT_NE(buffer, nullptr);
  buffer->Play(kPlayLooping);
  std::uint32_t play = 0;
  // The callback runs on a thread of its own, so the cursor has to be waited for. The result of
  // the wait is not looked at here: the check on the cursor after it fails if nothing moved.
  PollUntil([&]() {
    buffer->GetCurrentPosition(&play, nullptr);
    return play != 0;
  }, std::chrono::milliseconds(20));
  EXPECT_GT(play, 0u);
  output->Release();  // the buffer outlives the output, as a COM reference would
  EXPECT_EQ(buffer->GetBufferBytes(), static_cast<std::uint32_t>(kMixRate * 4));
  buffer->Release();
}

// The threads of this process whose name begins with the prefix.
int ThreadsNamed(const std::string& prefix) {
  // Linux lists each thread of the process as a folder under /proc/self/task, with its name in the
  // file comm. A thread that ends between the listing and the read gives no line and is not
  // counted.
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

TEST(AudioOutput, APausedDeviceRunsNoThreadOfItsOwn) {
  // SDL plays silence on a paused device's thread, waking it all the time: the pause
  // must leave no such thread.
  SetAudioMode(AudioMode::Device);
  // Counted first and compared with later, so that threads of that name from elsewhere in the
  // process do not upset the result.
  const int before = ThreadsNamed("SDLAudio");
  SoundOutput* output = SoundOutput::Create();
  if (!output) GTEST_SKIP() << "no audio driver";
  // The thread names itself once it runs.
  auto running = [&] { return ThreadsNamed("SDLAudio") == before + 1; };
  EXPECT_TRUE(PollUntil(running));
  output->SetPaused(true);  // the output's own thread closes the device
  EXPECT_TRUE(PollUntil([&] { return ThreadsNamed("SDLAudio") == before; }));
  output->SetPaused(false);
  EXPECT_TRUE(PollUntil(running));
  output->Release();
  // Checked without polling, unlike the pause: the device's thread must be gone by the time
  // Release returns.
  EXPECT_EQ(ThreadsNamed("SDLAudio"), before);
}

// The device switches back as they were, whatever the test met.
class DeviceFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAudioMode(AudioMode::Device);
    // Short, so that the tests that wait for three failed opens do not sit through the normal
    // interval.
    SetDeviceRetryInterval(std::chrono::milliseconds(5));
  }
  void TearDown() override {
    if (mOutput) mOutput->Release();
    // These switches are not part of the output and would reach into the next test. TearDown also
    // runs after a failed ASSERT or a skip, so the tests can leave at any point without putting
    // them back.
    SetDeviceOpenRefused(false);
    SetDeviceRetryInterval(kDeviceRetryInterval);
    SetSoundServerStalled(false);
    SetMixTap(nullptr);
  }
  // A loud stereo 16-bit buffer of a second, playing in a loop.
  SoundBuffer* LoudLoop() {
    // The caller must release the buffer: this fixture keeps no list of them.
    SoundBuffer* buffer = StereoSecond(mOutput);
    void* region = nullptr;
    std::uint32_t bytes = 0;
    EXPECT_TRUE(buffer->Lock(0, 0, &region, &bytes, nullptr, nullptr));
    // No sample is zero, so a block mixed from this buffer can be told from silence by looking for
    // one non-zero value.
    std::vector<std::int16_t> samples(bytes / 2, 12000);
    std::memcpy(region, samples.data(), bytes);
    buffer->Unlock(region, bytes, nullptr, 0);
    buffer->Play(kPlayLooping);
    return buffer;
  }
  SoundOutput* mOutput = nullptr;
};

TEST_F(DeviceFaults, AFirstOpenThatFailsIsMissingAndTriedUntilItOpens) {
  // Set before Create, so that the very first open meets the refusal. Create still gives an
  // output; the failure shows in its state and not as a null pointer.
  SetDeviceOpenRefused(true);
  mOutput = SoundOutput::Create();
  ASSERT_NE(mOutput, nullptr);
  // Three failures show that the opening is repeated by itself, not tried once.
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetFailedOpens() >= 3; }));
  EXPECT_EQ(mOutput->GetState(), OutputState::Missing);
  EXPECT_NE(mOutput->GetLastOpenError(), "");
  SetDeviceOpenRefused(false);
  EXPECT_TRUE(PollUntil([&] { return mOutput->GetState() == OutputState::Playing; }));
  EXPECT_TRUE(mOutput->IsDeviceOpen());
}

TEST_F(DeviceFaults, ALostDeviceIsClosedAndOpenedAgainUntilItOpens) {
  mOutput = SoundOutput::Create();
  // The open happens on another thread after Create returns, so the state must first settle. Only
  // then is it known whether this machine has a device to lose.
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetState() != OutputState::Opening; }));
  if (mOutput->GetState() != OutputState::Playing) GTEST_SKIP() << "no audio driver";
  // Refused before the loss is injected: otherwise the device could be open again before the test
  // sees it missing.
  SetDeviceOpenRefused(true);
  InjectAudioDeviceLoss();
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetFailedOpens() >= 3; }));
  // Only the loss itself counts here. The failed tries after it go into GetFailedOpens, and the
  // reopening further down leaves the count at 1.
  EXPECT_EQ(mOutput->GetLosses(), 1u);
  EXPECT_EQ(mOutput->GetState(), OutputState::Missing);
  EXPECT_FALSE(mOutput->IsDeviceOpen());
  SetDeviceOpenRefused(false);
  EXPECT_TRUE(PollUntil([&] { return mOutput->GetState() == OutputState::Playing; }));
  EXPECT_TRUE(mOutput->IsDeviceOpen());
  EXPECT_EQ(mOutput->GetLosses(), 1u);
}

// A sound server that stops answering at each moment the output can meet it: the
// release comes back, the thread in SDL is left to the exit, and once the server answers
// again that thread ends and frees what it held.
// The lines the program's report got (it puts them into its log).
std::mutex gNoticesLock;
std::string gNotices;
// The report takes a plain function, which can carry no state, so the text goes into a global. The
// lock is needed because the release below runs on a thread of its own while the test reads the
// text.
void CollectNotice(const char* line) {
  std::lock_guard<std::mutex> guard(gNoticesLock);
  gNotices += line;
}

struct StallCase {
  const char* name;
  bool beforeCreate;  // at the start, while SDL's audio starts
  bool paused;        // with the device closed, only SDL's audio left to end
};

// Each case brings the output to one moment, stalls the server, and releases the output on a
// second thread. The release must return while the stall still lasts; only then is the server let
// go, and what was left behind must end.
TEST_F(DeviceFaults, AReleaseNeverWaitsForAStalledServer) {
  const StallCase cases[] = {
      {"at the start", true, false},
      {"while playing", false, false},
      {"while paused", false, true},
  };
  for (const StallCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> guard(gNoticesLock);
      // A line kept from the case before would satisfy the search for the notice below.
      gNotices.clear();
    }
    SetNoticeReport(&CollectNotice);
    if (c.beforeCreate) SetSoundServerStalled(true);
    SoundOutput* output = SoundOutput::Create();
    ASSERT_NE(output, nullptr);
    if (!c.beforeCreate) {
      ASSERT_TRUE(PollUntil([&] { return output->GetState() == OutputState::Playing; }));
      if (c.paused) {
        output->SetPaused(true);
        ASSERT_TRUE(PollUntil([&] { return !output->IsDeviceOpen(); }));
      }
      // Stalled only once the output has reached the wanted state, since neither the open nor the
      // close waited for above could finish against a stalled server.
      SetSoundServerStalled(true);
    }
    // Held there, not yet come to it: a release before would find nothing to wait for.
    if (c.beforeCreate) {
      ASSERT_TRUE(PollUntil([] { return CallsHeldByStalledServer() > 0; }));
    }
    // Written by the releasing thread and read by the polling one, hence atomic.
    std::atomic<bool> returned{false};
    // On its own thread, so that a release which does wait shows up as a failed poll and does not
    // hang the test.
    std::thread release([&] {
      output->Release();
      returned = true;
    });
    // EXPECT and not ASSERT from here to the join: leaving the function with the thread still
    // joinable would end the whole process through std::terminate.
    EXPECT_TRUE(PollUntil([&] { return returned.load(); }));
    EXPECT_TRUE(IsAudioLeftToExit());
    SetNoticeReport(nullptr);
    {
      // The log says why the end came without the sound's.
      std::lock_guard<std::mutex> guard(gNoticesLock);
      EXPECT_NE(gNotices.find("The sound server does not answer: its device is left to the exit."), std::string::npos)
          << gNotices;
    }
    // Before the join: if the release did wait for the server, this is what lets it return.
    SetSoundServerStalled(false);
    release.join();
    // The next case must not start while the thread left over from this one is still in SDL.
    EXPECT_TRUE(PollUntil([] { return !IsAudioLeftToExit(); }));
  }
}

// Counted by the mix tap as the device runs, and reset and read by the test, so both are atomic.
std::atomic<int> gBlocks{0};
std::atomic<int> gSoundingBlocks{0};

void CountBlocks(const std::int16_t* samples, int frames) {
  ++gBlocks;
  // A frame is two samples, left and right. One non-zero sample makes the whole block count as
  // sounding.
  if (std::any_of(samples, samples + frames * 2, [](std::int16_t v) { return v != 0; })) ++gSoundingBlocks;
}

TEST_F(DeviceFaults, APausedDeviceStillRunningGivesSilence) {
  mOutput = SoundOutput::Create();
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetState() != OutputState::Opening; }));
  if (mOutput->GetState() != OutputState::Playing) GTEST_SKIP() << "no audio driver";
  SoundBuffer* buffer = LoudLoop();
  gBlocks = 0;
  gSoundingBlocks = 0;
  SetMixTap(&CountBlocks);
  // Shows first that the loop does reach the tap. Without this, finding no sounding block after
  // the pause would prove nothing.
  ASSERT_TRUE(PollUntil([] { return gSoundingBlocks > 0; }));
  // A server slow to close keeps the paused device running: what it plays must be silence.
  SetSoundServerStalled(true);
  mOutput->SetPaused(true);
  // Reset only after the pause, as the blocks before it were meant to sound. Four new blocks then
  // show that the device is still running, and none of them may carry sound.
  gBlocks = 0;
  gSoundingBlocks = 0;
  ASSERT_TRUE(PollUntil([] { return gBlocks >= 4; }));
  EXPECT_EQ(gSoundingBlocks, 0);
  SetMixTap(nullptr);
  // The close cannot finish while the server is stalled, so the stall has to end before the wait
  // for it.
  SetSoundServerStalled(false);
  EXPECT_TRUE(PollUntil([&] { return !mOutput->IsDeviceOpen(); }));
  buffer->Release();
}

TEST_F(DeviceFaults, ADeviceThatCannotOpenAtResumeIsMissingAndTriedUntilItOpens) {
  const int before = ThreadsNamed("SDLAudio");
  mOutput = SoundOutput::Create();
  if (!mOutput) GTEST_SKIP() << "no audio driver";
  // The first open is the device thread's too.
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetState() != OutputState::Opening; }));
  if (mOutput->GetState() == OutputState::Missing) GTEST_SKIP() << "no audio driver";
  EXPECT_EQ(mOutput->GetState(), OutputState::Playing);
  mOutput->SetPaused(true);
  // The state follows the request at once, while the device itself is closed later by another
  // thread. Hence the wait that follows: only a closed device has to be opened anew at the resume
  // and so meets the refusal.
  EXPECT_EQ(mOutput->GetState(), OutputState::Paused);
  ASSERT_TRUE(PollUntil([&] { return !mOutput->IsDeviceOpen(); }));
  SetDeviceOpenRefused(true);
  mOutput->SetPaused(false);
  // Tried again and again while resumed; said as it is meanwhile.
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetFailedOpens() >= 3; }));
  EXPECT_EQ(mOutput->GetState(), OutputState::Missing);
  // IsPaused tells what was asked for, the state what the device does: a resumed output without a
  // device is missing, not paused.
  EXPECT_FALSE(mOutput->IsPaused());
  EXPECT_NE(mOutput->GetLastOpenError(), "");
  SetDeviceOpenRefused(false);
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetState() == OutputState::Playing; }));
  EXPECT_TRUE(PollUntil([&] { return ThreadsNamed("SDLAudio") == before + 1; }));
}

TEST_F(DeviceFaults, APauseWhileTheDeviceIsMissingIsAPauseAndAResumeTriesAtOnce) {
  mOutput = SoundOutput::Create();
  // The first open settled, so that the refusal meets the next.
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetState() != OutputState::Opening; }));
  if (mOutput->GetState() != OutputState::Playing) GTEST_SKIP() << "no audio driver";
  // Longer than any wait here: only a resume can bring the next try.
  SetDeviceRetryInterval(kHangBound * 2);
  mOutput->SetPaused(true);
  ASSERT_TRUE(PollUntil([&] { return !mOutput->IsDeviceOpen(); }));
  SetDeviceOpenRefused(true);
  mOutput->SetPaused(false);
  ASSERT_TRUE(PollUntil([&] { return mOutput->GetState() == OutputState::Missing; }));
  // Exactly one: the try made by the resume. With the long interval no second one can have come
  // from the timer.
  EXPECT_EQ(mOutput->GetFailedOpens(), 1u);
  mOutput->SetPaused(true);
  EXPECT_EQ(mOutput->GetState(), OutputState::Paused);
  // Allowed again while paused, so the next try is the first that can succeed. If the resume
  // waited for the retry interval, the poll below would run out first.
  SetDeviceOpenRefused(false);
  mOutput->SetPaused(false);
  EXPECT_TRUE(PollUntil([&] { return mOutput->GetState() == OutputState::Playing; }));
  EXPECT_TRUE(mOutput->IsDeviceOpen());
}

}  // namespace
