/*
 * Shows the items a script hands over and passes them on when the window goes. The script function
 * builds the window, adds an item per argument, shows it or lets it wait, and queues it under the
 * current location. Models, labels and names sit in parallel lists, one index per item. The name
 * list also says what is still owed: Close turns the names into trails and empties it, and the
 * destructor gives out whatever is left there.
 */
#include "sources/cItemsFoundWindow.h"

#include <algorithm>
#include <cstdlib>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cTextKey.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/object/cTransform.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "resource_man/source/cTextManager.h"
#include "script/source/cScriptState.h"
#include "sources/GameScriptTable.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cItemTrail.h"

namespace {

constexpr int kLeftButton = 512;

float ModelWidth(const cModelRefEx& model) {
  // The box holds its minimum in 0 to 2 and its maximum in 3 to 5. A model without a node counts
  // as 0 wide, so the layout still works.
  const GSceneNode* node = model.GetNode();
  return node ? node->box[3] - node->box[0] : 0.0f;
}
float ModelHeight(const cModelRefEx& model) {
  const GSceneNode* node = model.GetNode();
  return node ? node->box[4] - node->box[1] : 0.0f;
}
float LabelHeight(const cTextLayout& label) {
  const cBox& bounds = label.GetBounds();
  // Empty bounds have no usable minimum and maximum, so they count as height 0.
  return bounds.IsEmpty() ? 0.0f : bounds.max.y - bounds.min.y;
}

cPopupWindow* PanelWindow() { return gGame ? gGame->GetPanelHolder().GetWindow() : nullptr; }
// Null when there is no game, no panel window, or a panel that takes no trails; the cast passes a
// null pointer through.
cItemTrailHost* TrailHost() { return dynamic_cast<cItemTrailHost*>(PanelWindow()); }

}  // namespace

// The constructor adds a window and the destructor removes it, so the list holds living windows.
std::vector<cItemsFoundWindow*> cItemsFoundWindow::sWindows;

bool cItemsFoundWindow::AnyHoldsItems() {
  return std::any_of(sWindows.begin(), sWindows.end(),
                     [](const cItemsFoundWindow* window) { return !window->mItemNames.empty(); });
}

cItemsFoundWindow::cItemsFoundWindow(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  ApplySceneResource(this, cNameId("window_found"));
  mBack = FindDescendantByMarker("back");
  mMessage = FindDescendantByMarker("message");
  // Stays 0 without a message object, and atoi also gives 0 for text that is not a number. AddItem
  // uses the id, so it has to be read before the first item.
  if (mMessage) mFontId = std::atoi(mMessage->GetProperties().Get("font_id").ToString().c_str());
  SetSortKey(1, true);
  SetSortKey(2, false);
  // The window draws the items itself, with or without a visual of its own.
  SetFlags(kAlwaysDrawn, true);
  ConnectChild(cNameId("ok"), cNameId("on_click"), MakeDelegate(this, &cItemsFoundWindow::Close));
  sWindows.push_back(this);
  GetOpenSound().SetByName("excellent");
  SetDeleteWhenHidden(true);
}

cItemsFoundWindow::~cItemsFoundWindow() {
  sWindows.erase(std::remove(sWindows.begin(), sWindows.end(), this), sWindows.end());
  mLabels.clear();
  // Closed with its location before the player closed it: the items are not lost.
  if (!mItemNames.empty()) {
    cItemTrailHost* host = TrailHost();
    // A null inventory makes GiveItem write to the progress record instead.
    cInventoryModel* inventory = host ? host->GetInventoryModel() : nullptr;
    for (const std::string& item : mItemNames) GiveItem(item, 1, inventory);
  }
  mItemModels.clear();
  mItemNames.clear();
  GetOpenSound().Reset();
}

// The three lists must grow together, since Render and Close pair their elements by index.
void cItemsFoundWindow::AddItem(const std::string& name) {
  static const cNameId chapter("inventory");
  auto label = std::make_unique<cTextLayout>();
  label->SetFont(mFontId);
  label->Build(cRect(), cTextManager::Instance()->GetText(cTextKey(chapter, chapter, cNameId(name))));
  label->SetFlags(cTextLayout::TextAlignCentre);
  mLabels.push_back(std::move(label));
  mItemModels.emplace_back(cNameId("inventory"), cNameId(name));
  mItemNames.push_back(name);
}

void cItemsFoundWindow::Show() {
  mWaitingToShow = false;
  cModalWindow::Show();
  CloseMessageBox();
  // The in-game menu stays above the new window.
  if (cGameMenuWindow* menu = cGameMenuWindow::Current()) {
    menu->SetModal(false);
    menu->SetModal(true);
  }
}

bool cItemsFoundWindow::OnInput() {
  if (IsOpen() && mBack && cWin32Input::Instance()->IsKeyPressed(kLeftButton)) {
    // The pick ray is in the back object's own space, as its bounds are, so the test holds
    // wherever the window stands. A click beside the back closes the window; without a back object
    // that way of closing is absent.
    if (!mBack->GetCollisionShape().localBounds.IntersectsRay(mBack->GetLocalPickRay())) Close();
  }
  return GetState() != kWorking;
}

void cItemsFoundWindow::Render() {
  // Close empties this list, so the window draws no items while it disappears and the trails carry
  // them.
  if (mItemModels.empty()) return;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  cMatrix m = mMessage ? mMessage->GetWorldMatrix() : GetWorldMatrix();
  const float s = GetMatrixScale(m).y;
  const float firstLabel = mLabels.empty() ? 0.0f : LabelHeight(*mLabels.front());
  float total = 0.0f;
  // The first label's height stands for the others. A single item skips the loop, so with scale 1
  // and a label of 20 the total is -20, and the item moves up by 10 to make room for its label.
  for (size_t i = 1; i < mItemModels.size(); ++i) total += s * (ModelHeight(mItemModels[i]) + firstLabel);
  total -= s * firstLabel;
  m.m[3][1] -= 0.5f * total;
  const cColor& color = GetEffectiveColor();
  for (size_t i = 0; i < mItemModels.size(); ++i) {
    cModelRefEx& model = mItemModels[i];
    const GSceneNode* node = model.GetNode();
    const float w = ModelWidth(model), h = ModelHeight(model);
    if (i < mLabels.size()) {
      cTextLayout& label = *mLabels[i];
      cMatrix below;
      const float lh = LabelHeight(label);
      // Puts the label under the model's lower edge: with the box starting at y = -50, scale 1 and
      // a label of 20, it lands at -66.
      below.SetTranslation(node ? cVector3(node->box[0], node->box[1] - 0.8f * s * lh, node->box[2])
                                : cVector3(0.0f, -0.8f * s * lh, 0.0f));
      label.Place(cRect(0, 0, static_cast<int>(w), static_cast<int>(h)), MatrixMultiply(below, m));
      cDirectGraphicsText::Instance()->Draw(label, color);
    }
    graphics->SetWorldTransform(m);
    model.Draw(color);
    // Items stack upwards, each step being the scaled height of the model just drawn.
    m.m[3][1] += s * h;
  }
}

void cItemsFoundWindow::Close(cGameObject*) {
  // The ok button and a click outside can both get here; the flag keeps the items from being sent
  // twice.
  if (mClosed) return;
  mClosed = true;
  Hide();
  if (!mItemNames.empty()) {
    cMatrix m = mMessage ? mMessage->GetWorldMatrix() : GetWorldMatrix();
    // The trails start in a centred row: three models 60 wide start at -60, 0 and 60 from the
    // message's position.
    for (size_t i = 1; i < mItemModels.size(); ++i) m.m[3][0] -= 0.5f * ModelWidth(mItemModels[i]);
    cPopupWindow* panel = PanelWindow();
    cItemTrailHost* host = TrailHost();
    // May be null when the panel lacks this object. The trail then ends at its first step and its
    // owner delivers the item.
    cGameObject* target = panel ? panel->FindByPath("inv_panel\\inv_panel_title") : nullptr;
    for (size_t i = 0; i < mItemNames.size(); ++i) {
      if (host) {
        host->AddItemTrail(std::make_unique<cItemTrail>(mItemNames[i], 1, mItemModels[i], m, target, true));
      } else {
        // No panel to fly to: the item goes straight into the record.
        GiveItem(mItemNames[i], 1, nullptr);
      }
      m.m[3][0] += ModelWidth(mItemModels[i]);
    }
    // The destructor gives out the names it still finds, so they must be gone once the trails have
    // them.
    mItemModels.clear();
    mItemNames.clear();
  }
  if (gGame) gGame->FireEvent("on_items_acquired");
}

namespace {

void ItemsFoundFunction(void* user, cScriptCall* call) {
  cGame* game = static_cast<cGame*>(user);
  auto* window = new cItemsFoundWindow(cNameId("item_found"), nullptr);
  const int count = call->state->GetArgCount();
  // Script arguments count from 1.
  for (int i = 1; i <= count; ++i) window->AddItem(call->state->GetString(i));
  // Given by a minigame's end: shown once the minigame has faded out, not through it.
  if (game->GetCurrentMinigame() || game->IsMinigameLeaving()) window->WaitToShow();
  else window->Show();
  cWin32Data* data = cWin32Data::Peek();
  // The window has no parent yet, so it must be queued under a location or deleted here. Deleting
  // it, also when the program is quitting, lets the destructor hand over the items; Close is not
  // run, so "on_items_acquired" does not fire.
  if (game->GetCurrentLocation() && !(data && data->IsQuitRequested())) {
    cGameScene::Instance()->QueueReparent(window, game->GetCurrentLocation(), cObjectDelegatePtr());
  } else {
    delete window;
  }
}

}  // namespace

void AddItemsFoundScriptFunctions(cGameScriptTable& table, cGame& game) {
  // The table keeps the game's address as user data, so the game must outlive the entry.
  table.Add("game_items_found", MakeFunctionDelegate(&ItemsFoundFunction, &game));
}
