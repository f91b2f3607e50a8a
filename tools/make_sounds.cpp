// Makes the sample data's sounds from nothing but arithmetic: the effects "hint.wav"
// (a short two-partial chime), "button.wav" (a click) and "window.wav" (a rising
// sweep), all 22050 Hz mono, the music track "track00menu.ogg" (an eight-second
// arpeggio over a bass line, 44100 Hz stereo, Ogg Vorbis), and the demo game's short
// effects (11025 Hz mono), its hidden-object track "track01ispy.ogg" and the extras'
// tracks "track02ispy.ogg" and "track03game.ogg".
//   make_sounds <output folder>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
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

// --- the demo game's effects ---

const int kEffectRate = 11025;

// One partial: from start for length seconds, gliding from one frequency to another, with
// a 5 ms attack and an exponential decay; overtone adds the third harmonic at that weight.
struct Tone {
  double start, length, from, to, amplitude, decay, overtone;
};

std::vector<std::int16_t> Tones(double seconds, std::initializer_list<Tone> tones) {
  const int frames = static_cast<int>(kEffectRate * seconds);
  std::vector<double> mix(frames, 0.0);
  for (const Tone& tone : tones) {
    double phase = 0;
    const int first = static_cast<int>(tone.start * kEffectRate);
    const int count = static_cast<int>(tone.length * kEffectRate);
    for (int i = 0; i < count && first + i < frames; ++i) {
      const double t = static_cast<double>(i) / kEffectRate;
      phase += 2 * kPi * (tone.from + (tone.to - tone.from) * t / tone.length) / kEffectRate;
      // Fades to nothing over the last 10 ms so no tone ends in a click.
      const double envelope =
          std::fmin(1.0, t / 0.005) * std::fmin(1.0, (tone.length - t) / 0.01) * std::exp(-t * tone.decay);
      mix[first + i] += tone.amplitude * envelope * (std::sin(phase) + tone.overtone * std::sin(3 * phase));
    }
  }
  std::vector<std::int16_t> out(frames);
  for (int i = 0; i < frames; ++i) out[i] = ToSample(mix[i]);
  return out;
}

// A linear congruential sequence from its seed: the same every run, so the made sounds
// stay byte for byte the same.
struct Noise {
  std::uint32_t seed;
  // From 0 up to 1.
  double Unit() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
  }
  double Signed() { return Unit() * 2.0 - 1.0; }
};

// Surf for a loop: smoothed noise swelling and falling once, silent at both ends so the
// loop joins.
std::vector<std::int16_t> Waves() {
  const double seconds = 0.4;
  const int frames = static_cast<int>(kEffectRate * seconds);
  std::vector<std::int16_t> out(frames);
  Noise noise{12345};
  double smooth = 0;
  for (int i = 0; i < frames; ++i) {
    smooth += 0.15 * (noise.Signed() - smooth);
    const double t = static_cast<double>(i) / kEffectRate;
    out[i] = ToSample(0.8 * std::sin(kPi * t / seconds) * smooth);
  }
  return out;
}

struct Effect {
  const char* name;
  std::vector<std::int16_t> samples;
};

// Water bubbling for a loop of exactly one second: rising blips at fixed places over a
// low hum whose partials are whole hertz, so the end joins the start without a click.
std::vector<std::int16_t> Bubbling() {
  const int frames = kEffectRate;
  std::vector<double> mix(frames, 0.0);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kEffectRate;
    mix[i] = 0.06 * std::sin(2 * kPi * 90 * t) + 0.04 * std::sin(2 * kPi * 137 * t);
  }
  Noise draw{4242};
  for (int bubble = 0; bubble < 14; ++bubble) {
    const double start = 0.02 + 0.9 * draw.Unit();
    const double length = 0.03 + 0.04 * draw.Unit();
    const double from = 300 + 500 * draw.Unit();
    double phase = 0;
    const int first = static_cast<int>(start * kEffectRate);
    for (int i = 0; i < static_cast<int>(length * kEffectRate) && first + i < frames; ++i) {
      const double t = static_cast<double>(i) / kEffectRate;
      phase += 2 * kPi * from * (1.0 + 1.5 * t / length) / kEffectRate;
      mix[first + i] += 0.3 * std::fmin(1.0, t / 0.003) * std::exp(-t * 60.0) * std::sin(phase);
    }
  }
  std::vector<std::int16_t> out(frames);
  for (int i = 0; i < frames; ++i) out[i] = ToSample(mix[i]);
  return out;
}

// A dry rustle: noise in quick bursts, brighter than the surf.
std::vector<std::int16_t> Rustle(double seconds) {
  const int frames = static_cast<int>(kEffectRate * seconds);
  std::vector<std::int16_t> out(frames);
  Noise draw{777};
  double last = 0;
  for (int i = 0; i < frames; ++i) {
    const double noise = draw.Signed();
    const double t = static_cast<double>(i) / kEffectRate;
    const double bursts = 0.5 + 0.5 * std::sin(2 * kPi * 14 * t);
    out[i] = ToSample(0.35 * std::sin(kPi * t / seconds) * bursts * (noise - 0.6 * last));
    last = noise;
  }
  return out;
}

std::vector<Effect> DemoEffects() {
  return {
      // Two rising notes: an object found.
      {"found_item", Tones(0.25, {{0, 0.12, 660, 660, 0.4, 8, 0.1}, {0.1, 0.15, 990, 990, 0.4, 10, 0.1}})},
      // A low falling buzz: a click on nothing.
      {"missclick", Tones(0.15, {{0, 0.15, 160, 120, 0.4, 12, 0.5}})},
      // Three notes up: the hint is charged.
      {"hint_ready",
       Tones(0.4, {{0, 0.14, 784, 784, 0.3, 6, 0}, {0.12, 0.14, 988, 988, 0.3, 6, 0}, {0.24, 0.16, 1175, 1175, 0.3, 6, 0}})},
      // A major chord struck at once: a list completed.
      {"excellent",
       Tones(0.4, {{0, 0.4, 523, 523, 0.25, 4, 0.1}, {0, 0.4, 659, 659, 0.25, 4, 0.1}, {0, 0.4, 784, 784, 0.25, 4, 0.1}})},
      // A dull thump: leaving a location.
      {"step", Tones(0.1, {{0, 0.1, 110, 70, 0.6, 30, 0.2}})},
      // A soft falling sweep: a book opened.
      {"book_open", Tones(0.3, {{0, 0.3, 700, 350, 0.3, 5, 0.3}})},
      {"waves", Waves()},
      // The keeper's two "voices": a hummed phrase each.
      {"keeper_1", Tones(0.4, {{0, 0.2, 180, 220, 0.35, 2, 0.4}, {0.18, 0.22, 220, 165, 0.35, 3, 0.4}})},
      {"keeper_2", Tones(0.35, {{0, 0.15, 200, 200, 0.35, 2, 0.4}, {0.14, 0.21, 240, 260, 0.35, 3, 0.4}})},
      // The lock's four hooters: four notes of a major chord, low to high.
      {"hooter_blue", Tones(0.3, {{0, 0.3, 262, 262, 0.35, 3, 0.3}})},
      {"hooter_red", Tones(0.3, {{0, 0.3, 330, 330, 0.35, 3, 0.3}})},
      {"hooter_green", Tones(0.3, {{0, 0.3, 392, 392, 0.35, 3, 0.3}})},
      {"hooter_yellow", Tones(0.3, {{0, 0.3, 523, 523, 0.35, 3, 0.3}})},
      // Dice rattling in the barrel: four dry knocks.
      {"shake_dices", Tones(0.3, {{0, 0.04, 900, 700, 0.35, 25, 0.5},
                                  {0.07, 0.04, 1000, 750, 0.35, 25, 0.5},
                                  {0.15, 0.04, 850, 650, 0.35, 25, 0.5},
                                  {0.24, 0.05, 950, 700, 0.35, 25, 0.5}})},
      // The spider's shot: a quick falling whistle.
      {"stay_any", Tones(0.2, {{0, 0.2, 1200, 300, 0.3, 8, 0.2}})},
      // The fence: a plank set on a post, a short rising clank.
      {"metal_up", Tones(0.2, {{0, 0.06, 520, 700, 0.35, 20, 0.6}, {0.05, 0.15, 1400, 1500, 0.2, 18, 0.4}})},
      // The scales: water poured from glass to glass (three quick rising gulps), and the
      // sink's bubbling, played in a loop while the puzzle is open.
      {"transfusion", Tones(0.3, {{0, 0.08, 350, 520, 0.3, 10, 0.2},
                                  {0.09, 0.08, 400, 600, 0.3, 10, 0.2},
                                  {0.18, 0.1, 450, 700, 0.3, 10, 0.2}})},
      {"gurgling_water", Bubbling()},
      // The paper figures: a covered figure shakes with a rustle.
      {"paper", Rustle(0.2)},
      // The jellyfish: a piece glides to the empty place.
      {"stay_1", Tones(0.25, {{0, 0.25, 520, 390, 0.3, 5, 0.15}})},
      // Pointer minigames: a dial or a ship let go settles with a soft knock, a fan blade
      // picked up ticks, the handle stopping a ring clicks twice like a latch.
      {"stay", Tones(0.12, {{0, 0.12, 240, 180, 0.45, 30, 0.3}})},
      {"birka", Tones(0.1, {{0, 0.06, 1500, 1300, 0.35, 40, 0.4}})},
      {"shelk2", Tones(0.2, {{0, 0.05, 2000, 1800, 0.35, 45, 0.5}, {0.08, 0.06, 1400, 1200, 0.4, 40, 0.5}})},
      // The books: a soft, dusty slide.
      {"powder_1", Tones(0.2, {{0, 0.2, 320, 180, 0.3, 14, 0.6}, {0.02, 0.15, 1400, 900, 0.08, 20, 0.4}})},
      // The ribbons: a sphere rolls with a low hum; a ribbon's ring chimes.
      {"shar", Tones(0.25, {{0, 0.25, 140, 190, 0.4, 6, 0.3}})},
      {"kolco", Tones(0.25, {{0, 0.25, 1568, 1568, 0.25, 10, 0.1}, {0, 0.2, 2093, 2093, 0.12, 14, 0}})},
      // The crab: a metal catch flipping over, a clink and its rattle.
      {"metal_rustle", Tones(0.2, {{0, 0.05, 2600, 2400, 0.3, 40, 0.4}, {0.05, 0.15, 900, 700, 0.15, 20, 0.6}})},
      // The clay: a brush drawn quickly over a rough pot.
      {"brush_in_casserole_3", Tones(0.15, {{0, 0.15, 2400, 1800, 0.12, 12, 0.8}, {0, 0.12, 600, 500, 0.15, 18, 0.5}})},
      // A coffin piece knocked round: two hollow wooden knocks.
      {"knock_2", Tones(0.25, {{0, 0.06, 220, 160, 0.5, 35, 0.3}, {0.12, 0.07, 240, 170, 0.5, 35, 0.3}})},
      // A peg taken by the rope: a soft low brush.
      {"cloth_2", Tones(0.15, {{0, 0.15, 220, 180, 0.3, 14, 0.6}})},
      // A nail let go: a short dry knock.
      {"shelk", Tones(0.08, {{0, 0.05, 900, 700, 0.4, 50, 0.5}})},
  };
}

// Two chords of two seconds each, stepped through in 1/3 s notes over a low pad, 22050 Hz
// mono: the demo game's short tracks.
std::vector<std::int16_t> ChordTrack(const int (&chords)[2][3], double seconds) {
  const int rate = 22050;
  const int frames = static_cast<int>(rate * seconds);
  std::vector<std::int16_t> out(frames);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const int bar = static_cast<int>(t / 2.0) % 2;
    const double inBar = std::fmod(t, 2.0);
    const int step = static_cast<int>(inBar * 3.0);
    const double inStep = std::fmod(inBar, 1.0 / 3.0);
    const int tone = chords[bar][step % 3] + (step >= 3 ? 12 : 0);
    const double lead = std::exp(-inStep * 6.0) * std::fmin(1.0, inStep / 0.01) * std::sin(2 * kPi * Note(tone) * t);
    const double pad = 0.5 * std::sin(2 * kPi * Note(chords[bar][0] - 12) * t);
    const double fade = std::fmin(1.0, (seconds - t) / 0.3) * std::fmin(1.0, t / 0.05);
    out[i] = ToSample(0.3 * fade * (0.7 * lead + 0.3 * pad));
  }
  return out;
}

// Four seconds of a calm two-chord pattern in 6/8 for the hidden-object rounds: D minor,
// then B-flat major.
std::vector<std::int16_t> IspyTrack() {
  const int chords[2][3] = {{-7, -4, 0}, {-11, -7, -4}};
  return ChordTrack(chords, 4.0);
}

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
  for (const Effect& effect : DemoEffects()) {
    if (!WriteFile(folder + "/" + effect.name + ".wav", sound_writer::WriteWav(effect.samples, 1, kEffectRate))) {
      std::fprintf(stderr, "make_sounds: cannot write %s.wav into %s\n", effect.name, folder.c_str());
      return 1;
    }
  }
  std::vector<std::uint8_t> ispy = sound_writer::EncodeVorbis(IspyTrack(), 1, 22050, 0.0f);
  if (ispy.empty() || !WriteFile(folder + "/track01ispy.ogg", ispy)) {
    std::fprintf(stderr, "make_sounds: cannot write track01ispy.ogg into %s\n", folder.c_str());
    return 1;
  }
  std::printf("demo effects and track01ispy.ogg %zu bytes\n", ispy.size());
  // The extras' other two tracks: six seconds each, so that their bars move before the
  // fade four seconds from the end. F major then D minor; A minor then E major.
  const int second[2][3] = {{-4, 0, 3}, {-7, -4, 0}};
  const int third[2][3] = {{0, 3, 7}, {-5, -1, 2}};
  for (const auto& [name, track] : {std::pair<const char*, std::vector<std::int16_t>>{"track02ispy", ChordTrack(second, 6.0)},
                                    std::pair<const char*, std::vector<std::int16_t>>{"track03game", ChordTrack(third, 6.0)}}) {
    std::vector<std::uint8_t> bytes = sound_writer::EncodeVorbis(track, 1, 22050, 0.0f);
    if (bytes.empty() || !WriteFile(folder + "/" + name + ".ogg", bytes)) {
      std::fprintf(stderr, "make_sounds: cannot write %s.ogg into %s\n", name, folder.c_str());
      return 1;
    }
    std::printf("%s.ogg %zu bytes\n", name, bytes.size());
  }
  return 0;
}
