// Makes the sample data's sounds from nothing but arithmetic: the effects "hint.wav"
// (a short two-partial chime), "button.wav" (a click) and "window.wav" (a rising
// sweep), all 22050 Hz mono, and the music track "track00menu.ogg" (an eight-second
// arpeggio over a bass line, 44100 Hz stereo, Ogg Vorbis).
//   make_sounds <output folder>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/SoundWriter.h"

namespace {

const double kPi = 3.14159265358979323846;

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

std::int16_t ToSample(double v) {
  v = std::fmax(-1.0, std::fmin(1.0, v));
  return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

std::vector<std::int16_t> Chime() {
  const int rate = 22050;
  const int frames = rate * 35 / 100;
  std::vector<std::int16_t> out(frames);
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double attack = std::fmin(1.0, t / 0.005);
    double v = attack * std::exp(-t * 9.0) * (0.5 * std::sin(2 * kPi * 880 * t) + 0.25 * std::sin(2 * kPi * 1320 * t));
    out[i] = ToSample(v);
  }
  return out;
}

// A 60 ms click: a falling tone that dies away at once.
std::vector<std::int16_t> Click() {
  const int rate = 22050;
  const int frames = rate * 6 / 100;
  std::vector<std::int16_t> out(frames);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    phase += 2 * kPi * (1800.0 - 12000.0 * t) / rate;
    out[i] = ToSample(0.5 * std::fmin(1.0, t / 0.002) * std::exp(-t * 60.0) * std::sin(phase));
  }
  return out;
}

// A 0.3 s sweep from 300 to 900 Hz, faded in and out: a window opening.
std::vector<std::int16_t> Sweep() {
  const int rate = 22050;
  const double seconds = 0.3;
  const int frames = static_cast<int>(rate * seconds);
  std::vector<std::int16_t> out(frames);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    phase += 2 * kPi * (300.0 + 2000.0 * t) / rate;
    double envelope = std::sin(kPi * t / seconds);
    out[i] = ToSample(0.3 * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
  }
  return out;
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

std::vector<std::int16_t> Arpeggio() {
  const int rate = 44100;
  const double seconds = 8.0;
  const int frames = static_cast<int>(rate * seconds);
  // A minor, F major, C major, G major: one bar of two seconds each.
  const int roots[4] = {-24, -28, -21, -26};
  const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    int bar = static_cast<int>(t / 2.0) % 4;
    double inBar = std::fmod(t, 2.0);
    int step = static_cast<int>(inBar / 0.25);
    double inStep = std::fmod(inBar, 0.25);
    int tone = chords[bar][step % 3] + 12 * (step / 3 % 2);
    double lead = std::exp(-inStep * 8.0) * std::fmin(1.0, inStep / 0.01) * std::sin(2 * kPi * Note(tone) * t);
    double bass = 0.6 * std::fmin(1.0, inBar / 0.05) * std::exp(-inBar * 0.8) * std::sin(2 * kPi * Note(roots[bar]) * t);
    // Fade the last half second so the loop joins softly.
    double fade = std::fmin(1.0, (seconds - t) / 0.5);
    out[static_cast<std::size_t>(i) * 2] = ToSample(0.3 * fade * (0.7 * lead + 0.3 * bass));
    out[static_cast<std::size_t>(i) * 2 + 1] = ToSample(0.3 * fade * (0.3 * lead + 0.7 * bass));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <output folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  std::vector<std::uint8_t> wav = sound_writer::WriteWav(Chime(), 1, 22050);
  std::vector<std::uint8_t> click = sound_writer::WriteWav(Click(), 1, 22050);
  std::vector<std::uint8_t> sweep = sound_writer::WriteWav(Sweep(), 1, 22050);
  std::vector<std::uint8_t> ogg = sound_writer::EncodeVorbis(Arpeggio(), 2, 44100, 0.0f);
  if (ogg.empty() || !WriteFile(folder + "/hint.wav", wav) || !WriteFile(folder + "/button.wav", click) ||
      !WriteFile(folder + "/window.wav", sweep) || !WriteFile(folder + "/track00menu.ogg", ogg)) {
    std::fprintf(stderr, "make_sounds: cannot write into %s\n", folder.c_str());
    return 1;
  }
  std::printf("hint.wav %zu bytes, button.wav %zu bytes, window.wav %zu bytes, track00menu.ogg %zu bytes\n",
              wav.size(), click.size(), sweep.size(), ogg.size());
  return 0;
}
