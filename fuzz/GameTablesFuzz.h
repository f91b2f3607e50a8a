// What the slot-file and content-table targets do with an input, shared with the tests
// that replay the inputs kept from fuzzing. A slot file's record is read, and a record that
// reads is written and must read again. The content tables are the input as the XML
// resources "guide" and "dialogues" of a folder the resource manager opens: the dialogue
// table is read and the guide built, each of its pages shown.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "resource_man/source/cResourceManager.h"
#include "sources/cDialogManager.h"
#include "sources/cGameProfile.h"
#include "sources/cStrategyGuide.h"

inline void ReadSlotInput(const std::uint8_t* data, std::size_t size) {
  cMemoryStream stream;
  FillStream(stream, data, size);
  cGameProfile profile;
  if (!profile.Read(stream)) return;
  cMemoryStream written;
  profile.Write(written);
  written.Seek(0, cStream::kBegin);
  cGameProfile again;
  if (!again.Read(written)) std::abort();  // what was read must survive a save
}

// The folder is emptied and holds the input as "guide.xml" and "dialogues.xml".
inline void ReadGameTablesInput(const std::string& folder, const std::uint8_t* data, std::size_t size) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  for (const char* name : {"guide.xml", "dialogues.xml"}) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  cResourceManager* resources = cResourceManager::Instance();
  if (!resources->OpenContainer(folder)) return;
  {
    cDialogManager dialogues;
    for (const auto& group : dialogues.GetTable())
      for (const auto& dialogue : group.second) dialogues.HasDialog(group.first, dialogue.first);
  }
  auto* guide = new cStrategyGuide(cNameId("fuzz_guide"), nullptr);
  for (int page = -1; page <= static_cast<int>(guide->GetPages().size()); ++page) guide->ShowPage(page);
  guide->ShowContents();
  delete guide;
  resources->CloseContainer(folder);
}
