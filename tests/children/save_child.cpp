// One save of the profile, the profile index or the settings, with a fault of the file
// system injected at one step, for the save fault tests.
// save_child <data root> <slot|index|settings|replaced|settings-replaced|copy> <operation number|none>
//            <occurrence> <fail|kill|start> [the folder that replaces the player's, for "replaced"
//            and "settings-replaced"; the record's mark, for "copy"]
//   fail:  the step fails; exit 0 saved, 1 failed, 2 saved although the step failed.
//   kill:  the process ends at the step (exit status platform::kFaultExitStatus).
//   start: no save, only a start on what the folder holds (which tidies up), exit 0.
// The parent lays out the old files; "none" saves with no fault, giving the new files.
// "replaced" saves the slot once the player's folder has been replaced by another,
// "settings-replaced" the settings.
// "copy" is one copy of the game beside another on the same folder: it starts (making the
// player "Mopwind" when there is none), writes "ready" and a newline, and at a line on its
// standard input saves a record of its own (the mark and its process id) as the game does
// at its close and ends; at the end of its input it ends unsaved.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "basic/source/cStream.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/cConfig.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "platform/sys/files.h"
#include "tests/support/BytesProfile.h"
#include "platform/sys/sys.h"
#include "sound/source/dsound/cSnd.h"

namespace {

cProfile* MakeProfile() { return new BytesProfile; }

// Ends at once: no destructor may save once more behind the fault's back.
[[noreturn]] void Finish(bool saved) {
  const int fired = platform::FileFaultsFiredForTesting();
  platform::ExitProcessNow(!saved ? (fired ? 1 : 4) : (fired ? 2 : 0));
}

// The player's folder moves away and the other folder takes its place, as while the game runs.
bool ReplaceFolder(const std::string& root, const char* replacement) {
  const std::string folder = root + "/Nimbrel/Kelvarin_OskamereWQ";
  std::error_code error;
  std::filesystem::rename(folder, root + "/ours.away", error);
  if (!error) std::filesystem::rename(replacement, folder, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return 3;
  const std::string root = argv[1], what = argv[2], operation = argv[3], mode = argv[5];
  SetAppDataPath(root + "/");
  SetCurrentFolder(root);
  const bool start = mode == "start";
  platform::FileFault fault;
  if (operation != "none") {
    fault.operation = static_cast<platform::FileOperation>(std::atoi(operation.c_str()));
    fault.occurrence = std::atoi(argv[4]);
    fault.pathPart = root + "/Nimbrel/";
    fault.error = platform::FileError::kDiskFull;
    fault.endProcess = mode == "kill";
  }
  if (what == "settings" || what == "settings-replaced") {
    cSnd::Instance();
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", true);
    if (start) platform::ExitProcessNow(0);
    cSnd::Instance()->GetEffects().SetVolume(0.25f);
    if (what == "settings-replaced" && (argc < 7 || !ReplaceFolder(root, argv[6]))) return 3;
    if (operation != "none") platform::AddFileFaultForTesting(fault);
    Finish(config.Save());
  }
  cProfileManager* manager = cProfileManager::Instance();
  manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &MakeProfile, nullptr, 1);
  if (start) platform::ExitProcessNow(0);
  if (what == "copy" && !manager->GetCurrent()) manager->Create(u"Mopwind");
  auto* current = static_cast<BytesProfile*>(manager->GetCurrent());
  if (!current) return 3;
  if (what == "copy") {
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line)) platform::ExitProcessNow(0);  // not closed: ends unsaved
    current->bytes = (argc > 6 ? argv[6] : "") + std::string(" ") + std::to_string(getpid());
    Finish(current->SaveAtClose());
  }
  if (operation != "none") platform::AddFileFaultForTesting(fault);
  if (what == "replaced" && (argc < 7 || !ReplaceFolder(root, argv[6]))) return 3;
  if (what == "slot" || what == "replaced") {
    current->bytes.assign(150000, 'n');
    Finish(current->Save());
  }
  manager->Rename(current->GetName(), u"Renamed player");
  Finish(manager->SaveDescription());
}
