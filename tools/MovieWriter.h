// Writes small Theora movies (with or without Vorbis sound) for the sample data, the tests
// and the benchmark: each second shows two flat colour fields, left and right halves of
// the picture, or a moving scene such as a game's movie shows; the sound is a sine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace movie_writer {

using Rgb = std::array<std::uint8_t, 3>;

enum class Content {
  kFields,  // the flat colour fields below
  // A detailed landscape (gradients, textured ground, hard-edged buildings, fine detail
  // fixed to the ground) that the view pans across and slowly zooms into while two
  // objects cross it: the frames a filmed or rendered movie asks a decoder for.
  kScene,
};

struct MovieParams {
  Content content = Content::kFields;
  int frameWidth = 64;  // the coded frame; multiples of 16
  int frameHeight = 48;
  int pictureX = 0;  // the picture inside it, from the top left
  int pictureY = 0;
  int pictureWidth = 64;
  int pictureHeight = 48;
  int framesPerSecond = 12;
  int seconds = 3;
  // Second s shows fields[s % size]: left half, right half.
  std::vector<std::array<Rgb, 2>> fields = {{Rgb{200, 40, 40}, Rgb{40, 200, 40}},
                                            {Rgb{40, 40, 200}, Rgb{220, 220, 40}},
                                            {Rgb{40, 200, 200}, Rgb{200, 40, 200}}};
  Rgb outside = {255, 255, 255};  // the coded frame outside the picture
  // Peak of fresh random grain added to every luma sample of the fields (0: none): the
  // worst case of a decoder, nothing being predictable from one frame to the next.
  int noise = 0;
  bool sound = true;
  int rate = 48000;
  int channels = 1;
  double toneFrequency = 440.0;
};

// The Ogg file; empty when an encoder refuses the parameters.
std::vector<std::uint8_t> WriteMovie(const MovieParams& params);

// The colour of field (second, side) for these parameters.
Rgb FieldColour(const MovieParams& params, int second, int side);

}  // namespace movie_writer
