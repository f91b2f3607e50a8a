/*
 * Drives a cZoomer frame by frame through its animated zooms, its drags and its double clicks, and
 * checks where points of the picture end up in the view. Loaded makes a zoomer that has had its
 * first update, Settle runs an animation to its end, and Shown maps a picture point through the
 * world matrix. The expected numbers fit a 1024 by 768 picture in a 480 by 320 view: the overview
 * scales are 480/1024 = 0.46875 and 320/768 = 0.41666667, and at full scale the position stays
 * within -544 to 0 across and -448 to 0 down. World matrices follow a change only after
 * UpdateHierarchy, so it comes before a point is measured.
 */
#include <gtest/gtest.h>

#include "game_scene/ControlTestSupport.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cZoomer.h"

namespace {

class Zoomers : public ControlTest {
 protected:
  // A zoomer under the root as a description makes it, after its first update.
  cZoomer* Loaded() {
    auto* zoomer = new cZoomer(cNameId("zoomer"), scene->GetRoot());
    cMatrix placed;
    // Placed off the origin on purpose: the first update has to bring x and y back to 0 while the
    // depth of 7 stays.
    placed.SetTranslation(cVector3(100, 50, 7));
    zoomer->SetLocalMatrix(placed);
    Update(zoomer, 0.016f);
    return zoomer;
  }
  void Update(cZoomer* zoomer, float dt) {
    zoomer->Update(dt);
    // Refreshes the world matrix that Shown reads; without it the point would be measured where
    // the picture stood before the update.
    zoomer->UpdateHierarchy(false, false);
  }
  // Runs the animation out in frames of 1/64 s; the number of frames it took.
  int Settle(cZoomer* zoomer) {
    int frames = 0;
    // The cap of 1000 frames turns an animation that never ends into a wrong count instead of a
    // hang. Steps of 1/64 s are exact in binary, so 0.25 s is exactly 16 frames.
    while (zoomer->IsAnimating() && frames < 1000) {
      Update(zoomer, 1.0f / 64);
      ++frames;
    }
    return frames;
  }
  // Where a point of the picture (its own units) stands in the view.
  static cVector3 Shown(cZoomer* zoomer, float x, float y) {
    return TransformPoint(cVector3(x, y, 0), zoomer->GetWorldMatrix());
  }
  // The handler probe.
  struct Calls {
    int count = 0;
    void Done(cGameObject*) { ++count; }
  };
  // The delegate points at the given Calls, which therefore has to outlive the animation the
  // handler is passed to.
  cObjectDelegatePtr Handler(Calls* calls) { return MakeDelegate(calls, &Calls::Done); }
};

TEST_F(Zoomers, ComesUpAsTheOverviewAtTheOriginAfterItsFirstUpdate) {
  cZoomer* zoomer = Loaded();
  EXPECT_FALSE(zoomer->IsAnimating());
  EXPECT_TRUE(zoomer->IsZoomedOut());
  const cMatrix& local = zoomer->GetLocalMatrix();
  EXPECT_FLOAT_EQ(local.m[0][0], 0.46875f);
  EXPECT_FLOAT_EQ(local.m[1][1], 0.41666667f);
  EXPECT_FLOAT_EQ(local.m[3][0], 0.0f);
  EXPECT_FLOAT_EQ(local.m[3][1], 0.0f);
  EXPECT_FLOAT_EQ(local.m[3][2], 7.0f);  // depth kept
  EXPECT_EQ(zoomer->GetTypeId(), cNameId("zoomer"));
}

TEST_F(Zoomers, ZoomInCentresThePointUnlessTheBoundsStopIt) {
  const struct {
    float x, y;          // overview point in the view
    float shownX, shownY;  // where that picture point stands at full scale
  } cases[] = {{240, 160, 240, 160}, {120, 80, 240, 160}, {10, 10, 21.333334f, 24.0f}, {470, 310, 1002.6667f - 544, 744 - 448}};
  // The point 120,80 is picture point 256,192, and centring it needs a shift of 240 - 256 = -16
  // and 160 - 192 = -32, which is within bounds. For 10,10 the picture point is 21.33,24 and the
  // shift would be positive, so it stops at 0 and the point stays at 21.33,24. For 470,310 the
  // shift across would be about -762.67 and stops at -544.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    cZoomer* zoomer = Loaded();
    Calls calls;
    const cVector3 picture(c.x / 0.46875f, c.y / 0.41666667f, 0);
    // False says the zoom has started and the handler will be called at its end.
    EXPECT_FALSE(zoomer->ZoomIn(cVector3(c.x, c.y, 0), Handler(&calls)));
    EXPECT_EQ(Settle(zoomer), 16);  // 0.25 s
    EXPECT_EQ(calls.count, 1);
    EXPECT_FALSE(zoomer->IsZoomedOut());
    EXPECT_EQ(zoomer->GetScale(), cZoomer::kFullScale);
    const cVector3 shown = Shown(zoomer, picture.x, picture.y);
    EXPECT_NEAR(shown.x, c.shownX, 0.01f);
    EXPECT_NEAR(shown.y, c.shownY, 0.01f);
    delete zoomer;
  }
}

TEST_F(Zoomers, ZoomOutAnswersAndHandlersFollowTheParts) {
  cZoomer* zoomer = Loaded();
  Calls calls;
  // Already zoomed out, so the answer is true and the handler is not called, as the count of 0
  // confirms.
  EXPECT_TRUE(zoomer->ZoomOut(Handler(&calls)));
  Settle(zoomer);
  EXPECT_EQ(calls.count, 0);

  zoomer->ZoomIn(cVector3(240, 160, 0), cObjectDelegatePtr());
  // While the zoom-in runs a zoom-out only leaves its handler for the end.
  Update(zoomer, 0.1f);
  EXPECT_FALSE(zoomer->ZoomOut(Handler(&calls)));
  Settle(zoomer);
  // The handler left by the zoom-out ran when the zoom-in ended, yet the zoomer is still zoomed
  // in: the refused zoom-out is not carried out later.
  EXPECT_EQ(calls.count, 1);
  EXPECT_FALSE(zoomer->IsZoomedOut());

  // Already centred: true, and its handler is dropped so the caller does not act twice.
  Calls pan;
  EXPECT_TRUE(zoomer->ZoomIn(cVector3(240, 160, 0), Handler(&pan)));
  EXPECT_EQ(Settle(zoomer), 8);  // 0.125 s
  EXPECT_EQ(pan.count, 0);

  EXPECT_FALSE(zoomer->ZoomOut(Handler(&calls)));
  Settle(zoomer);
  EXPECT_EQ(calls.count, 2);
  EXPECT_TRUE(zoomer->IsZoomedOut());
  EXPECT_FLOAT_EQ(zoomer->GetPosition().x, 0.0f);
  EXPECT_EQ(zoomer->GetScale(), cZoomer::kOverviewScale);
}

TEST_F(Zoomers, HandlerThatZoomsAgainKeepsItsNewHandler) {
  cZoomer* zoomer = Loaded();
  // In runs from inside the zoomer's call at the end of the zoom-in and sets a new handler there.
  // If the zoomer cleared its handler after that call, Out would be lost and outs would stay 0.
  struct Chain {
    cZoomer* zoomer;
    int outs = 0;
    void In(cGameObject*) { zoomer->ZoomOut(MakeDelegate(this, &Chain::Out)); }
    void Out(cGameObject*) { ++outs; }
  } chain{zoomer};
  zoomer->ZoomIn(cVector3(240, 160, 0), MakeDelegate(&chain, &Chain::In));
  // One Settle covers both animations, as the zoom-out has begun by the time the loop asks again
  // whether the zoomer is animating.
  Settle(zoomer);
  EXPECT_EQ(chain.outs, 1);
  EXPECT_TRUE(zoomer->IsZoomedOut());
}

TEST_F(Zoomers, DraggingWhileZoomedInStaysInsideThePicture) {
  cZoomer* zoomer = Loaded();
  zoomer->ZoomIn(cVector3(240, 160, 0), cObjectDelegatePtr());
  Settle(zoomer);
  const cVector3 start = zoomer->GetPosition();
  // The first frame presses the button and the second moves it by 30,-10. From the centred
  // position of -272,-224 that leads to -242,-234, still inside the bounds.
  Frame(true, 200, 200, {zoomer});
  Frame(true, 230, 190, {zoomer});
  zoomer->UpdateHierarchy(false, false);
  EXPECT_FLOAT_EQ(zoomer->GetPosition().x, start.x + 30);
  EXPECT_FLOAT_EQ(zoomer->GetPosition().y, start.y - 10);
  const struct {
    float x, y, boundX, boundY;
  } pulls[] = {{5000, 5000, 0, 0}, {-5000, -5000, -544, -448}, {5000, -5000, 0, -448}};
  for (const auto& pull : pulls) {
    // The pull starts from the cursor held at 230,190 and goes far past the picture's edge, so the
    // position must stop exactly at the bound.
    Frame(true, 230 + pull.x, 190 + pull.y, {zoomer});
    zoomer->UpdateHierarchy(false, false);
    EXPECT_FLOAT_EQ(zoomer->GetPosition().x, pull.boundX);
    EXPECT_FLOAT_EQ(zoomer->GetPosition().y, pull.boundY);
    // Slow enough not to count as a double click.
    Frame(false, 230, 190, {zoomer}, 1.0f);
    Frame(true, 230, 190, {zoomer});
  }
}

// A zoomer whose parent stands away from the origin: the zoom centres the world point in
// the parent's view, and a drag moves the picture by the cursor's way, without a jump.
TEST_F(Zoomers, UnderAParentAwayFromTheOriginZoomAndDragHitTheirPoints) {
  auto* holder = new cGameObject(cNameId("holder"), scene->GetRoot());
  cMatrix moved;
  moved.SetTranslation(cVector3(200, 100, 0));
  holder->SetLocalMatrix(moved);
  auto* zoomer = new cZoomer(cNameId("zoomer"), holder);
  auto update = [&](float dt) {
    zoomer->Update(dt);
    // Refreshed from the holder down, since the zoomer's world matrix is built on its parent's.
    holder->UpdateHierarchy(false, false);
  };
  update(0.016f);
  const cVector3 picture(120 / 0.46875f, 80 / 0.41666667f, 0);
  const cVector3 point = Shown(zoomer, picture.x, picture.y);
  // In the overview the picture point stands at 120,80, and the holder adds 200,100.
  EXPECT_NEAR(point.x, 320.0f, 0.01f);
  EXPECT_NEAR(point.y, 180.0f, 0.01f);
  zoomer->ZoomIn(point, cObjectDelegatePtr());
  for (int i = 0; i < 1000 && zoomer->IsAnimating(); ++i) update(1.0f / 64);
  const cVector3 centred = Shown(zoomer, picture.x, picture.y);
  EXPECT_NEAR(centred.x, 200.0f + 240.0f, 0.01f);
  EXPECT_NEAR(centred.y, 100.0f + 160.0f, 0.01f);
  Frame(false, 400, 300, {zoomer}, 1.0f);
  const cVector3 start = zoomer->GetPosition();
  // Pressed and held at one spot for two frames: a drag that mixed up world and parent coordinates
  // would jump by the holder's offset here.
  Frame(true, 400, 300, {zoomer});
  Frame(true, 400, 300, {zoomer});
  EXPECT_FLOAT_EQ(zoomer->GetPosition().x, start.x) << "holding still moves nothing";
  EXPECT_FLOAT_EQ(zoomer->GetPosition().y, start.y);
  Frame(true, 370, 290, {zoomer});
  zoomer->UpdateHierarchy(false, false);
  const cVector3 dragged = Shown(zoomer, picture.x, picture.y);
  EXPECT_NEAR(dragged.x, centred.x - 30, 0.01f);
  EXPECT_NEAR(dragged.y, centred.y - 10, 0.01f);
  Frame(false, 370, 290, {zoomer}, 1.0f);
  delete holder;
}

TEST_F(Zoomers, DoubleClickTogglesUnlessTheGateOrTheAnimationSaysNo) {
  cZoomer* zoomer = Loaded();
  // Starts out refusing, so the first double click shows that a closed gate keeps the zoomer
  // still.
  struct Gate : cZoomerGate {
    bool allow = false;
    bool AllowInput() override { return allow; }
  } gate;
  zoomer->SetGate(&gate);
  auto doubleClick = [&](float x, float y) {
    Frame(true, x, y, {zoomer});
    Frame(false, x, y, {zoomer});
    Frame(true, x, y, {zoomer});
    Frame(false, x, y, {zoomer});
  };
  doubleClick(120, 80);
  EXPECT_FALSE(zoomer->IsAnimating());
  gate.allow = true;
  doubleClick(120, 80);
  EXPECT_TRUE(zoomer->IsAnimating());
  // The state changes as soon as the zoom-in starts, not when it ends.
  EXPECT_FALSE(zoomer->IsZoomedOut());
  Settle(zoomer);
  EXPECT_NEAR(Shown(zoomer, 120 / 0.46875f, 80 / 0.41666667f).x, 240.0f, 0.01f);
  doubleClick(100, 100);
  EXPECT_TRUE(zoomer->IsZoomedOut());
  // Both buttons held never zoom with a mouse.
  Settle(zoomer);
  platform::InjectMouseButton(1, true);
  // The left button moves from x 100 to 200 while the right one is held.
  for (int i = 0; i < 3; ++i) Frame(true, 100 + 50.0f * i, 100, {zoomer});
  EXPECT_FALSE(zoomer->IsAnimating());
  EXPECT_TRUE(zoomer->IsZoomedOut());
  platform::InjectMouseButton(1, false);
}

TEST_F(Zoomers, SceneDescriptionsCreateIt) {
  cSceneDescription child;
  // The type id selects the class to create, while the name is what FindChild looks for
  // afterwards.
  child.type = cNameId("zoomer");
  child.name = cNameId("picture");
  cSceneDescription top;
  top.children.push_back(child);
  auto* holder = new cGameObject(cNameId("holder"), scene->GetRoot());
  holder->ApplyDescription(&top);
  EXPECT_EQ(holder->FindChild("picture")->GetTypeId(), cNameId("zoomer"));
}

}  // namespace
