// Models drawn on the real device (Mesa offscreen) and read back.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ModelSceneFixture.h"
#include "graphics/source/scene/cModelInstance.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cSkinnedModel.h"
#include "platform/gfx/gfx_image.h"
#include "platform/gfx/gfx_math.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cRect.h"

using namespace platform;

namespace {

// The values are opaque ARGB words and can be compared directly with the pixels read back.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Each test opens a scene, draws it through cModelRef and probes single pixels. SetUp fixes the
// projection and render states that Frame and At count on, so a test that changes one of them
// affects every later probe.
class ModelDrawTest : public ModelSceneTest {
 protected:
  void SetUp() override {
    ModelSceneTest::SetUp();
    // The window has to exist before the device is created. A failed ASSERT in SetUp makes gtest
    // skip the test body, so no test runs with a null mDevice.
    ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraModelTest", false));
    ASSERT_TRUE(cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 1024, 768), RequestedShaderVersions()));
    mDevice = GetD3DDevice();
    ASSERT_NE(nullptr, mDevice);
    // Model space x -1..1, y -0.5..1.5 (y up) over the back buffer.
    GfxMatrix projection, identity;
    // Both axes span 2 units, so one unit is 512 pixels across and 384 down.
    MatrixOrthoOffCenterLH(&projection, -1.0f, 1.0f, -0.5f, 1.5f, -1.0f, 1.0f);
    MatrixIdentity(&identity);
    mDevice->SetTransform(D3DTS_PROJECTION, &projection);
    mDevice->SetTransform(D3DTS_VIEW, &identity);
    mDevice->SetTransform(D3DTS_WORLD, &identity);
    mDevice->SetRenderState(D3DRS_LIGHTING, 0);
    // Without a depth test, later draws cover earlier ones, which the overlap checks depend on.
    // With culling off, the winding of the triangles does not matter.
    mDevice->SetRenderState(D3DRS_ZENABLE, 0);
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Point sampling keeps the texture's cells from blending at their borders, so exact colours
    // can be expected.
    mDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    mDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  }
  void TearDown() override {
    // The switch is static and would outlive the test, so it goes back to device skinning here,
    // even after a failed ASSERT.
    cSkinnedModel::SetForceCpuSkinning(false);
    // Scenes and textures let go of their device objects before the device goes.
    if (cResourceManager* manager = cResourceManager::Alive()) manager->CloseAllContainers();
    ModelSceneTest::TearDown();
  }

  // The sample scene with its sheet texture (2 x 2 cells: red, green / blue, white).
  void OpenSamples() {
    // Each of the 2 x 2 cells is 2 x 2 texels: texel (3, 1) falls in cell (1, 0) and is green.
    std::vector<std::uint32_t> png(4 * 4);
    const std::uint32_t cells[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) png[y * 4 + x] = cells[y / 2][x / 2];
    const std::string folder = mTemp.File("samples");
    CreateDirectoryRecursive(folder + "/");
    ASSERT_TRUE(WritePng(folder + "/sheet_texture.png", png.data(), 4, 4));
    WriteFileText(folder + "/samples.gscene", SampleGSceneBytes());
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(folder));
  }

  // The target is cleared to opaque black, so 0xFF000000 in a probe means that nothing was drawn
  // there. The size is checked with EXPECT because gtest's ASSERT cannot be used in a function
  // that returns a value, and At relies on the width of 1024.
  std::vector<std::uint32_t> Frame(cModelRef& model, const cColor& color) {
    mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    mDevice->BeginScene();
    model.Draw(color);
    mDevice->EndScene();
    std::vector<std::uint32_t> pixels;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(kGfxOk, mDevice->ReadRenderTarget(&pixels, &w, &h));
    EXPECT_EQ(1024u, w);
    EXPECT_EQ(768u, h);
    return pixels;
  }
  // The pixel at a model-space point.
  static std::uint32_t At(const std::vector<std::uint32_t>& pixels, float x, float y) {
    // For example (0.4, 0.9) gives column 1.4 x 512 = 716 and row 0.6 x 384 = 230. Points must lie
    // inside the view: x = 1 would already read from the next row.
    const int px = static_cast<int>((x + 1.0f) * 1024 / 2.0f);
    const int py = static_cast<int>((1.5f - y) * 768 / 2.0f);
    return pixels[py * 1024 + px];
  }

  Device* mDevice = nullptr;
};

TEST_F(ModelDrawTest, SkinnedTwoBoneQuadBendsOnTheDeviceAndOnTheCpuAlike) {
  OpenSamples();
  cModelRef model(cNameId("samples"), cNameId("skin"));
  ASSERT_NE(nullptr, model.GetInstance());
  // Stage 0 passes on its second argument alone, so no texture colour mixes with the tint.
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  const cColor red(1, 0, 0, 1);

  // The three probes are an upper right point that the bend uncovers, a point outside on the left
  // that it covers, and a lower point that stays covered.
  const std::vector<std::uint32_t> bind = Frame(model, red);
  EXPECT_EQ(kRed, At(bind, 0.4f, 0.9f));
  EXPECT_EQ(0xFF000000, At(bind, -0.55f, 0.5f));
  EXPECT_EQ(kRed, At(bind, 0.0f, 0.2f));

  model.GetInstance()->Play(cNameId("bend"));
  model.GetInstance()->Update(0.5f);  // the upper half turns 45 degrees to the left
  const std::vector<std::uint32_t> blended = Frame(model, red);
  EXPECT_EQ(0xFF000000, At(blended, 0.4f, 0.9f));
  EXPECT_EQ(kRed, At(blended, -0.55f, 0.5f));
  EXPECT_EQ(kRed, At(blended, 0.0f, 0.2f));

  // The pose is not updated between the two frames, so the way of skinning is the only thing that
  // changes.
  cSkinnedModel::SetForceCpuSkinning(true);
  const std::vector<std::uint32_t> cpu = Frame(model, red);
  int differing = 0;
  // Each comparison adds 0 or 1, so this counts pixels. The limit is 64 out of 1024 x 768 =
  // 786432.
  for (std::size_t i = 0; i < cpu.size(); ++i) differing += cpu[i] != blended[i];
  EXPECT_LE(differing, 64);  // edge pixels may round differently
  EXPECT_EQ(kRed, At(cpu, -0.55f, 0.5f));

  // Drawing leaves vertex blending off and the world matrix as it was.
  std::uint32_t blend = 1;
  // blend starts at 1, a value other than D3DVBF_DISABLE, so the check cannot pass on the initial
  // value.
  mDevice->GetRenderState(D3DRS_VERTEXBLEND, &blend);
  EXPECT_EQ(static_cast<std::uint32_t>(D3DVBF_DISABLE), blend);
  GfxMatrix world;
  mDevice->GetTransform(D3DTS_WORLD, &world);
  // SetUp made the world matrix the identity, so a bone matrix left behind would show in its scale
  // or its y offset.
  EXPECT_EQ(1.0f, world.m[0][0]);
  EXPECT_EQ(0.0f, world.m[3][1]);
}

// Skinned on the CPU, the vertices reach the device when the pose changed, not on every draw.
TEST_F(ModelDrawTest, CpuSkinnedVerticesGoToTheDeviceOnlyWhenThePoseChanged) {
  OpenSamples();
  cSkinnedModel::SetForceCpuSkinning(true);
  cModelRef model(cNameId("samples"), cNameId("skin"));
  ASSERT_NE(nullptr, model.GetInstance());
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  const cColor red(1, 0, 0, 1);
  Frame(model, red);
  // The count is taken after a first draw, so filling the buffers for the first time is not part
  // of the comparison.
  std::uint64_t uploads = BufferUploadCountForTests();
  EXPECT_EQ(kRed, At(Frame(model, red), 0.4f, 0.9f));
  EXPECT_EQ(uploads, BufferUploadCountForTests());

  model.GetInstance()->Play(cNameId("bend"));
  model.GetInstance()->Update(0.5f);
  const std::vector<std::uint32_t> bent = Frame(model, red);
  // The new pose costs exactly one upload. The pixel checks that follow make sure it carried the
  // bent vertices.
  EXPECT_EQ(uploads + 1, BufferUploadCountForTests());
  EXPECT_EQ(0xFF000000, At(bent, 0.4f, 0.9f));
  EXPECT_EQ(kRed, At(bent, -0.55f, 0.5f));
  // An update that leaves every bone where it was leaves the vertices too.
  uploads = BufferUploadCountForTests();
  // A step of zero runs the update without moving a bone. The picture must stay the same in every
  // pixel with no further upload.
  model.GetInstance()->Update(0.0f);
  EXPECT_EQ(bent, Frame(model, red));
  EXPECT_EQ(uploads, BufferUploadCountForTests());
}

TEST_F(ModelDrawTest, SpriteSheetShowsItsCellsOverTime) {
  OpenSamples();
  cModelRef model(cNameId("samples"), cNameId("sheet"));
  ASSERT_NE(nullptr, model.GetInstance());
  // The texture is checked up front, since every colour below is read from it.
  ASSERT_NE(nullptr, model.GetSubsets()[0]->textures[0]);
  // Here the first argument, the texture, is passed on alone, so the probes see the sheet's own
  // colours.
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  cModelInstance* sheet = model.GetInstance();
  sheet->Play(cNameId("run"));  // frames 0-3 over 2 seconds
  // The dt values add up to 0, 0.5, 1.0, 1.9 and 2.9 seconds. At half a second a frame these are
  // frames 0, 1, 2, 3 and 3: past the end the clip holds its last frame instead of starting again.
  const struct {
    float dt;
    std::uint32_t color;
  } steps[] = {{0.0f, kRed}, {0.5f, kGreen}, {0.5f, kBlue}, {0.9f, kWhite}, {1.0f, kWhite}};
  for (const auto& step : steps) {
    sheet->Update(step.dt);
    const std::vector<std::uint32_t> pixels = Frame(model, cColor(1, 1, 1, 1));
    // Two points inside the quad must agree, so a single cell fills it and not the whole sheet.
    // The third point lies outside.
    EXPECT_EQ(step.color, At(pixels, 0.0f, 0.0f)) << sheet->GetTime();
    EXPECT_EQ(step.color, At(pixels, 0.4f, 0.4f)) << sheet->GetTime();
    EXPECT_EQ(0xFF000000, At(pixels, 0.7f, 0.0f)) << sheet->GetTime();
  }
}

TEST_F(ModelDrawTest, StaticQuadDrawsInTheTintWithLightingOnAsOff) {
  OpenSamples();
  cModelRef model(cNameId("samples"), cNameId("quad"));
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  const std::vector<std::uint32_t> unlit = Frame(model, cColor(0, 0, 1, 1));
  EXPECT_EQ(kBlue, At(unlit, 0.0f, 0.0f));
  EXPECT_EQ(0xFF000000, At(unlit, 0.0f, 0.7f));
  // With lighting, the material carries the colour; a white ambient light shows it as is.
  mDevice->SetRenderState(D3DRS_LIGHTING, 1);
  // The global ambient needs neither a light nor normals: white times the material's ambient gives
  // the tint itself.
  mDevice->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  const std::vector<std::uint32_t> lit = Frame(model, cColor(0, 1, 0, 1));
  EXPECT_EQ(kGreen, At(lit, 0.0f, 0.0f));
  // Without lighting the tint is packed as every colour is: channels truncated.
  mDevice->SetRenderState(D3DRS_LIGHTING, 0);
  // 0.5 x 255 = 127.5 is cut to 0x7F. Rounding would give 0x80 and fail the exact comparison.
  const std::vector<std::uint32_t> orange = Frame(model, cColor(1, 0.5f, 0, 1));
  EXPECT_EQ(0xFFFF7F00u, At(orange, 0.0f, 0.0f));
}

TEST_F(ModelDrawTest, QuadGeometryDrawsAgainAfterAModel) {
  OpenSamples();
  cModelRef model(cNameId("samples"), cNameId("quad"));
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  cQuadGeometry& quad = graphics->GetQuadGeometry();
  // Both buffers are bound on every call, because a model drawn in between binds its own. The
  // world matrix stays set afterwards.
  auto drawUnitQuad = [&](float x, float y, const cColor& color) {
    cMatrix world;
    world.SetTranslation(cVector3(x, y, 0));
    mDevice->SetTransform(D3DTS_WORLD, &world);
    quad.GetVertexBuffer().Bind();
    mDevice->SetIndices(quad.GetIndexBuffer().GetD3DBuffer());
    graphics->DrawTinted(0, 4, 2, color);
  };
  // All three draws share one clear and one scene. Frame is not used, as it clears before each
  // model.
  mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  mDevice->BeginScene();
  drawUnitQuad(0, 0, cColor(0, 1, 0, 1));  // x 0..1, y 0..1
  GfxMatrix identity;
  MatrixIdentity(&identity);
  // The first quad's offset is zero, so the matrix is already the identity. Setting it keeps the
  // model in place if that offset changes.
  mDevice->SetTransform(D3DTS_WORLD, &identity);
  model.Draw(cColor(0, 0, 1, 1));          // x -0.5..0.5, y -0.5..0.5
  // The quad starts at (0.6, 0.6) and runs off the view at the right and the top.
  drawUnitQuad(0.6f, 0.6f, cColor(1, 0, 0, 1));
  mDevice->EndScene();
  std::vector<std::uint32_t> pixels;
  std::uint32_t w = 0, h = 0;
  ASSERT_EQ(kGfxOk, mDevice->ReadRenderTarget(&pixels, &w, &h));
  EXPECT_EQ(kGreen, At(pixels, 0.8f, 0.3f));
  // This point lies in both the first quad and the model, and the model, drawn later, covers it.
  EXPECT_EQ(kBlue, At(pixels, 0.3f, 0.3f));
  // The last quad is drawn from its own vertices, not from the model's left bound.
  EXPECT_EQ(kRed, At(pixels, 0.8f, 1.2f));
  // With the model's vertices the last quad would span 0.1..1.1 on both axes, turning this point
  // red and leaving (0.8, 1.2) uncovered. The two checks together rule that out.
  EXPECT_EQ(kGreen, At(pixels, 0.55f, 0.7f));
}

// One skinned vertex format: where its parts are, and how it names bones.
struct SkinFormatCase {
  const char* what;
  std::int32_t fvf;  // -1: declared by the elements
  std::vector<VertexElement> elements;
  // The offsets are bytes from the start of a vertex. weightCount is the number of floats stored,
  // not of bones: in the indexed formats the last weight is not stored and is what the others
  // leave of 1.
  std::uint32_t stride, weightAt, weightCount, indexAt;
  enum Indices { kNone, kBytes, kColor } indices;
  bool bends;  // false: every vertex follows the root
};

// The sample's two-bone quad in the format: the lower and middle rows follow "root" (bone
// 0), the upper row "tip" (bone 1), each vertex with one bone at full weight.
std::string SkinnedQuadIn(const SkinFormatCase& f) {
  // The writer collects the records, and the node refers to them by ranges and by the values that
  // the Add calls return. It is therefore added last, when all its fields are set.
  GSceneWriter w;
  const float rows[3] = {0.0f, 0.5f, 1.0f};
  std::string bytes;
  for (int v = 0; v < 6; ++v) {
    // Zeros stand for everything not set below: the other bone indices, normals and texture
    // coordinates.
    std::string vertex(f.stride, '\0');
    // Odd vertices are on the right, and v / 2 is the row: vertex 5 is at (0.5, 1, 0).
    const float position[3] = {v % 2 ? 0.5f : -0.5f, rows[v / 2], 0};
    std::memcpy(&vertex[0], position, 12);
    const unsigned char bone = v >= 4 ? 1 : 0;
    // With stored weights and indices, a vertex of bone 1 has weight 1 and first index 1. Without
    // indices the same vertex has weights (0, 1). With no weights stored, the loop does nothing.
    for (std::uint32_t k = 0; k < f.weightCount; ++k) {
      // Indexed: the first weight goes to the first index; otherwise weight k to matrix k.
      const float weight = f.indices != SkinFormatCase::kNone ? (k == 0 ? 1.0f : 0.0f) : (k == bone ? 1.0f : 0.0f);
      std::memcpy(&vertex[f.weightAt + 4 * k], &weight, 4);
    }
    if (f.indices == SkinFormatCase::kBytes) vertex[f.indexAt] = static_cast<char>(bone);
    // A D3DCOLOR lies in memory as blue, green, red, alpha, and red is the first index, hence byte
    // 2.
    if (f.indices == SkinFormatCase::kColor) vertex[f.indexAt + 2] = static_cast<char>(bone);  // the colour's red
    bytes += vertex;
  }
  GSceneNode skin{};
  skin.name = w.Name("skin");
  skin.kind = kNodeSkinned;
  skin.vertexBuffer = f.fvf == -1 ? w.AddDeclaredVertexBuffer(f.elements, bytes.data(), f.stride, 6)
                                  : w.AddVertexBuffer(static_cast<std::uint32_t>(f.fvf), bytes.data(), f.stride, 6);
  skin.vertices = {0, 6};
  // The first two triangles form the lower half and the last two the upper. They share vertices 2
  // and 3, so the quad bends at the middle row without tearing.
  skin.indexBuffer = w.AddIndexBuffer({0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3});
  skin.indices = {0, 12};
  skin.subsets = {0, 1};
  w.Add(kGSceneSubsets, GSceneSubset{0, 4, {0, 0}});
  skin.keyTimes = w.AddKeyTimes({0.0f, 1.0f});
  skin.clips = {0, 1};
  w.Add(kGSceneClips, GSceneClip{w.Name("bend"), 0, 1, 1.0f, 0});
  w.Add(kGSceneBones, GSceneBone{w.Name("root"), 0, {1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0}, {1, 2}});
  w.Add(kGSceneBones, GSceneBone{w.Name("tip"), 1, {1, 1, 1}, {0, 0, 0, 1}, {0, 0.5f, 0}, {2, 2}});
  w.Add(kGSceneSkinBones, GSceneSkinBone{w.Name("root"), {0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
  // The offset of -0.5 takes a vertex into the space of the tip bone, which sits at y 0.5, so the
  // bind pose leaves the vertices unmoved.
  w.Add(kGSceneSkinBones, GSceneSkinBone{w.Name("tip"), {0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, -0.5f, 0, 1}}});
  const float half = std::sqrt(0.5f);
  // The second key is a quarter turn about Z, so at 0.5 seconds the tip has turned 45 degrees. The
  // vertex (0.5, 1) is (0.5, 0.5) from the joint, turns to (0, 0.707) and ends at (0, 1.207).
  w.Add(kGSceneBoneChannels, GSceneBoneChannel{w.Name("tip"), {0, 0}, w.AddVec4s({{0, 0, 0, 1}, {0, 0, half, half}}), {0, 0}});
  skin.kindRecord = w.Add(kGSceneSkeletons, GSceneSkeleton{{0, 2}, {0, 1}, {0, 1}});
  w.Add(kGSceneNodes, skin);
  return w.Bytes();
}

// The pixel at a model-space point of a 128 x 96 viewport in the top-left corner.
std::uint32_t AtSmall(const std::vector<std::uint32_t>& pixels, float x, float y) {
  // One unit is 64 pixels across and 48 down, so (0, 1.1) is column 64, row 19. Rows are still
  // 1024 pixels apart, because the whole target is read back.
  const int px = static_cast<int>((x + 1.0f) * 128 / 2.0f);
  const int py = static_cast<int>((1.5f - y) * 96 / 2.0f);
  return pixels[py * 1024 + px];
}

TEST_F(ModelDrawTest, EverySkinnedFormatBendsAlikeOnTheDeviceAndOnTheCpu) {
  constexpr std::uint8_t kPos = D3DDECLUSAGE_POSITION, kWeight = D3DDECLUSAGE_BLENDWEIGHT,
                         kIndex = D3DDECLUSAGE_BLENDINDICES;
  // Each stride is the sum of its parts: "with normals" has 12 bytes of position, 8 of weights, 4
  // of indices and 12 of normal, which makes 36. The offsets must follow the same layout, or
  // SkinnedQuadIn writes into the wrong part.
  const SkinFormatCase cases[] = {
      {"indices only", D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4, {}, 16, 0, 0, 12, SkinFormatCase::kBytes, true},
      {"one weight", D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4, {}, 20, 12, 1, 16, SkinFormatCase::kBytes, true},
      {"three weights", D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4, {}, 28, 12, 3, 24, SkinFormatCase::kBytes, true},
      {"four weights", D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4, {}, 32, 12, 4, 28, SkinFormatCase::kBytes, true},
      {"with normals", D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, {}, 36, 12, 2, 20,
       SkinFormatCase::kBytes, true},
      {"colour indices", D3DFVF_XYZB2 | D3DFVF_LASTBETA_D3DCOLOR, {}, 20, 12, 1, 16, SkinFormatCase::kColor, true},
      {"not indexed", D3DFVF_XYZB2, {}, 20, 12, 2, 0, SkinFormatCase::kNone, true},
      {"position only", D3DFVF_XYZ, {}, 12, 0, 0, 0, SkinFormatCase::kNone, false},
      {"declared one weight", -1,
       {{0, 0, D3DDECLTYPE_FLOAT3, 0, kPos, 0}, {0, 12, D3DDECLTYPE_FLOAT1, 0, kWeight, 0},
        {0, 16, D3DDECLTYPE_UBYTE4, 0, kIndex, 0}},
       20, 12, 1, 16, SkinFormatCase::kBytes, true},
      {"declared three weights and texture", -1,
       {{0, 0, D3DDECLTYPE_FLOAT3, 0, kPos, 0}, {0, 12, D3DDECLTYPE_FLOAT3, 0, kWeight, 0},
        {0, 24, D3DDECLTYPE_UBYTE4, 0, kIndex, 0}, {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}},
       36, 12, 3, 24, SkinFormatCase::kBytes, true},
      {"declared indices only", -1,
       {{0, 0, D3DDECLTYPE_FLOAT3, 0, kPos, 0}, {0, 12, D3DDECLTYPE_UBYTE4, 0, kIndex, 0}},
       16, 0, 0, 12, SkinFormatCase::kBytes, true},
      {"declared colour indices", -1,
       {{0, 0, D3DDECLTYPE_FLOAT3, 0, kPos, 0}, {0, 12, D3DDECLTYPE_FLOAT1, 0, kWeight, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, 0, kIndex, 0}},
       20, 12, 1, 16, SkinFormatCase::kColor, true},
  };
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  // A small viewport: the software rasterizer's pixels are what these frames cost.
  Viewport small;
  small.width = 128;
  small.height = 96;
  // The viewport limits only what is drawn. The target keeps its size, so the size checks in Frame
  // still hold.
  mDevice->SetViewport(&small);
  const cColor red(1, 0, 0, 1);
  for (const SkinFormatCase& f : cases) {
    SCOPED_TRACE(f.what);
    // The name comes from the position in the table, so every case has its own scene and cannot
    // pick up the one before.
    const std::string name = std::string("skin_") + std::to_string(&f - cases);
    OpenScenes({{name, SkinnedQuadIn(f)}});
    cModelRef model(cNameId(name), cNameId("skin"));
    ASSERT_NE(nullptr, model.GetInstance());
    model.GetInstance()->Play(cNameId("bend"));
    model.GetInstance()->Update(0.5f);  // the upper row turns 45 degrees about (0, 0.5)
    // The case before left the switch on, so it has to be turned off again before the device
    // frame.
    cSkinnedModel::SetForceCpuSkinning(false);
    const std::vector<std::uint32_t> device = Frame(model, red);
    cSkinnedModel::SetForceCpuSkinning(true);
    const std::vector<std::uint32_t> cpu = Frame(model, red);
    EXPECT_EQ(kRed, AtSmall(device, 0.0f, 0.2f));
    // When bent, the right edge runs from (0.5, 0.5) to (0, 1.207) and is at y 0.64 for x 0.4, so
    // (0.4, 0.9) becomes free. The point (0, 1.1) lies above the unbent quad and is covered only
    // after the bend.
    EXPECT_EQ(f.bends ? 0xFF000000 : kRed, AtSmall(device, 0.4f, 0.9f));
    EXPECT_EQ(f.bends ? kRed : 0xFF000000, AtSmall(device, 0.0f, 1.1f));
    int differing = 0;
    for (std::size_t i = 0; i < cpu.size(); ++i) differing += cpu[i] != device[i];
    // The limit is lower than for the full view, as only 128 x 96 = 12288 pixels are drawn.
    EXPECT_LE(differing, 16);  // edge pixels may round differently
  }
}

}  // namespace
