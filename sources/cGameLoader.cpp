#include "sources/cGameLoader.h"

#include <algorithm>
#include <vector>

#include "game_scene/source/cGameScene.h"
#include "sources/cComicsWindow.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"
#include "sources/cMainMenuGame.h"

namespace {
// The tasks alive; changed on the main thread only (tasks are made and deleted there).
std::vector<cGameLoader*>& LiveTasks() {
  static std::vector<cGameLoader*> tasks;
  return tasks;
}
}  // namespace

cGameLoader::cGameLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion, bool loadingWindow)
    : cSceneLoaderBase(loadingWindow),
      mName(name),
      mParent(parent),
      mCompletion(completion),
      mHandOver(new cHandOver(this, &cGameLoader::Complete)),
      mBuiltGone(new cHandOver(this, &cGameLoader::OnBuiltGone)) {
  LiveTasks().push_back(this);
}

cGameLoader::~cGameLoader() {
  Stop();
  mHandOver->Forget();
  mBuiltGone->Forget();
  std::vector<cGameLoader*>& tasks = LiveTasks();
  tasks.erase(std::remove(tasks.begin(), tasks.end(), this), tasks.end());
}

void cGameLoader::EndAll() {
  // Joined first: a step still running finishes and queues what it built.
  std::vector<cGameLoader*> tasks = LiveTasks();
  for (cGameLoader* task : tasks) task->Stop();
  for (cGameLoader* task : tasks) delete task;
}

int cGameLoader::LiveCount() { return static_cast<int>(LiveTasks().size()); }

bool cGameLoader::Step() {
  mBuilt = Build();
  // Without this the task would wait for the game's end when the scene drops the object
  // (its parent went first), holding the loading flag meanwhile.
  mBuilt->Connect(cGameObject::OnDeleteEventId(), mBuiltGone);
  // Nothing of this task may be touched after the hand-over: the main thread may
  // complete and delete it at once.
  cGameScene::Instance()->QueueReparent(mBuilt, mParent, mHandOver);
  return false;
}

void cGameLoader::OnBuiltGone(cGameObject*) {
  mBuilt = nullptr;
  // Queued from inside the flush (or the object's deletion), it runs at the next one; a
  // scene that accepts nothing more (its end) leaves the task to the game's end.
  if (cGameScene::IsCreated()) cGameScene::Peek()->QueueReparent(nullptr, nullptr, mHandOver);
}

void cGameLoader::Complete(cGameObject*) {
  cPopupWindow* built = mBuilt;
  if (built) {
    built->Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
    if (!Bind(built)) built = nullptr;
  }
  if (mCompletion) mCompletion->Invoke(built);
  if (built) built->Show();
  delete this;
}

cLocationLoader::cLocationLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion,
                                 bool loadingWindow)
    : cGameLoader(name, parent, completion, loadingWindow), mGame(gGame ? gGame->GetGameNumber() : 0) {
  Start();
}

cPopupWindow* cLocationLoader::Build() { return new cGameLocation(GetName(), nullptr); }

bool cLocationLoader::IsItsGameOn() const { return gGame && gGame->IsInGame() && gGame->GetGameNumber() == mGame; }

bool cLocationLoader::Bind(cPopupWindow* built) {
  auto* location = static_cast<cGameLocation*>(built);
  // Another game, maybe another player's, may have begun since: the location must not
  // touch its record.
  if (!IsItsGameOn()) {
    delete location;
    return false;
  }
  cGameProfile* record = cGameProfile::Current();
  // The way back snapshots the current location, which may be taken before this one's
  // snapshot was applied: what the player left there must not be written over.
  bool hadSnapshot = false;
  cObjectStateMap snapshot;
  if (record) {
    auto found = record->mLocationSnapshots.find(location->GetName());
    hadSnapshot = found != record->mLocationSnapshots.end();
    if (hadSnapshot) snapshot = found->second;
  }
  location->Bind();
  if (IsItsGameOn()) return true;
  const cNameId name = location->GetName();
  delete location;
  if (!record || cGameProfile::Current() != record) return false;
  if (hadSnapshot) record->mLocationSnapshots[name] = std::move(snapshot);
  else record->mLocationSnapshots.erase(name);
  return false;
}

cMainMenuLoader::cMainMenuLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion,
                                 bool loadingWindow)
    : cGameLoader(name, parent, completion, loadingWindow) {
  Start();
}

cPopupWindow* cMainMenuLoader::Build() { return new cMainMenuGame(GetName(), nullptr); }

cComicsLoader::cComicsLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion,
                             bool loadingWindow)
    : cGameLoader(name, parent, completion, loadingWindow) {
  Start();
}

cPopupWindow* cComicsLoader::Build() { return new cComicsWindow(GetName(), nullptr); }

cComicPageLoader::cComicPageLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion,
                                   bool loadingWindow)
    : cGameLoader(name, parent, completion, loadingWindow) {
  Start();
}

cPopupWindow* cComicPageLoader::Build() { return new cComicPage(GetName(), nullptr); }
