/*
 * Renders small scenes on a real device and checks which objects are drawn and in what order. Quad
 * places a flat coloured square in the scene, Frame updates and renders it and returns the back
 * buffer, and Pixel looks up one point there. Where squares overlap, the colour at a shared point
 * tells which was drawn last. Some tests also read the render list, to see what was collected. The
 * last test calls DrawList directly and checks the device's camera and lighting state instead of
 * pixels.
 */
#include <gtest/gtest.h>

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cVisual.h"
#include "graphics/source/directx/cLightSet.h"
#include "graphics/GraphicsTestSupport.h"

namespace {

// Colours are 0xAARRGGBB, the form in which the pixels read back are compared; black is what a
// point covered by no quad must show.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;

// Draws the device's unit quad in one flat colour through the object's world matrix.
class QuadVisual : public cVisual {
 public:
  explicit QuadVisual(const cColor& color) : mColor(color) {}
  void Draw() override {
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    // With no texture at stage 0 the quad comes out in its plain tint, so a pixel can be compared
    // with an exact colour.
    UnbindTexture(0);
    cQuadGeometry& quad = graphics->GetQuadGeometry();
    quad.GetVertexBuffer().Bind();
    GetD3DDevice()->SetIndices(quad.GetIndexBuffer().GetD3DBuffer());
    graphics->DrawTinted(0, 4, 2, mColor);
  }

 private:
  cColor mColor;
};

// Splits 0xAARRGGBB into channels from 0 to 1: kYellow, 0xFFFFFF00, becomes (1, 1, 0, 1).
cColor ToColor(std::uint32_t argb) {
  return cColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                ((argb >> 24) & 0xFF) / 255.0f);
}

// A scene on a real device: objects are quads in virtual-screen units (y up).
class SceneDraw : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    scene = cGameScene::Instance();
  }

  // The point (x, y) is the lower left corner: size 200 at (100, 100) covers 100 to 300 both ways.
  // A larger z is farther away.
  cGameObject* Quad(const char* name, float x, float y, float size, float z, int key, std::uint32_t argb) {
    auto* object = new cGameObject(cNameId(name), scene->GetRoot());
    cMatrix local;
    local.SetTranslationScale(cVector3(x, y, z), cVector3(size, size, 1));
    object->SetLocalMatrix(local);
    object->SetSortKey(key, false);
    object->SetVisual(new QuadVisual(ToColor(argb)));
    // The bounds are those of the unit quad before scaling, so the object's matrix moves and sizes
    // them together with the drawn square.
    object->GetCollisionShape().localBounds = cBox(cVector3(0, 0, 0), cVector3(1, 1, 0));
    return object;
  }

  // Update comes first so that keys, matrices and visibility changed since the last frame count in
  // this one; the pixels are read before EndFrame closes it.
  std::vector<std::uint32_t> Frame() {
    scene->Update(0.0f);
    mGraphics->BeginFrame();
    scene->Render();
    std::vector<std::uint32_t> pixels = Read();
    mGraphics->EndFrame();
    return pixels;
  }
  // The pixel at virtual-screen point (x, y) on the 1024 x 768 back buffer.
  std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const {
    // Buffer rows run from the top while y runs up, so y 0 is row 767 and y 767 is row 0.
    return At(pixels, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(767 - y));
  }

  cGameScene* scene = nullptr;
};

TEST_F(SceneDraw, HigherSortKeyDrawsOverLowerWhateverTheDepth) {
  cGameObject* red = Quad("red", 100, 100, 200, 50, 1, kRed);     // nearer, drawn later
  cGameObject* green = Quad("green", 200, 200, 200, 150, 0, kGreen);
  std::vector<std::uint32_t> pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 250, 250), kRed);  // the overlap
  EXPECT_EQ(Pixel(pixels, 150, 150), kRed);
  EXPECT_EQ(Pixel(pixels, 350, 350), kGreen);
  EXPECT_EQ(Pixel(pixels, 600, 600), kBlack);

  // The keys change places and the depths stay, so green now covers red in the overlap although it
  // is farther away, 150 against 50.
  red->SetSortKey(0, false);
  green->SetSortKey(1, false);
  pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 250, 250), kGreen);
}

TEST_F(SceneDraw, EqualKeysDrawFartherFirst) {
  Quad("far_red", 100, 100, 200, 150, 0, kRed);
  cGameObject* nearGreen = Quad("near_green", 200, 200, 200, 20, 0, kGreen);
  std::vector<std::uint32_t> pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 250, 250), kGreen);
  // Pushed behind the red one, the green quad is drawn first and covered.
  cMatrix local;
  // Depth 180 is beyond the red quad's 150, which reverses the order without touching the keys.
  local.SetTranslationScale(cVector3(200, 200, 180), cVector3(200, 200, 1));
  nearGreen->SetLocalMatrix(local);
  pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 250, 250), kRed);
}

TEST_F(SceneDraw, NothingSortedBeforeLastRenderTopObjectIsDrawn) {
  // The keys sort the four quads as 0, 1, 5, 9. The last one marked "render_top" has key 5, so the
  // list starts there and keeps 5 and 9.
  Quad("below", 50, 50, 100, 0, 0, kBlue);
  cGameObject* first = Quad("first_top", 600, 50, 100, 0, 1, kGreen);
  first->GetProperties().Get("render_top").SetString("true");
  cGameObject* top = Quad("top", 300, 300, 200, 0, 5, kYellow);
  top->GetProperties().Get("render_top").SetString("true");
  Quad("above", 400, 400, 200, 0, 9, kRed);
  std::vector<std::uint32_t> pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 100, 100), kBlack);  // before the cut
  EXPECT_EQ(Pixel(pixels, 650, 100), kBlack);  // an earlier "render_top" is cut too
  EXPECT_EQ(Pixel(pixels, 350, 350), kYellow);
  EXPECT_EQ(Pixel(pixels, 450, 450), kRed);
  ASSERT_EQ(scene->GetRenderList().size(), 2u);
  EXPECT_EQ(scene->GetRenderList()[0].object, top);
}

TEST_F(SceneDraw, ObjectsOutsideTheCameraAndHiddenObjectsAreNotCollected) {
  Quad("outside", 3000, 100, 100, 0, 0, kRed);
  cGameObject* hidden = Quad("hidden", 100, 100, 100, 0, 0, kRed);
  // This quad's own visibility is never changed; it must drop out because its parent is hidden.
  Quad("under_hidden", 300, 100, 100, 0, 0, kRed)->SetParent(hidden);
  hidden->SetVisible(false);
  cGameObject* shown = Quad("shown", 500, 100, 100, 0, 0, kGreen);
  std::vector<std::uint32_t> pixels = Frame();
  ASSERT_EQ(scene->GetRenderList().size(), 1u);
  EXPECT_EQ(scene->GetRenderList()[0].object, shown);
  EXPECT_EQ(Pixel(pixels, 150, 150), kBlack);
  EXPECT_EQ(Pixel(pixels, 550, 150), kGreen);
}

TEST_F(SceneDraw, DefaultCameraMapsScenePixelsOneToOne) {
  Quad("pixel", 10, 20, 1, 0, 0, kRed);
  std::vector<std::uint32_t> pixels = Frame();
  // A one-unit quad must fill exactly one pixel; the four neighbours would show a shift or a size
  // error in either direction.
  EXPECT_EQ(Pixel(pixels, 10, 20), kRed);
  EXPECT_EQ(Pixel(pixels, 11, 20), kBlack);
  EXPECT_EQ(Pixel(pixels, 10, 21), kBlack);
  EXPECT_EQ(Pixel(pixels, 9, 20), kBlack);
  EXPECT_EQ(Pixel(pixels, 10, 19), kBlack);
}

TEST_F(SceneDraw, DrawListSwitchesCameraAndLightsOnlyWhereTheyChange) {
  cCamera other;
  other.SetOrtho(0.5f, -0.5f, 1024.0f, 768.0f, 1.0f, 2000.0f);
  other.SetView(cMatrix());
  cLightSet lights;
  lights.GetLights().resize(1);
  // The contexts hold pointers to the camera and lights above, which therefore have to outlive the
  // DrawList calls.
  cRenderContext lit{&other, &lights};
  cRenderContext plain{&other, nullptr};
  cRenderContext noCamera{nullptr, nullptr};
  cGameObject object(cNameId("loose"), nullptr);

  mGraphics->BeginFrame();
  scene->DrawList({{&lit, &object}});
  EXPECT_EQ(mGraphics->GetCurrentCamera(), &other);
  EXPECT_TRUE(mGraphics->GetLighting());
  // An item without a camera keeps the applied one; lights none switches lighting off.
  scene->DrawList({{&noCamera, &object}});
  EXPECT_EQ(mGraphics->GetCurrentCamera(), &other);
  EXPECT_FALSE(mGraphics->GetLighting());
  // The next render starts afresh and applies the default camera again.
  Quad("drawn", 10, 10, 10, 0, 0, kRed);
  // The other camera is still applied here, so the check after Render shows that it does not rely
  // on what an earlier DrawList left behind.
  scene->Update(0.0f);
  scene->Render();
  EXPECT_EQ(mGraphics->GetCurrentCamera(), &scene->GetDefaultCamera()->GetCamera());
  scene->DrawList({{&plain, &object}});
  EXPECT_EQ(mGraphics->GetCurrentCamera(), &other);
  mGraphics->EndFrame();
}

}  // namespace
