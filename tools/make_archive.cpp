// Packs one resource folder into a packed archive, as "-pack" does for the game's packs,
// for the content types that need no device: xml, texts, data, scene descriptions (packed
// compiled), images, models, fonts, particles and effects (packed as they are).
// Run: make_archive data/lang_pack data/packed/lang_pack
#include <cstdio>

#include "basic/source/cFileStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cService.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/directx/GraphicsResourceTypes.h"
#include "resource_man/source/cResourceManager.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_archive <resource folder> <archive file>\n");
    return 2;
  }
  // Absolute paths: the folder scan changes the current folder while it runs.
  auto absolute = [](const std::string& path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\') ? path : GetCurrentFolder() + "/" + path;
  };
  const std::string folder = absolute(argv[1]);
  const std::string archive = absolute(argv[2]);
  if (!DirectoryExists(folder)) {
    std::fprintf(stderr, "make_archive: %s is not a folder\n", folder.c_str());
    return 1;
  }
  cResourceManager* manager = cResourceManager::Instance();
  RegisterGraphicsResourceTypes();
  RegisterSceneResource();
  manager->OpenContainer(folder);
  bool written;
  {
    cFileStream output(archive, cFile::kCreateAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
    if (!output.IsOpen()) {
      std::fprintf(stderr, "make_archive: cannot write %s\n", archive.c_str());
      return 1;
    }
    written = manager->PackContainer(folder, output);
  }
  DestroyServices();
  if (!written) std::fprintf(stderr, "make_archive: some files could not be read (see the log)\n");
  return written ? 0 : 1;
}
