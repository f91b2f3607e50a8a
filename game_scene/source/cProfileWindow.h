// The window "window_profile" that the main menu owns: one button per profile in name
// order, and "create", "delete", "edit" (rename) and "ok". It drives the profile manager
// through the global message boxes, and serves the main menu with the prompt for a first
// profile and the report of a damaged one. Main thread only.
#pragma once

#include <vector>

#include "game_scene/source/cModalWindow.h"

class cProfileWindow : public cModalWindow {
 public:
  cProfileWindow(cNameId name, cGameObject* parent);
  ~cProfileWindow() override = default;

  void Show() override;
  void RefreshList();
  void OpenCreatePrompt();
  void ReportCorrupted();

  // Button handlers; a box calls OnDelete and OnRename with no sender when its answer
  // is yes or OK, a button with itself.
  void OnItemClick(cGameObject* item);
  void OnDelete(cGameObject* sender);
  void OnRename(cGameObject* sender);

  const std::vector<cGameObject*>& GetItems() const { return mItems; }

 private:
  void OnCreateAccept(cGameObject*);
  void OnCreateClose(cGameObject*);
  void OnCreateClick(cGameObject*) { OpenCreatePrompt(); }
  void OnOkClick(cGameObject*) { Hide(); }
  void OnAskAgain(cGameObject*) { OpenCreatePrompt(); }
  void Fire(cObjectDelegatePtr& handler);

  std::vector<cGameObject*> mItems;
  cGameObject* mCreate = nullptr;
  cObjectDelegatePtr& mOnCreateNew;
  cObjectDelegatePtr& mOnSelect;
};

// Shared by the windows of the main menu.
// The text of a key of the text tables, as the boxes take it.
std::u16string WindowText(const char* key);
// Builds the object from the scene resource of that name, when it exists.
void ApplySceneResource(cGameObject* object, cNameId name);
// Sets a property of an object, adding a plain value of the type when it has none.
void SetObjectString(cGameObject* object, const char* property, const std::string& value);
void SetObjectBool(cGameObject* object, const char* property, bool value);
void SetObjectInt(cGameObject* object, const char* property, std::int32_t value);
bool GetObjectBool(cGameObject* object, const char* property);
