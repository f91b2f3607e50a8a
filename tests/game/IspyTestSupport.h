// A game in the hidden-object location "cove" with the panel up: shells that share one
// display name, a crab, a gull and a stone, the panel's list fields and hint button, the
// cat frames, and the scenes of the sparkles and the wrong-click window.
#pragma once

#include <string>

#include "GameTestSupport.h"
#include <cstdlib>

#include "sources/cGamePanel.h"
#include "sources/cHintAnimal.h"
#include "sources/cIspyManager.h"

inline std::string LevelName(int difficulty) {
  static const char* const names[] = {"NoneChosen", "Easy", "Medium", "Hard"};
  return names[difficulty + 1];
}

class IspyFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"),
                  ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/game_pack/models/demo.gscene"));
    for (const char* sound : {"found_item", "missclick", "hint", "hint_ready"}) {
      WriteFileText(mWork.File(std::string("game_pack/") + sound + ".wav"),
                    ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/audio_pack/" + sound + ".wav"));
    }
    WriteFileText(mWork.File("game_pack/config.xml"), "<config><texts><text name=\"cove_texts\"/></texts></config>");
    WriteFileText(mWork.File("game_pack/cove_texts.resource"),
                  "<texts><resource name=\"cove_texts\" type=\"texts\"><chapter name=\"ispy\"><section name=\"ispy\">"
                  "<phrase name=\"shell_a\" text=\"Shell\"/><phrase name=\"shell_b\" text=\"Shell\"/>"
                  "<phrase name=\"crab\" text=\"Crab\"/><phrase name=\"gull\" text=\"Gull\"/>"
                  "<phrase name=\"stone\" text=\"Stone\"/><phrase name=\"ghost\" text=\"Ghost\"/>"
                  "</section></chapter></resource></texts>");
    AddScene("cove", Item("shell_a", 100, 100) + Item("shell_b", 300, 100) + Item("crab", 500, 100) +
                         Item("gull", 700, 100) + "<object name=\"rocks\">" + Item("stone", 900, 100) + "</object>" +
                         Item("door", 100, 400) + Item("chest", 500, 400));
    // A location's objects start disabled; the script makes them clickable.
    AddScript("cove", "function onLoadLocation(h) loc_enable(h, true, \"shell_a\", \"shell_b\", \"crab\", \"gull\", "
                      "\"rocks\", \"door\", \"chest\") end\n"
                      "function round_end(h) log(\"round end\\n\") end\n"
                      "function standby(h) log(\"standby\\n\") end\n");
    std::string fields = "<object name=\"field_1\">";
    for (int i = 1; i <= 3; ++i) fields += "<object name=\"ispy_text_" + std::to_string(i) + "\"/>";
    fields += "</object><object name=\"field_2\"><object name=\"ispy_text_1\"/></object>";
    std::string cats;
    for (const char* cat : {"cat_appear", "cat_disappear", "cat_in_idle_hard", "cat_in_idle_soft", "cat_out_idle_soft",
                            "cat_out_moth", "cat_out_paw"})
      cats += std::string("<object name=\"") + cat + "\"/>";
    AddScene("games_panel", "<object name=\"ispy_panel\" usual_font_id=\"3\" interactive_font_id=\"4\">"
                            "<object name=\"panels\">" + fields + "</object></object>"
                            "<object name=\"inv_panel\"><object name=\"clip_rect\"/></object>"
                            "<object name=\"hint_area\"><object name=\"hint\" marker=\"*\"/>"
                            "<text name=\"hint_text\" marker=\"*\"/><text name=\"skip_text\" marker=\"*\"/></object>"
                            "<object name=\"animations\" marker=\"*\">" + cats + "</object>");
    AddScene("hint_ispy", "<object name=\"spark\"/>");
    AddScene("wrong_click", "<object name=\"cross\"/>");
    AddScene("hint", "<geometry name=\"ring\" model=\"demo.ui_marker\" motion=\"demo.marker\"/>");
  }
  static std::string Item(const std::string& name, int x, int y) {
    return "<geometry name=\"" + name + "\" model=\"demo.item_shell\" collision=\"demo.square\" local=\"64 0 0 0 64 0 0 0 1 " +
           std::to_string(x) + " " + std::to_string(y) + " 0\"/>";
  }
  void Start() {
    CreateProfile(u"Tester");
    StartGame({"-location", "cove"});
    FinishLoads();
    Frame();
    ASSERT_NE(game->GetCurrentLocation(), nullptr);
    panel = game->GetGamePanel();
    ASSERT_NE(panel, nullptr);
    ispy = static_cast<cIspyManager*>(panel->GetIspyManager());
    animal = static_cast<cHintAnimal*>(panel->GetHintAnimal());
  }
  cGameObject* Object(const char* path) { return game->GetCurrentLocation()->FindByPath(path); }
  // Puts the list into the record and lets the manager build it.
  void Round(std::initializer_list<const char*> chosen, const std::string& field = "") {
    cIspyRecord& record = Record()->mIspyRecords["cove"];
    for (const char* path : chosen) record.chosenItems.push_back(path);
    record.listField = field;
    Record()->mIspyRefresh = true;
    Frame();
  }
  // The entries are plain objects here, so what the manager writes reads back as text.
  std::string EntryProperty(size_t index, const char* name) {
    return ispy->GetEntries().at(index)->GetProperties().Get(name).ToString();
  }
  std::string EntryText(size_t index) { return EntryProperty(index, "text"); }
  // The alpha of "text_color", 1 while none was written.
  float EntryAlpha(size_t index) {
    const std::string color = EntryProperty(index, "text_color");
    return color.empty() ? 1.0f : std::strtof(color.substr(color.rfind(' ') + 1).c_str(), nullptr);
  }
  // The scene's pick ray straight into the screen at a scene point.
  static void PointAt(float x, float y) {
    cRay& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1000.0f);
    ray.vector = cVector3(0.0f, 0.0f, 2000.0f);
  }
  // One left click as the location sees it: pressed in this frame's poll.
  bool Click(float x, float y, cGameObject* target = nullptr) {
    platform::InjectMouseButton(0, true);
    Frame();
    PointAt(x, y);
    const bool taken = ispy->OnClick(target);
    platform::InjectMouseButton(0, false);
    Frame();
    clicked = target;
    return taken;
  }

  cGamePanel* panel = nullptr;
  cIspyManager* ispy = nullptr;
  cHintAnimal* animal = nullptr;
  cGameObject* clicked = nullptr;
};
