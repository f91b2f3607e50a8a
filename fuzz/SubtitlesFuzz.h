// What the subtitles target does with an input, shared with the test that replays the
// inputs kept from fuzzing: the input is the subtitle table of a sample movie, which a
// movie player with a subtitle line plays through its first seconds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_scene/source/object/cMoviePlayer.h"
#include "game_scene/source/object/cText.h"
#include "resource_man/source/cResourceManager.h"

// The folder is emptied and holds the movie (a file path) as "fuzz_movie.ogv" and the input
// as "fuzz_movie_subtitle.xml".
inline void ShowSubtitlesInput(const std::string& folder, const std::string& movie, const std::uint8_t* data,
                               std::size_t size) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  std::filesystem::copy_file(movie, folder + "/fuzz_movie.ogv", error);
  {
    std::ofstream out(folder + "/fuzz_movie_subtitle.xml", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  RegisterMoviePlayer();
  cResourceManager* resources = cResourceManager::Instance();
  if (!resources->OpenContainer(folder)) return;
  auto* player = new cMoviePlayer(cNameId("fuzz_player"), nullptr);
  auto* line = new cText(cNameId("line"), player);
  line->SetMarkerId(cNameId("subtitle"));
  player->BindChildren();
  player->SetVideo("fuzz_movie");
  for (float dt : {0.0f, 0.2f, 0.4f, 0.3f, 1.0f, 0.1f, 2.0f}) player->Update(dt);
  delete player;
  resources->CloseContainer(folder);
}
