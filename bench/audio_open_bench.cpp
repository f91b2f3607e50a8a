// Audio activation benchmark: how long the main thread is held when the output is paused
// and resumed (the device closed and opened again), as at every deactivation and
// activation of the game, against the length of one frame at 60 Hz; and how long the
// device itself takes to close and to open, which the output's own thread waits for;
// last the main thread's hold as a ratio of the open it no longer waits for, and how
// long the release holds the end (with a stopped server it gives up after its bound).
// Meaningful with a real driver and sound server (SDL_AUDIODRIVER=pulseaudio, alsa).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCycles = 21;
constexpr double kFrameMs = 1000.0 / 60.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename Done>
void Await(Done done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void Print(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double median = ms[ms.size() / 2];
  std::printf("%s: median %.2f ms, min %.2f, max %.2f over %zu; ratio to a frame %.3f\n", what, median, ms.front(),
              ms.back(), ms.size(), median / kFrameMs);
}

}  // namespace

int main() {
  platform::SetAudioMode(platform::AudioMode::Device);
  Clock::time_point start = Clock::now();
  platform::SoundOutput* output = platform::SoundOutput::Create();
  double create = Ms(Clock::now() - start);
  if (!output) {
    std::fprintf(stderr, "no audio device\n");
    return 1;
  }
  std::printf("create: %.2f ms\n", create);
  Await([&] { return output->GetState() != platform::OutputState::Opening; });
  std::printf("first open after: %.2f ms\n", Ms(Clock::now() - start));
  std::vector<double> pause, resume, closed, opened;
  for (int i = 0; i < kCycles; ++i) {
    start = Clock::now();
    output->SetPaused(true);
    pause.push_back(Ms(Clock::now() - start));
    Await([&] { return !output->IsDeviceOpen(); });
    closed.push_back(Ms(Clock::now() - start));
    start = Clock::now();
    output->SetPaused(false);
    resume.push_back(Ms(Clock::now() - start));
    Await([&] { return output->GetState() != platform::OutputState::Opening; });
    opened.push_back(Ms(Clock::now() - start));
    if (output->GetState() != platform::OutputState::Playing) {
      std::fprintf(stderr, "the device did not open again: %s\n", output->GetLastOpenError().c_str());
      return 1;
    }
  }
  Print("deactivation, main thread held", pause);
  Print("activation, main thread held", resume);
  Print("device closed after", closed);
  Print("device open after", opened);
  std::sort(resume.begin(), resume.end());
  std::sort(opened.begin(), opened.end());
  std::printf("activation: the main thread held for %.4f x the device's own open (medians)\n",
              resume[resume.size() / 2] / opened[opened.size() / 2]);
  start = Clock::now();
  output->Release();
  std::printf("release: %.2f ms%s\n", Ms(Clock::now() - start),
              platform::IsAudioLeftToExit() ? " (the server did not answer: left to the exit)" : "");
  return 0;
}
