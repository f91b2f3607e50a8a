// With no argument: releases a sound output whose server does not answer (the stall
// switch), as the game's end does with a stopped sound server, then ends as the game's main
// does. With "released": opens the output's device, releases it and ends, so that the leak
// check at the exit sees what SDL kept for the device thread.
#include <string>

#include "platform/audio/audio.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"

namespace {

int OpenAndRelease() {
  platform::SoundOutput* output = platform::SoundOutput::Create();
  if (!output) return 2;
  while (output->GetState() == platform::OutputState::Opening) platform::SleepMs(1);
  const bool open = output->GetState() == platform::OutputState::Playing;
  output->Release();
  return open ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetAudioMode(platform::AudioMode::Device);
  if (argc > 1 && std::string(argv[1]) == "released") return OpenAndRelease();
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
