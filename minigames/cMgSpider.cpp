#include "minigames/cMgSpider.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgSpider, GetMgameL23SpiderId)

namespace {

constexpr float kPi = 3.14159265358979f;
const cVector3 kWebMin(200, 200, 0), kWebMax(800, 568, 0);

// The eight regions around the screen a fly starts from, chosen by Rand() & 7.
const cVector3 kStartRegions[8][2] = {
    {{-100, 768, 0}, {0, 900, 0}},     {{-100, -200, 0}, {0, 0, 0}},     {{-100, 0, 0}, {0, 768, 0}},
    {{0, 768, 0}, {1024, 900, 0}},     {{0, -200, 0}, {1024, 0, 0}},     {{1024, 768, 0}, {1200, 900, 0}},
    {{1024, -200, 0}, {1200, 0, 0}},   {{1024, 0, 0}, {1200, 768, 0}},
};

float Length(const cVector3& v) { return std::sqrt(v.Dot(v)); }

cVector3 Normalised(const cVector3& v) {
  const float length = Length(v);
  return length > 0.0f ? v * (1.0f / length) : cVector3(1, 0, 0);
}

// Spec draws of a ring point before the ring is searched step by step for a free place.
constexpr int kRingDraws = 8;
constexpr int kRingSteps = 72;
constexpr float kRingSearchRadius = 275.0f;

bool InArea(const cBox& area, const cVector3& p) {
  return p.x >= area.min.x && p.x <= area.max.x && p.y >= area.min.y && p.y <= area.max.y;
}

// What the object and its descendants draw, as one box.
void AddDrawnBounds(cGameObject* object, cBox& box) {
  const cBox& own = object->GetWorldBounds();
  if (!own.IsEmpty() && own.max.x - own.min.x < 1e30f) {
    box.AddPoint(own.min);
    box.AddPoint(own.max);
  }
  for (cGameObject* child : object->GetChildren()) AddDrawnBounds(child, box);
}

}  // namespace

cMgSpider::cMgSpider(cNameId name, cGameObject* parent, bool levelled) : cMinigame(name, parent) {
  if (levelled) {
    mPlaneZ = -1400.0f;
    mCatchOuter = 1400.0f;
    mFacingLimit = 0.9799f;
    mWavesToWin = 14;
  }
  mSpider = Need(FindChild("spider"), "spider");
  FindNumberedChildren(mFlies, "fly_", 1);
  // The last wave needs level + 3 flies.
  NeedCount(mFlies, static_cast<std::size_t>(mWavesToWin + 2), static_cast<std::size_t>(-1), "fly_");
  for (cGameObject* fly : mFlies) {
    if (!fly->FindChild("fly") || !fly->FindChild("web")) Lack(fly->GetName().GetString() + "\\fly, web");
  }
  if (!IsComplete()) return;
  mShotSound.SetByName("stay_any");
  for (cGameObject* fly : mFlies) {
    cBox drawn;
    AddDrawnBounds(fly, drawn);
    if (drawn.IsEmpty()) continue;
    const cVector3 at = WorldPosition(fly);
    mFlyHalfWidth = std::max({mFlyHalfWidth, drawn.max.x - at.x, at.x - drawn.min.x});
    mFlyHalfHeight = std::max({mFlyHalfHeight, drawn.max.y - at.y, at.y - drawn.min.y});
  }
  // A fly caught at the edge of the drawn web still shows whole on it.
  mWebArea = cBox(kWebMin, kWebMax);
  if (cGameObject* web = FindChild("web")) {
    const cBox& drawn = web->GetWorldBounds();
    if (!drawn.IsEmpty())
      mWebArea = cBox(cVector3(drawn.min.x + mFlyHalfWidth, drawn.min.y + mFlyHalfHeight, 0),
                      cVector3(drawn.max.x - mFlyHalfWidth, drawn.max.y - mFlyHalfHeight, 0));
  }
}

cVector3 cMgSpider::Facing() const {
  const cMatrix& world = mSpider->GetWorldMatrix();
  return Normalised(cVector3(-world.m[1][0], -world.m[1][1], 0));
}

void cMgSpider::PlaceFly(cGameObject* fly) {
  fly->SetVisible(true);
  Airborne record{fly, RandomPointInBox(cVector3(kWebMin.x, kWebMin.y, mPlaneZ), cVector3(kWebMax.x, kWebMax.y, mPlaneZ))};
  ShowIfPresent(fly->FindChild("fly"), true);
  ShowIfPresent(fly->FindChild("web"), false);
  const cVector3* region = kStartRegions[Rand() & 7];
  const cVector3 start = RandomPointInBox(region[0], region[1]);
  cMatrix world;
  world.SetTranslation(cVector3(start.x, start.y, mPlaneZ));
  fly->SetWorldMatrix(world);
  mAirborne.push_back(record);
}

void cMgSpider::Scatter() {
  mWebTimer = 0.0f;
  mAirborne.clear();
  for (cGameObject* fly : mFlies) fly->SetVisible(false);
  for (std::int32_t i = 0; i < mLevel + 3; ++i) PlaceFly(mFlies[static_cast<std::size_t>(i)]);
  mCaughtOrder.clear();
}

bool cMgSpider::IsFreeCatch(const cVector3& place) const {
  if (!InArea(mWebArea, place)) return false;
  const float apartX = 2.0f * mFlyHalfWidth + kCatchGap, apartY = 2.0f * mFlyHalfHeight + kCatchGap;
  for (const cGameObject* caught : mCaughtOrder) {
    const cVector3 other = WorldPosition(caught);
    if (std::fabs(other.x - place.x) < apartX && std::fabs(other.y - place.y) < apartY) return false;
  }
  return true;
}

// A point 255 to 295 from the spider, on the side away from a random point of the web,
// where a catch would show whole in the web: a few such draws, then the ring walked round
// from the last. With no such place left the plain draw stands, wherever it falls.
bool cMgSpider::NewRingTarget(cVector3& target) const {
  const cVector3 spider = WorldPosition(mSpider);
  for (int draw = 0; draw < kRingDraws; ++draw) {
    const cVector3 p = RandomPointInBox(kWebMin, kWebMax);
    const cVector3 v = Normalised(cVector3(p.x - spider.x, p.y - spider.y, 0));
    const float radius = 255.0f + 40.0f * (static_cast<float>(Rand()) / 32767.0f);
    target = spider - v * radius;
    target.z = mPlaneZ;
    if (IsFreeCatch(target)) return true;
  }
  const float from = std::atan2(target.y - spider.y, target.x - spider.x);
  for (int step = 1; step < kRingSteps; ++step) {
    const float angle = from + 2.0f * kPi * static_cast<float>(step) / kRingSteps;
    const cVector3 place(spider.x + kRingSearchRadius * std::cos(angle), spider.y + kRingSearchRadius * std::sin(angle), mPlaneZ);
    if (!IsFreeCatch(place)) continue;
    target = place;
    return true;
  }
  return false;
}

void cMgSpider::Show() {
  cMinigame::Show();
  cAnimationController& animation = GetAnimationController();
  animation.Play(cNameId("grow_1"));
  animation.Play(cNameId("go"));
  animation.Stop(cNameId("go"));
  mAttackDirection = Facing();
  mTurning = mShooting = mAttacking = false;
  mLevel = 0;
  mEaten = 0;
  animation.Play(cNameId("fly"));
  Scatter();
}

void cMgSpider::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  // Won (solved, skipped or by the cheat): only the win show moves on.
  if (IsWon()) return;
  if (!mAirborne.empty()) {
    const cVector3 spider = WorldPosition(mSpider);
    mWebTimer -= dt;
    const float step = kFlightSpeed * dt;
    for (std::size_t i = 0; i < mAirborne.size(); ++i) {
      Airborne& record = mAirborne[i];
      const cVector3 p = WorldPosition(record.fly);
      const cVector3 d = record.target - p;
      const float distance = Length(d);
      const float move = std::min(distance, step);
      const cVector3 direction = distance > 0.0f ? d * (1.0f / distance) : cVector3();
      // Too soon after the last catch: on to another point of the ring.
      if (mWebTimer > 0.0f && distance - move < 0.0001f) record.crowded = !NewRingTarget(record.target);
      cMatrix world = record.fly->GetWorldMatrix();
      world.m[3][0] += direction.x * move;
      world.m[3][1] += direction.y * move;
      world.m[3][2] += direction.z * move;
      record.fly->SetWorldMatrix(world);
      // Flying in from off the screen it shows once it is over the web.
      const cVector3 at(world.m[3][0], world.m[3][1], world.m[3][2]);
      ShowIfPresent(record.fly->FindChild("fly"), InArea(mWebArea, at));
      if (Length(record.target - at) >= 1.0f || mWebTimer >= 0.0f) continue;
      const float planar = Length(cVector3(at.x - spider.x, at.y - spider.y, 0));
      if (planar > kCatchInner && planar < mCatchOuter && (record.crowded || IsFreeCatch(at))) {
        ShowIfPresent(record.fly->FindChild("fly"), false);
        ShowIfPresent(record.fly->FindChild("web"), true);
        mCaughtOrder.push_back(record.fly);
        mAirborne.erase(mAirborne.begin() + static_cast<std::ptrdiff_t>(i));
        mWebTimer = kCatchPause;
        break;
      }
      record.crowded = !NewRingTarget(record.target);
    }
    if (mAirborne.empty()) {
      mEaten = 0;
      mAttackDirection = Facing();
    }
    return;
  }
  if (!mAttacking) return;
  // On its way to the last fly of the last wave: nothing can stop the win any more.
  if (mEaten + 1 == static_cast<std::int32_t>(mCaughtOrder.size()) && mLevel + 1 == mWavesToWin) MarkSolved();
  cAnimationController& animation = GetAnimationController();
  if (!mShooting) {
    // Both lie in the view plane: the signed angle about the view axis, so facing
    // straight away from the prey still turns (a turn axis of nothing would not).
    const cVector3 f = Facing();
    const cVector3& a = mAttackDirection;
    const float angle = std::atan2(f.x * a.y - f.y * a.x, f.x * a.x + f.y * a.y);
    if (std::cos(angle) < mFacingLimit) {
      const float turn = std::min(kPi * dt, std::fabs(angle));
      if (!mTurning) {
        animation.Resume(cNameId("go"));
        mTurning = true;
      }
      RotateAboutZ(mSpider, angle < 0.0f ? -turn : turn);
    } else {
      RotateAboutZ(mSpider, angle);
      animation.Stop(cNameId("go"));
      animation.Play(cNameId("shot"));
      mTurning = false;
      mShooting = true;
      PlayEffectSound(mShotSound);
    }
    return;
  }
  if (mSpider->GetAnimationController().IsPlaying(cNameId("shot"))) return;
  animation.Play(cNameId("go"));
  animation.Stop(cNameId("go"));
  ++mEaten;
  mShooting = false;
  mAttacking = false;
  mCaughtOrder[static_cast<std::size_t>(mEaten - 1)]->SetVisible(false);
  if (mEaten == static_cast<std::int32_t>(mCaughtOrder.size())) {
    ++mLevel;
    OnWaveDone();
  }
}

void cMgSpider::OnWaveDone() {
  if (mLevel == mWavesToWin) {
    Win();
    return;
  }
  mGrowAnimation = "grow_" + IntToString(mLevel + 1);
  GetAnimationController().Play(cNameId(mGrowAnimation));
  Scatter();
}

void cMgSpider::OnWrongFly() { Scatter(); }

bool cMgSpider::IsWaitingForClick() {
  if (GetState() != kWorking || !mAirborne.empty() || IsWon() || mAttacking || mTurning || mShooting) return false;
  return mGrowAnimation.empty() || !GetAnimationController().IsPlaying(cNameId(mGrowAnimation));
}

bool cMgSpider::OnInput() {
  if (IsWaitingForClick()) {
    mGrowAnimation.clear();
    if (PuzzleClick(*this) && mEaten < static_cast<std::int32_t>(mCaughtOrder.size())) {
      for (std::size_t k = 0; k < mCaughtOrder.size(); ++k) {
        cGameObject* fly = mCaughtOrder[k];
        if (!fly->IsVisible() || !HitTestObjectTree(fly)) continue;
        if (static_cast<std::int32_t>(k) == mEaten) {
          const cVector3 cursor = GetCursorPoint();
          const cVector3 spider = WorldPosition(mSpider);
          mAttackDirection = Normalised(cVector3(cursor.x - spider.x, cursor.y - spider.y, 0));
          mAttacking = true;
        } else {
          OnWrongFly();
        }
        break;
      }
    }
  }
  return cMinigame::OnInput();
}
