// The three global message boxes ("window_ok", "window_yn", "window_create"), built once
// from their scene resources; at most one is shown at a time. Callers hand over texts and
// handlers; a box calls the handler of its answer, with no sender, when it closes.
// Main thread only.
#pragma once

#include <string>

#include "game_scene/source/cModalWindow.h"

// A box's parts by marker: "title" and "message" texts, its buttons.
class cMessageBoxBase : public cModalWindow {
 public:
  cMessageBoxBase(cNameId name, const cSceneDescription* description);
  ~cMessageBoxBase() override;
  // Each only when the box has that part. The message is broken into lines inside its
  // part; one too long for the room above the box's buttons and field loses its middle.
  void SetTexts(const std::u16string& title, const std::u16string& message);

 protected:
  // Hides the box, then calls the handler with no sender.
  void Answer(cObjectDelegatePtr& handler);
  template <typename T>
  void Bind(const char* marker, const char* event, T* self, void (T::*method)(cGameObject*)) {
    ConnectChild(cNameId(marker), cNameId(event), MakeDelegate(self, method));
  }
  static bool KeyPressed(int code);

  cGameObject* mTitle = nullptr;
  cGameObject* mMessage = nullptr;
};

class cMessageBoxOk : public cMessageBoxBase {
 public:
  cMessageBoxOk(cNameId name, const cSceneDescription* description);
  // Escape or Enter answer; without them the buttons get the input in every state.
  bool OnInput() override;
  void OnOk(cGameObject*) { Answer(mOnOk); }

 private:
  cObjectDelegatePtr& mOnOk;
};

class cMessageBoxYesNo : public cMessageBoxBase {
 public:
  cMessageBoxYesNo(cNameId name, const cSceneDescription* description);
  // Escape answers no, Enter yes.
  bool OnInput() override;
  void OnYes(cGameObject*) { Answer(mOnYes); }
  void OnNo(cGameObject*) { Answer(mOnNo); }

 private:
  cObjectDelegatePtr& mOnYes;
  cObjectDelegatePtr& mOnNo;
};

class cMessageBoxInput : public cMessageBoxBase {
 public:
  cMessageBoxInput(cNameId name, const cSceneDescription* description);
  // Enter accepts while "ok" is enabled; consumes the input unless working. With an edit
  // box for the name, the Enter it types does, in the order of the presses.
  bool OnInput() override;
  // Sets the edit field's text, which updates the typed text and the "ok" button.
  void SetInputText(const std::u16string& text);
  const std::u16string& GetTypedText() const { return mTyped; }
  void OnChange(cGameObject*);
  void OnEnter(cGameObject*);
  void OnAccept(cGameObject*) { Answer(mOnAccept); }
  void OnClose(cGameObject*) { Answer(mOnClose); }

 private:
  cGameObject* mOk = nullptr;
  cGameObject* mEdit = nullptr;
  bool mEditTypes = false;  // the edit field is an edit box, which passes on its Enter
  std::u16string mTyped;
  cObjectDelegatePtr& mOnAccept;
  cObjectDelegatePtr& mOnClose;
};

void CreateMessageBoxes();
void ShowMessageOk(const std::u16string& title, const std::u16string& message, const cObjectDelegatePtr& onOk);
void ShowMessageYesNo(const std::u16string& title, const std::u16string& message, const cObjectDelegatePtr& onYes,
                      const cObjectDelegatePtr& onNo);
void ShowMessageInput(const std::u16string& title, const std::u16string& message, const std::u16string& text,
                      const cObjectDelegatePtr& onAccept, const cObjectDelegatePtr& onClose);
void CloseMessageBox();
bool IsMessageBoxShown();
const std::u16string& GetMessageInputText();

// The boxes and the current one (none when absent), for the game and for tests.
cMessageBoxOk* GetMessageBoxOk();
cMessageBoxYesNo* GetMessageBoxYesNo();
cMessageBoxInput* GetMessageBoxInput();
cModalWindow* GetCurrentMessageBox();
