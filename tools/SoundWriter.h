// Writers of the sound formats the engine reads, for the sample-data generator and the
// tests: RIFF/WAVE with 16-bit PCM, and Ogg Vorbis through libvorbisenc.
#pragma once

#include <cstdint>
#include <vector>

namespace sound_writer {

// A plain PCM WAV: "RIFF", "WAVE", a 16-byte "fmt " chunk, "data".
std::vector<std::uint8_t> WriteWav(const std::vector<std::int16_t>& interleaved, int channels, int rate);

// Ogg Vorbis at the given VBR quality (-0.1 to 1.0); empty when the encoder refuses.
std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& interleaved, int channels, int rate,
                                       float quality);

// A sine of the given frequency and peak amplitude (of 32767), the same on every channel.
std::vector<std::int16_t> Sine(double frequency, double seconds, int channels, int rate, double amplitude);

}  // namespace sound_writer
