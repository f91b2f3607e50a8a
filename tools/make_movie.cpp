// Makes the sample movies: make_movie <folder>
//   intro_sample.ogv     64 x 48, 3 s at 12 frames a second, 48 kHz mono sine
//   cropped_sample.ogv   a 60 x 44 picture inside the 64 x 48 frame, with sound
//   silent_sample.ogv    no sound
#include <cstdio>
#include <string>

#include "tools/MovieWriter.h"

namespace {
bool Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_movie <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  movie_writer::MovieParams intro;
  movie_writer::MovieParams cropped;
  cropped.pictureX = 2;
  cropped.pictureY = 2;
  cropped.pictureWidth = 60;
  cropped.pictureHeight = 44;
  movie_writer::MovieParams silent;
  silent.sound = false;
  bool ok = Save(folder + "/intro_sample.ogv", movie_writer::WriteMovie(intro)) &&
            Save(folder + "/cropped_sample.ogv", movie_writer::WriteMovie(cropped)) &&
            Save(folder + "/silent_sample.ogv", movie_writer::WriteMovie(silent));
  if (!ok) std::fprintf(stderr, "make_movie: could not write the movies into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
