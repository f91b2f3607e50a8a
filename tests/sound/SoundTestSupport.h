// Shared by the sound tests: the service on the pull-only output, sample data written
// into a resource folder, the mixed output read back, and log capture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "basic/source/win32/cLog.h"
#include "platform/audio/audio.h"
#include "resource_man/source/cResourceManager.h"
#include "sound/source/dsound/cDirectSound8.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundResource.h"
#include "support/AudioSamples.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tools/SoundWriter.h"


inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
}

// The sound service on an output that only the test drains, with the streaming thread
// stopped so that passes run when the test says.
class SoundServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAudioMode(platform::AudioMode::PullOnly);
    mSnd = cSnd::CreateInstance();
    mSnd->GetDevice()->StopStreaming();
  }
  void TearDown() override {
    // Voices hold their resources: they go before the container does, as at exit.
    mHolders.clear();
    delete mSnd;
    if (mOpened) cResourceManager::Instance()->CloseContainer(mFolder.Path());
    platform::SetAudioMode(platform::AudioMode::Device);
  }

  // Writes the file into the resource folder; Open makes them resources.
  void AddFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    WriteBytes(mFolder.File(name), bytes);
  }
  void Open() {
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mFolder.Path()));
    mOpened = true;
  }
  cSoundResource* Sound(const std::string& name) {
    mHolders.emplace_back();
    mHolders.back().SetByName(name);
    return mHolders.back().Get();
  }

  std::vector<std::int16_t> Mix(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    cDirectSound8::Get()->GetOutput()->Mix(out.data(), frames);
    return out;
  }
  void Pass() { cDirectSound8::Get()->StreamPass(); }

  cSnd* mSnd = nullptr;
  TempFolder mFolder;
  bool mOpened = false;
  std::vector<cSoundPtr> mHolders;
};
