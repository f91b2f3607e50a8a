// One place of the game: a window built from the scene resource of the location's name
// and driven by the script resource of the same name. Built in two halves: the
// constructor makes the object tree (any thread, touching nothing shared); Bind, on the
// main thread, gives it its handle, enters it in the game's location map and as the
// current location, and runs its script's top level and "onLoadLocation". Every script
// call of a location runs on the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game_scene/source/cPopupWindow.h"
#include "resource_man/source/cResourcePtr.h"
#include "script/source/cScriptResource.h"

class cScriptState;

// An object of the location's scene that may serve as a hidden item.
struct cIspyCandidate {
  std::string path;  // names from the location down, joined by backslashes
  cGameObject* object = nullptr;
  int order = 0;  // the "ispy" property's leading digits
};
// By display text; a group's first entry carries the largest order of its members.
using cIspyGroups = std::map<std::u16string, std::vector<cIspyCandidate>>;

class cGameLocation : public cPopupWindow {
 public:
  // Without a parent: a top-level location, bound later by its loader.
  cGameLocation(cNameId name, cGameObject* parent);
  ~cGameLocation() override;

  // Main thread.
  void Bind();
  // Runs the location: "onRunLocation"; while the loading screen is up it only asks it
  // to close, and the game runs the location once it has gone.
  void Show() override;
  // Hides it: "onStopLocation".
  void Hide() override;

  // Calls a function of the location's script with the handle as its one argument.
  void CallFunction(const std::string& name);
  std::uint32_t GetHandle() const { return mHandle; }
  cScriptState* GetScript() const { return mScript ? mScript->GetState() : nullptr; }
  bool IsBound() const { return mHandle != 0; }

  // Hidden-object choice, main thread: draws up to count groups of candidates (objects
  // with the same display text go together) into the location's hidden-object record.
  void GenerateIspy(std::int32_t count);
  // Makes every candidate visible again; the record stays as it is.
  void RestartIspy();
  void CollectIspyCandidates(cGameObject* object, const std::string& prefix, cIspyGroups& groups);
  static std::u16string GetIspyText(const cGameObject* object);

 private:
  std::uint32_t mHandle = 0;
  cResourcePtr<cScriptResource> mScript;
};
