// Writes the first inputs of the fuzz targets whose formats have no sample file of their
// own: slot records and compiled "geffect" tables as the game writes them, and the
// property texts of the sample content. A folder per target below the given folder.
//   make_fuzz_seeds <seed folder> <data folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "basic/source/PropertyText.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/xml/cXmlDocument.h"
#include "graphics/source/directx/cEffectResource.h"
#include "sources/cGameProfile.h"

namespace {

namespace fs = std::filesystem;

// The folder must exist already, which main sees to. A file that cannot be opened leaves the
// stream in a failed state, and that state is the result.
bool WriteSeed(const fs::path& folder, const std::string& name, const void* data, std::size_t size) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// The current position serves as the length, so the stream must still stand at the end of what was
// written. Rewinding it first would give an empty file.
bool WriteStream(const fs::path& folder, const std::string& name, cMemoryStream& stream) {
  return WriteSeed(folder, name, stream.GetBuffer(), stream.GetPosition());
}

// A new player's record, and one well into the game, so every list and map holds entries.
bool WriteSlots(const fs::path& folder) {
  cGameProfile fresh;
  cMemoryStream first;
  fresh.Write(first);

  cGameProfile played;
  played.mDialogQueue.push_back({"shore", "keeper_hello"});
  played.mComicsQueue.push_back("comic_end");
  cIspyRecord& round = played.mIspyRecords["demo_shore"];
  // The found item is also one of the three chosen, so the record stands for a round partly done.
  round.chosenItems = {"shell", "anchor", "lamp"};
  round.foundItems = {"shell"};
  round.interactiveObjects = {"chest_lid"};
  round.listField = "list_shore";
  played.mEvents["on_chest_open"] = "demo_chest.opened";
  played.mReattachedObjects[cNameId("demo_shore")] = {"lamp"};
  cLocationRecord& location = played.mLocationRecords[cNameId("demo_lighthouse")];
  location.clickFunction = "demo_lighthouse.click";
  location.animationSequence = {"door_open", "door_idle"};
  location.ambientSounds = {"gulls"};
  location.delay = 2.5f;
  played.mPanelSpecials["map"] = true;
  played.AddHint("demo_shore", "use", 3, "chest", "key", 2);
  played.AddHint("demo_shore", "loc", 4, "path", "demo_lighthouse", 0);
  played.UpdateInventory("key", 1, true);
  played.Variable(cNameId("demo"), "chest_open") = "1";
  played.mDiaryPages = {"page_1"};
  played.mItemCounts["shell"] = 3;
  played.mDiaryBackgrounds.push_back({"page_1", "diary_bg"});
  played.mBonusTotal = 12;
  played.mBonusFound = 5;
  played.mDifficulty = 1;
  played.mMessageBoxTitle = "title";
  played.mMessageBoxText = "text";
  played.mPreviousLocation = "demo_chest";
  played.mHintCharge = 0.5f;
  // Each record needs its own stream, since WriteStream saves everything up to the position.
  cMemoryStream second;
  played.Write(second);
  return WriteStream(folder, "new_player.slot", first) && WriteStream(folder, "played.slot", second);
}

// An empty table, and one whose default technique shares its shader with another.
bool WriteEffects(const fs::path& folder) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> tables = {
      {}, {{"default", "lit"}, {"glow", "lit"}, {"plain", "unlit"}}};
  for (std::size_t n = 0; n < tables.size(); ++n) {
    // The table is described as XML in memory, one "effect" element per technique with "tech" and
    // "shader" attributes, and Configure turns that into the resource that WriteCompiled saves.
    // The empty table is a root without children.
    cXmlDocument descriptor("resource");
    for (const auto& pair : tables[n]) {
      cXmlNode* entry = descriptor.GetRoot()->AddChild(cNameId("effect"));
      entry->AddAttribute(cNameId("tech"))->SetText(pair.first);
      entry->AddAttribute(cNameId("shader"))->SetText(pair.second);
    }
    cNameId name("seed_effect_" + std::to_string(n));
    // No data source is given, because the entries come from Configure and nothing is loaded.
    cEffectResource effect(&name, nullptr);
    effect.Configure(descriptor.GetRoot());
    cMemoryStream compiled;
    effect.WriteCompiled(compiled);
    if (!WriteStream(folder, "table_" + std::to_string(n) + ".geffect", compiled)) return false;
  }
  return true;
}

// Numbers, lists of numbers and hexadecimal digits: the forms a property text takes.
bool LooksNumeric(const std::string& text) {
  // This is a filter by characters, not a parse: one digit at least, and nothing outside the set.
  // "0x1F" and "-1.5 2" pass, "face" fails for lack of a digit, "12px" fails on the "p", and "1e"
  // passes though it is no complete number.
  return text.find_first_of("0123456789") != std::string::npos &&
         text.find_first_not_of(" \t+-.0123456789eExXabcdefABCDEF") == std::string::npos;
}

// Takes the node's own attributes, then recurses into its children, so the depth of calls follows
// the nesting of the document. The node must not be null. The set drops texts that repeat across
// elements and files.
void CollectValues(const cXmlNode* node, std::set<std::string>* values) {
  for (const cXmlNode* attribute = node->GetFirstAttribute(); attribute; attribute = attribute->GetNext())
    if (LooksNumeric(attribute->GetText())) values->insert(attribute->GetText());
  for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) CollectValues(child, values);
}

// The numeric attribute values of the sample settings and scenes, a spread of at most 48,
// and the texts the formatters write for the forms the content lacks.
bool WritePropertyTexts(const fs::path& folder, const fs::path& data) {
  std::set<std::string> values;
  std::vector<fs::path> files = {data / "game_pack" / "config.xml"};
  std::error_code error;
  // With the error code, a scenes folder that cannot be opened gives an empty range instead of an
  // exception, and only config.xml is read.
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "game_pack" / "scenes", error))
    if (entry.path().extension() == ".resource") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    // Writing left the position at the end, so the parser would find nothing without this rewind.
    stream.Seek(0, cStream::kBegin);
    cXmlDocument document("default");
    // A file that does not parse is passed over, and the others still contribute.
    if (document.Parse(stream)) CollectValues(document.GetRoot(), &values);
  }
  // Finding no values at all counts as failure, so a wrong data folder is reported instead of
  // yielding only the four formatted texts below.
  if (values.empty()) return false;
  const std::vector<std::string> all(values.begin(), values.end());
  std::vector<std::string> chosen;
  // With fewer than 48 values the division gives 0; the minimum of 1 keeps the loop below
  // advancing and takes every value. With 480 values the step is 10, which picks indexes 0, 10 and
  // so on up to 470.
  const std::size_t step = std::max<std::size_t>(1, all.size() / 48);
  for (std::size_t n = 0; n < all.size(); n += step) chosen.push_back(all[n]);
  chosen.push_back(FormatPropertyHex(0xC0FFEEu));
  // The prefix is added here so that a prefixed form is present whatever the content holds.
  chosen.push_back("0x" + FormatPropertyHex(0x1Fu));
  chosen.push_back(FormatPropertyDouble(-1.0e-7));
  // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
  // literal.
  chosen.push_back(FormatPropertyInt(-2147483647 - 1));
  for (std::size_t n = 0; n < chosen.size(); ++n)
    if (!WriteSeed(folder, "value_" + std::to_string(n) + ".txt", chosen[n].data(), chosen[n].size())) return false;
  return true;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when a seed could not be written or no values were
// found, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <seed folder> <data folder>\n");
    return 2;
  }
  const fs::path seeds = argv[1];
  // These names must match the folders passed to the writers below. Each one is emptied first, so
  // seeds of an earlier run do not linger, while other folders under the seed folder stay. Errors
  // are not checked here, since a folder that could not be made shows up as a failed write.
  for (const char* target : {"fuzz_slots", "fuzz_geffect", "fuzz_property_text"}) {
    std::error_code error;
    fs::remove_all(seeds / target, error);
    fs::create_directories(seeds / target, error);
  }
  // The first writer that fails stops the ones after it, so a failed run can leave later folders
  // empty.
  const bool written = WriteSlots(seeds / "fuzz_slots") && WriteEffects(seeds / "fuzz_geffect") &&
                       WritePropertyTexts(seeds / "fuzz_property_text", argv[2]);
  if (!written) std::fprintf(stderr, "make_fuzz_seeds: could not write every seed into %s\n", argv[1]);
  return written ? 0 : 1;
}
