// Releases a sound output whose server does not answer (the stall switch), as the game's
// end does with a stopped sound server, then ends as the game's main does.
#include "platform/audio/audio.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"

int main() {
  platform::SetAudioMode(platform::AudioMode::Device);
  platform::SetSoundServerStalled(true);
  platform::SoundOutput* output = platform::SoundOutput::Create();
  if (!output) return 2;
  // Held in the start of SDL's audio, as by a server stopped before the program began.
  while (platform::CallsHeldByStalledServer() == 0) platform::SleepMs(1);
  output->Release();
  if (!platform::IsAudioLeftToExit()) return 3;
  platform::EndNowIfLeftToExit(0);
  return 4;
}
