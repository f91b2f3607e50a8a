#include "minigames/cMgScales.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"
#include "sound/source/dsound/cSnd.h"

REGISTER_MINIGAME(cMgScales, GetMgameL13ScalesId)

namespace {

// The weights each picture of the scales shows.
const std::int8_t kPanRanges[cMgScales::kPans][2] = {{1, 3}, {4, 4}, {5, 5}};

struct GlassSpec {
  const char* name;
  std::int32_t capacity;
  bool weighable;
};
const GlassSpec kGlasses[2] = {{"glass_small_anim", 3, false}, {"glass_big_anim", 5, true}};

// How far a shaken glass swings and how often, and how far a pouring glass tips.
constexpr float kShakeWidth = 10.0f;
constexpr float kShakesPerSecond = 6.0f;
constexpr float kPourTilt = 0.6f;
constexpr float kPi = 3.14159265f;

// The turn rebuilt from upright, keeping the size.
void TurnedBy(cMatrix& world, float angle) {
  const float width = std::hypot(world.m[0][0], world.m[0][1]), height = std::hypot(world.m[1][0], world.m[1][1]);
  const float c = std::cos(angle), s = std::sin(angle);
  world.m[0][0] = c * width, world.m[0][1] = s * width, world.m[1][0] = -s * height, world.m[1][1] = c * height;
}

}  // namespace

cMgScales::cMgScales(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (std::int32_t i = 0; i < kPans; ++i) {
    const std::string panName = "scales_" + IntToString(i + 1);
    cGameObject* pan = Need(FindChild(panName), panName.c_str());
    if (!pan) continue;
    Need(pan->FindChild("glass"), (panName + "\\glass").c_str());
    Need(pan->FindChild("calix"), (panName + "\\calix").c_str());
  }
  mTable = Need(FindChild("table"), "table");
  mSink = Need(FindChild("sink"), "sink");
  for (const GlassSpec& glass : kGlasses) Need(FindChild(glass.name), glass.name);
  if (!IsComplete()) return;
  for (std::int32_t i = 0; i < kPans; ++i) {
    cMgScalesPan& pan = mPans[i];
    pan.low = kPanRanges[i][0];
    pan.high = kPanRanges[i][1];
    pan.Init(FindChild("scales_" + IntToString(i + 1)));
    pan.object->SetVisible(false);
    // A pan's glass is never emptied: it needs no stream.
    const std::string missing = pan.vessel.MissingPart(false);
    if (!missing.empty()) Lack(missing);
  }
  mCurrentPan = &mPans[0];
  mCurrentPan->object->SetVisible(true);
  for (std::int32_t i = 0; i < 2; ++i) {
    mGlasses[i].Init(FindChild(kGlasses[i].name), kGlasses[i].capacity, kGlasses[i].weighable, true);
    const std::string missing = mGlasses[i].MissingPart(true);
    if (!missing.empty()) Lack(missing);
  }
  if (!IsComplete()) return;
  for (cMgVessel& glass : mGlasses) {
    glass.SetLevel(0);
    glass.GetObject()->SetVisible(true);
  }
  mBackgroundSound.SetByName("gurgling_water");
  cSnd::Instance()->GetEffects().Play(mBackgroundSound, true);
}

cMgScales::~cMgScales() {
  // Deleted without its own Hide (the game closing, its location going, the base's end
  // of a win): the loop must not play on, nor the cursor stay hidden.
  if (mBackgroundSound) StopLoopAndShowCursor();
}

void cMgScales::StopLoopAndShowCursor() {
  if (cSnd* sound = cSnd::Peek()) sound->GetEffects().StopSound(mBackgroundSound.Get());
  if (cCursor::Peek()) cCursor::Peek()->Show(true);
}

void cMgScales::Hide() {
  cMinigame::Hide();
  StopLoopAndShowCursor();
}

void cMgScales::PickUp(std::int32_t i) {
  cMgVessel& glass = mGlasses[i];
  if (!glass.GetObject()->IsVisible()) {
    // Off the scales: they show no weight again.
    mCurrentPan->object->SetVisible(false);
    mCurrentPan->vessel.GetObject()->SetVisible(false);
    mCurrentPan = &mPans[0];
    mCurrentPan->object->SetVisible(true);
    glass.GetObject()->SetVisible(true);
  }
  mHeld = &glass;
  cCursor::Instance()->Show(false);
  // A glass taken from the scales is not on the table: it stays where it stood.
  glass.Lift();
  mHand = WorldPosition(glass.GetObject());
  mPourInto = nullptr;
  mPourTilt = 0.0f;
  mPourShift = cVector3();
  mShakeLeft = 0.0f;
}

void cMgScales::MoveHeld() {
  const cVector3 now = GetCursorPoint();
  mHand.x += now.x - mLastCursor.x;
  mHand.y += now.y - mLastCursor.y;
  mLastCursor = now;
  cGameObject* glass = mHeld->GetObject();
  cVector3 at = mHand;
  // Kept on the board: past its edge the glass would lie over the game's bar or under it.
  if (cGameObject* board = FindChild("board")) {
    const cBox& edge = board->GetWorldBounds();
    const cBox& shape = glass->GetWorldBounds();
    const cVector3 from = WorldPosition(glass);
    if (!edge.IsEmpty() && !shape.IsEmpty()) {
      const float left = from.x - shape.min.x, right = shape.max.x - from.x;
      const float below = from.y - shape.min.y, above = shape.max.y - from.y;
      if (edge.max.x - edge.min.x > left + right) at.x = std::clamp(at.x, edge.min.x + left, edge.max.x - right);
      if (edge.max.y - edge.min.y > below + above) at.y = std::clamp(at.y, edge.min.y + below, edge.max.y - above);
    }
  }
  at.x += mPourShift.x;
  at.y += mPourShift.y;
  if (mShakeLeft > 0.0f) {
    const float t = kShakeTime - mShakeLeft;
    at.x += kShakeWidth * std::sin(2.0f * kPi * kShakesPerSecond * t) * (mShakeLeft / kShakeTime);
  }
  cMatrix world = glass->GetWorldMatrix();
  TurnedBy(world, mPourTilt);
  world.m[3][0] = at.x;
  world.m[3][1] = at.y;
  glass->SetWorldMatrix(world);
}

void cMgScales::TakePouringPose(const cMgVessel& into) {
  cGameObject* glass = mHeld->GetObject();
  const cBox& held = glass->GetWorldBounds();
  const cBox& target = into.GetObject()->GetWorldBounds();
  const cVector3 from = WorldPosition(glass);
  // On the side of its own place on the table, tipped towards the other.
  const float side = mHeld->GetHomePosition().x < WorldPosition(into.GetObject()).x ? -1.0f : 1.0f;
  const float halfWidth = (held.max.x - held.min.x) * 0.5f, below = from.y - held.min.y;
  const float x = side < 0 ? target.min.x - halfWidth * 0.5f : target.max.x + halfWidth * 0.5f;
  // Its lowest corner, tipped, stays clear above the other's rim.
  const float lowest = below * std::cos(kPourTilt) + halfWidth * std::sin(kPourTilt);
  const float y = target.max.y + lowest + 6.0f;
  mPourShift = cVector3(x - from.x, y - from.y, 0.0f);
  mPourTilt = side * kPourTilt;
  mPourInto = &into;
  mShakeLeft = 0.0f;
}

void cMgScales::ShowOnScales() {
  const std::int32_t weight = mHeld->GetLevel();
  for (cMgScalesPan& pan : mPans) {
    if (weight < pan.low || weight > pan.high) continue;
    pan.vessel.SetLevel(weight - pan.low + 1);
    mCurrentPan = &pan;
    pan.object->SetVisible(true);
    const cVector3 at = WorldPosition(pan.vessel.GetObject());
    cMatrix world = mHeld->GetObject()->GetWorldMatrix();
    world.m[3][0] = at.x;
    world.m[3][1] = at.y;
    world.m[3][2] = at.z;
    mHeld->GetObject()->SetWorldMatrix(world);
    pan.vessel.GetObject()->SetVisible(true);
    return;
  }
}

void cMgScales::PlaceOnScales() {
  for (cMgScalesPan& pan : mPans) {
    if (!pan.object->IsVisible() || !HitTestObject(pan.calix)) continue;
    pan.object->SetVisible(false);
    ShowOnScales();
    mHeld->GetObject()->SetVisible(false);
    mHeld = nullptr;
    cCursor::Instance()->Show(true);
    return;
  }
}

bool cMgScales::ClickWithGlass() {
  if (!mPouring && mHeld->GetLevel() != 0) {
    bool hit = false;
    for (cMgVessel& other : mGlasses) {
      if (&other == mHeld || !other.GetObject()->IsVisible() || !HitTestObject(other.GetObject())) continue;
      hit = true;
      const std::int32_t added = other.Add(mHeld->GetLevel());
      mPouring = mHeld->Take(added) > 0;
      if (mPouring) TakePouringPose(other);
    }
    // Also when the other glass was full and nothing moved.
    if (hit) return mPouring;
  }
  if (HitTestObject(mTable)) {
    // Put down while it pours: it stands upright on the table.
    cMatrix world = mHeld->GetObject()->GetWorldMatrix();
    TurnedBy(world, 0.0f);
    mHeld->GetObject()->SetWorldMatrix(world);
    mHeld->PutDown();
    mHeld = nullptr;
    mPourInto = nullptr;
    mPourTilt = 0.0f;
    mPourShift = cVector3();
    cCursor::Instance()->Show(true);
    return true;
  }
  if (mPouring) return true;
  if (HitTestObject(mSink)) {
    if (mHeld->GetLevel() > 0) {
      mHeld->Empty();
      mEmptying = true;
    } else {
      mHeld->PlayPourSound();
      mHeld->SetLevel(mHeld->GetCapacity());
      mPouring = true;
    }
    return true;
  }
  if (mHeld->IsWeighable() && mHeld->GetLevel() != 0) {
    PlaceOnScales();
    return mHeld == nullptr;
  }
  return false;
}

void cMgScales::FollowCursor() {
  // The exit's shape is the base's; once the pointer has left it the choice is made anew.
  if (IsCursorOverExit()) {
    mCursorChoice = cNameId();
    return;
  }
  const bool overGlass = HitTestObject(mGlasses[kSmall].GetObject()) || HitTestObject(mGlasses[kBig].GetObject());
  const cNameId choice(overGlass ? "pick" : "cursor");
  if (choice == mCursorChoice) return;
  mCursorChoice = choice;
  SelectCursor(choice);
}

bool cMgScales::OnInput() {
  if (!IsWon() && GetState() == kWorking) {
    if (!mEmptying && PuzzleClick(*this)) {
      mLastCursor = GetCursorPoint();
      if (mHeld) {
        // Nothing there takes the glass: it shakes in the hand, so the click is seen.
        if (!ClickWithGlass() && mHeld) mShakeLeft = kShakeTime;
      } else {
        for (std::int32_t i = 0; i < 2; ++i) {
          if (!HitTestObject(mGlasses[i].GetObject())) continue;
          PickUp(i);
          break;
        }
      }
    }
    // Poured and moved off the other glass: upright under the hand again.
    if (mHeld && mPourInto && !mPouring && !HitTestObject(mPourInto->GetObject())) {
      mPourInto = nullptr;
      mPourTilt = 0.0f;
      mPourShift = cVector3();
    }
    if (mHeld && !mEmptying) MoveHeld();
    if (!mHeld) FollowCursor();
    // Hidden in the hand, the shape may change meanwhile: chosen anew once put down.
    else mCursorChoice = cNameId();
    if (mGlasses[kBig].GetLevel() == kWinningWeight && mPans[1].object->IsVisible()) Win();
  }
  return cMinigame::OnInput();
}

void cMgScales::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  mShakeLeft = std::max(mShakeLeft - dt, 0.0f);
  if (!mHeld) return;
  cAnimationController& animation = mHeld->GetObject()->GetAnimationController();
  if (mEmptying && !animation.IsPlaying(cNameId("water"))) mEmptying = false;
  if (mPouring && !animation.IsPlaying(cNameId("show")) && !animation.IsPlaying(cNameId("hide"))) mPouring = false;
}
