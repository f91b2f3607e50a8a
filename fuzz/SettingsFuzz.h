// What the "config.xml" and profile-index targets do with an input, shared with the tests
// that replay the inputs kept from fuzzing: the bytes put where the program keeps the file,
// in an application-data root of their own, and read the way the program starts; the
// settings are written back as the program ends. "config.xml" is also the game pack's
// resource "config" (fonts, cursors, text tables, the title), applied as at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "basic/source/cStream.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/cApplication.h"
#include "game_scene/source/cConfig.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "resource_man/source/cResourceManager.h"

namespace settings_fuzz {

constexpr char kDeveloper[] = "Nimbrel";
constexpr char kProduct[] = "Kelvarin_OskamereWQ";

// The root given, emptied, with the input as the file of that name in the program's folder.
inline void PlaceInput(const std::string& root, const char* file, const std::uint8_t* data, std::size_t size) {
  std::error_code error;
  std::filesystem::remove_all(root, error);
  const std::string folder = root + "/" + kDeveloper + "/" + kProduct;
  std::filesystem::create_directories(folder, error);
  std::ofstream out(folder + "/" + file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A slot of one number, enough for the index to choose, load and save profiles.
class cNumberProfile : public cProfile {
 public:
  void OnAfterLoad() override {}
  void OnAfterSave() override {}
  void Write(cStream& stream) override { WriteValue(stream, number); }
  bool Read(cStream& stream) override { return ReadValue(stream, number); }
  bool IsCheat() const override { return false; }
  std::uint32_t GetBufferSize() const override { return 4; }
  void Reset() override { number = 0; }
  std::int32_t number = 0;
};
inline cProfile* MakeNumberProfile() { return new cNumberProfile; }

}  // namespace settings_fuzz

// Under the root (which is emptied): "config.xml" read by the settings, written back.
inline void ReadConfigInput(const std::string& root, const std::uint8_t* data, std::size_t size) {
  settings_fuzz::PlaceInput(root, "config.xml", data, size);
  const std::string previous = GetAppDataPath();
  SetAppDataPath(root + "/");
  {
    cConfig config(settings_fuzz::kDeveloper, settings_fuzz::kProduct, true);
    config.GetVideoMode();
  }
  SetAppDataPath(previous);
}

// Under the root (which is emptied): the input as the content of "profile_desc.info" (its
// byte sum is put in front, as the program writes it, so that the content is what gets
// read), read by the profile service as the program starts; then one profile is made and
// the index written back.
inline void ReadProfileIndexInput(const std::string& root, const std::uint8_t* data, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += data[i];
  std::string file(reinterpret_cast<const char*>(&sum), sizeof sum);
  file.append(reinterpret_cast<const char*>(data), size);
  settings_fuzz::PlaceInput(root, "profile_desc.info", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  const std::string previous = GetAppDataPath();
  SetAppDataPath(root + "/");
  if (cProfileManager::IsCreated()) delete cProfileManager::Peek();
  cProfileManager* manager = cProfileManager::Instance();
  manager->Init(settings_fuzz::kDeveloper, settings_fuzz::kProduct, &settings_fuzz::MakeNumberProfile, nullptr, 1);
  manager->Create(u"Fuzz");
  manager->SaveDescription();
  delete cProfileManager::Peek();
  SetAppDataPath(previous);
}

// The folder (emptied) holds the input as "config.xml", the pack's resource "config".
inline void ApplyPackConfigInput(const std::string& folder, const std::uint8_t* data, std::size_t size) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  {
    std::ofstream out(folder + "/config.xml", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  cResourceManager* resources = cResourceManager::Instance();
  if (!resources->OpenContainer(folder)) return;
  cApplication::ApplyConfig();
  resources->CloseContainer(folder);
}
