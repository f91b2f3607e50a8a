// Sound benchmark: 16 streamed Ogg Vorbis voices mixed for 60 s of audio, pulled
// through the output in 200 ms steps with a streaming pass after each, against
// decoding the same 16 streams alone (the baseline) in the same run.
// Prints the mixer's share of the time and the realtime multiple.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "resource_man/source/cResourceManager.h"
#include "sound/source/dsound/cDirectSound8.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundResource.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "tools/SoundWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kVoices = 16;
constexpr int kSeconds = 60;
constexpr int kStepFrames = platform::kMixRate / 5;  // 200 ms
constexpr int kSteps = kSeconds * 5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main() {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora_sound_bench";
  std::filesystem::create_directories(folder);
  // Ten-second stereo tracks at 44.1 kHz: longer than the three-second buffer, so they stream.
  for (int i = 0; i < kVoices; ++i) {
    std::vector<std::int16_t> pcm = sound_writer::Sine(220.0 + 37.0 * i, 10.0, 2, 44100, 6000);
    std::string path = (folder / ("stream" + std::to_string(i) + ".ogg")).string();
    if (!Write(path, sound_writer::EncodeVorbis(pcm, 2, 44100, 0.3f))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }

  platform::SetAudioMode(platform::AudioMode::PullOnly);
  cSnd* snd = cSnd::CreateInstance();
  snd->GetDevice()->StopStreaming();
  cResourceManager::Instance()->OpenContainer(folder.string());
  std::vector<cSoundPtr> sounds(kVoices);
  for (int i = 0; i < kVoices; ++i) sounds[i].SetByName("stream" + std::to_string(i));

  // Baseline: the same streams decoded alone, 200 ms per stream per step.
  std::vector<std::uint8_t> scratch(kStepFrames * 4);
  std::vector<cSoundCursor> cursors(kVoices);
  for (cSoundCursor& cursor : cursors) cursor.loop = true;
  Clock::time_point start = Clock::now();
  for (int step = 0; step < kSteps; ++step)
    for (int i = 0; i < kVoices; ++i)
      sounds[i]->GetDecoder()->Read(cursors[i], scratch.data(), static_cast<std::uint32_t>(scratch.size()));
  double decodeAlone = Seconds(Clock::now() - start);

  // The whole path: voices, streaming passes, and the mixer.
  for (int i = 0; i < kVoices; ++i) snd->GetEffects().Play(sounds[i], true);
  std::vector<std::int16_t> out(kStepFrames * 2);
  platform::SoundOutput* output = cDirectSound8::Get()->GetOutput();
  Clock::duration mixing{};
  start = Clock::now();
  for (int step = 0; step < kSteps; ++step) {
    Clock::time_point mixStart = Clock::now();
    output->Mix(out.data(), kStepFrames);
    mixing += Clock::now() - mixStart;
    cDirectSound8::Get()->StreamPass();
    snd->Update(0.2f);
  }
  double whole = Seconds(Clock::now() - start);
  double mixer = Seconds(mixing);

  std::printf("sound: %d streamed Ogg voices, %d s of audio at %d Hz\n", kVoices, kSeconds, platform::kMixRate);
  std::printf("  decoding alone (baseline): %8.3f s\n", decodeAlone);
  std::printf("  whole path:                %8.3f s  (%.2f x the baseline)\n", whole, whole / decodeAlone);
  std::printf("  of which mixing:           %8.3f s  (mixer share %.1f %%)\n", mixer, 100.0 * mixer / whole);
  std::printf("  realtime multiple:         %8.1f x\n", kSeconds / whole);

  sounds.clear();
  delete snd;
  cResourceManager::Instance()->CloseContainer(folder.string());
  std::filesystem::remove_all(folder);
  return 0;
}
