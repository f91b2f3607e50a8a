// A streamed sound keeps playing from its packed archive after the archive's container
// has closed: the voice's reference keeps the resource, and its source keeps the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "sound/source/dsound/cDirectSoundVoice.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "tests/sound/SoundTestSupport.h"

TEST_F(SoundServiceTest, StreamedVoiceFromAnArchivePlaysOnAfterTheArchiveCloses) {
  const int rate = 8000;
  std::vector<std::int16_t> source = Ramp(4 * rate);  // longer than the 3 s ring: streamed
  AddFile("speech.wav", sound_writer::WriteWav(source, 1, rate));
  cResourceManager* manager = cResourceManager::Instance();
  ASSERT_TRUE(manager->OpenContainer(mFolder.Path()));
  cMemoryStream packed;
  ASSERT_TRUE(manager->PackContainer(mFolder.Path(), packed));
  ASSERT_TRUE(manager->CloseContainer(mFolder.Path()));
  TempFolder archiveFolder;
  const std::string archive = archiveFolder.File("speech_pack");
  WriteFileText(archive, std::string(reinterpret_cast<const char*>(packed.GetBuffer()), packed.Size()));
  ASSERT_TRUE(manager->OpenContainer(archive));

  cSoundVoice* voice = mSnd->GetEffects().Play(Sound("speech"), false);
  ASSERT_NE(voice, nullptr);
  ASSERT_EQ(static_cast<cDirectSoundVoice*>(voice)->GetBufferBytes(), 3u * rate * 2);
  mHolders.clear();  // only the voice holds the sound now
  std::vector<std::int16_t> heard = Mix(platform::kMixRate / 5);
  Pass();

  ASSERT_TRUE(manager->CloseContainer(archive));
  cSoundPtr lookup;
  lookup.SetByName("speech");
  EXPECT_FALSE(lookup);  // no longer found, but still playing
  EXPECT_EQ(manager->GetOrphanCount(), 1u);

  int passes = 0;
  while (voice->GetState() != cSoundVoice::kStopped && passes < 60) {
    std::vector<std::int16_t> out = Mix(platform::kMixRate / 5);
    heard.insert(heard.end(), out.begin(), out.end());
    Pass();
    ++passes;
  }
  EXPECT_EQ(voice->GetState(), cSoundVoice::kStopped);
  // Every source frame is heard, the part streamed after the close included.
  for (std::size_t frame = 0; frame < source.size(); frame += 80) {
    std::size_t out = frame * 441 / 80;
    ASSERT_EQ(heard[out * 2], source[frame]) << frame;
  }
  mSnd->Update(0.02f);  // removes the stopped voice: the last reference deletes the sound
  EXPECT_TRUE(mSnd->GetEffects().GetVoices().empty());
  EXPECT_EQ(manager->GetOrphanCount(), 0u);
}
