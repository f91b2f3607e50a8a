// The stage-0 program: the mapping from Direct3D states to the program key, and every
// variant the engine's drawing paths make drawing the same pixels as the general program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_math.h"
#include "platform/gfx/gfx_program_key.h"
#include "platform/window/window.h"

using namespace platform;
using glgfx::FormatTraits;
using glgfx::ProgramKey;

namespace {

// --- The key, without GL -----------------------------------------------------------------------

struct States {
  // The arrays start zeroed and the constructor then sets the states whose default here is not
  // zero, so a row of kKeyCases only writes what it changes.
  std::uint32_t rs[kRenderStateCount] = {};
  std::uint32_t st[kStageStateCount] = {};
  States() {
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // On by default, so a format with vertex colour puts hasColor into the key unless a row
    // switches this off.
    rs[D3DRS_COLORVERTEX] = 1;
    st[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    // In stage 0 there is no earlier stage, so CURRENT means the diffuse colour; DefaultKey
    // therefore expects kArgDiffuse for it.
    st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    st[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  }
};

// One row of the mapping table. The row edits two fresh objects, the input states through set and
// the expected key through expect, so rows cannot influence each other and their order does not
// matter.
struct KeyCase {
  const char* name;
  std::function<void(States&)> set;
  FormatTraits format;
  // Passed to ProgramKeyOf as it stands, beside the number of enabled lights: neither can be read
  // from the two state arrays.
  bool textured;
  int lightsOn;
  std::function<void(ProgramKey&)> expect;  // applied to the key of the default states
};

FormatTraits Plain() { return FormatTraits(); }
FormatTraits Colored() {
  FormatTraits f;
  f.hasColor = true;
  return f;
}
// Counts the explicit weights in the vertex, whereas the key counts matrices. The last matrix
// takes the weight the others leave, so three weights become blendMatrices 4.
FormatTraits Blended(int weights, bool indexed) {
  FormatTraits f;
  f.blendWeights = weights;
  f.indexed = indexed;
  return f;
}
FormatTraits Pretransformed() {
  FormatTraits f;
  f.pretransformed = true;
  // Vertex colour is present as well, so the row using this format must expect hasColor along with
  // pretransformed.
  f.hasColor = true;
  return f;
}

// The key that States, a plain format, a bound texture and no lights must give. alphaArg2 is left
// untouched although the states name CURRENT for it, because SELECTARG1 never reads the second
// argument.
ProgramKey DefaultKey() {
  ProgramKey k;
  k.textured = 1;
  k.colorOp = D3DTOP_MODULATE;
  k.colorArg1 = glgfx::kArgTexture;
  k.colorArg2 = glgfx::kArgDiffuse;
  k.alphaOp = D3DTOP_SELECTARG1;
  k.alphaArg1 = glgfx::kArgTexture;
  return k;
}

// Each row gives the changed states, the vertex format, whether a texture is bound, the number of
// lights and the change expected in the key. An empty expect is a claim in itself: the states
// changed by that row must not reach the key.
const KeyCase kKeyCases[] = {
    {"defaults", [](States&) {}, Plain(), true, 0, [](ProgramKey&) {}},
    {"no texture", [](States&) {}, Plain(), false, 0, [](ProgramKey& k) { k.textured = 0; }},
    {"tinted quads: texture times factor",
     [](States& s) {
       s.st[D3DTSS_COLORARG2] = s.st[D3DTSS_ALPHAARG2] = D3DTA_TFACTOR;
       s.st[D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
       s.st[D3DTSS_TEXTURETRANSFORMFLAGS] = 2;
     },
     Plain(), true, 0,
     [](ProgramKey& k) {
       // MODULATE reads both alpha arguments, so alphaArg2 now counts, unlike in the default key.
       k.colorArg2 = k.alphaArg2 = glgfx::kArgFactor;
       k.alphaOp = D3DTOP_MODULATE;
       k.texTransform = 1;
     }},
    {"disabled colour stage passes diffuse colour and alpha",
     [](States& s) { s.st[D3DTSS_COLOROP] = D3DTOP_DISABLE; }, Plain(), true, 0,
     [](ProgramKey& k) {
       // Disabling the colour operation ends the stage for alpha too: ALPHAOP still selects the
       // texture in the states, yet the key must select diffuse for both.
       k.colorOp = k.alphaOp = D3DTOP_SELECTARG1;
       k.colorArg1 = k.alphaArg1 = glgfx::kArgDiffuse;
       // SELECTARG1 ignores the second colour argument, so the diffuse value from DefaultKey has
       // to be cleared for equal arithmetic to give equal keys.
       k.colorArg2 = 0;
     }},
    {"disabled alpha stage passes diffuse alpha",
     [](States& s) { s.st[D3DTSS_ALPHAOP] = D3DTOP_DISABLE; }, Plain(), true, 0,
     [](ProgramKey& k) { k.alphaArg1 = glgfx::kArgDiffuse; }},
    {"unread arguments are left out of the key",
     [](States& s) {
       // SELECTARG2 reads only the second colour argument and the default alpha operation only the
       // first, so both TFACTOR settings below are dead and must leave no trace in the key.
       s.st[D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
       s.st[D3DTSS_COLORARG1] = D3DTA_TFACTOR;
       s.st[D3DTSS_ALPHAARG2] = D3DTA_TFACTOR;
     },
     Plain(), true, 0,
     [](ProgramKey& k) {
       k.colorOp = D3DTOP_SELECTARG2;
       // Only the first argument needs clearing: colorArg2 stays diffuse from DefaultKey, and
       // alphaArg2 was never set there.
       k.colorArg1 = 0;
     }},
    {"complement and specular arguments",
     [](States& s) {
       s.st[D3DTSS_COLOROP] = D3DTOP_ADD;
       s.st[D3DTSS_COLORARG1] = D3DTA_TEXTURE | D3DTA_COMPLEMENT;
       s.st[D3DTSS_COLORARG2] = D3DTA_SPECULAR;
     },
     Plain(), true, 0,
     [](ProgramKey& k) {
       k.colorOp = D3DTOP_ADD;
       // The complement is a flag on top of the argument and survives the mapping; a specular
       // argument turns into constant black.
       k.colorArg1 = glgfx::kArgTexture | glgfx::kArgComplement;
       k.colorArg2 = glgfx::kArgBlack;
     }},
    {"operations the program does not know are modulate",
     [](States& s) { s.st[D3DTSS_COLOROP] = 13; /* BLENDDIFFUSEALPHA */ }, Plain(), true, 0, [](ProgramKey&) {}},
    {"alpha test on with a comparing function",
     [](States& s) {
       // The test reaches the key only when it is enabled and its function can reject something;
       // the two rows after this one each take away one of these conditions.
       s.rs[D3DRS_ALPHATESTENABLE] = 1;
       s.rs[D3DRS_ALPHAFUNC] = D3DCMP_GREATEREQUAL;
     },
     Plain(), true, 0, [](ProgramKey& k) { k.alphaTest = D3DCMP_GREATEREQUAL; }},
    {"alpha test that always passes is no test",
     [](States& s) { s.rs[D3DRS_ALPHATESTENABLE] = 1; }, Plain(), true, 0, [](ProgramKey&) {}},
    {"alpha function without the test is no test",
     [](States& s) { s.rs[D3DRS_ALPHAFUNC] = D3DCMP_LESS; }, Plain(), true, 0, [](ProgramKey&) {}},
    {"vertex colour needs COLORVERTEX",
     [](States& s) { s.rs[D3DRS_COLORVERTEX] = 0; }, Colored(), true, 0, [](ProgramKey&) {}},
    {"vertex colour", [](States&) {}, Colored(), true, 0, [](ProgramKey& k) { k.hasColor = 1; }},
    {"lighting with material sources",
     [](States& s) {
       s.rs[D3DRS_LIGHTING] = 1;
       s.rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
       // COLOR2 as the ambient source leaves ambientSource at its default, while COLOR1 as the
       // diffuse source sets diffuseSource to 1.
       s.rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_COLOR2;
     },
     Colored(), true, 3,
     [](ProgramKey& k) {
       k.hasColor = 1;
       k.lighting = 1;
       k.lightCount = 3;
       k.diffuseSource = 1;
     }},
    {"colour sources fall back to the material without vertex colour",
     [](States& s) {
       // The states ask for the vertex's colour but the format has none, so diffuseSource must
       // stay unset and only lighting and its count appear.
       s.rs[D3DRS_LIGHTING] = 1;
       s.rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
     },
     Plain(), true, 1,
     [](ProgramKey& k) {
       k.lighting = 1;
       k.lightCount = 1;
     }},
    {"pre-transformed vertices are never lit or blended",
     [](States& s) {
       // Lighting, two lights and blending are all requested here, and the expected key carries
       // none of them: such vertices skip the transform and lighting steps.
       s.rs[D3DRS_LIGHTING] = 1;
       s.rs[D3DRS_VERTEXBLEND] = D3DVBF_3WEIGHTS;
     },
     Pretransformed(), true, 2,
     [](ProgramKey& k) {
       k.pretransformed = 1;
       k.hasColor = 1;
     }},
    {"three weights and indices",
     [](States& s) {
       s.rs[D3DRS_VERTEXBLEND] = D3DVBF_3WEIGHTS;
       s.rs[D3DRS_INDEXEDVERTEXBLENDENABLE] = 1;
     },
     Blended(3, true), true, 0,
     [](ProgramKey& k) {
       k.blendMatrices = 4;
       k.indexed = 1;
     }},
    {"fewer weights in the vertex than the state asks for",
     [](States& s) {
       // The smaller count wins: the state asks for three weights, the vertex holds one, so one
       // explicit and one remaining weight make two matrices.
       s.rs[D3DRS_VERTEXBLEND] = D3DVBF_3WEIGHTS;
       s.rs[D3DRS_INDEXEDVERTEXBLENDENABLE] = 1;
     },
     Blended(1, true), true, 0,
     [](ProgramKey& k) {
       k.blendMatrices = 2;
       k.indexed = 1;
     }},
    {"weights without blending on", [](States&) {}, Blended(3, true), true, 0, [](ProgramKey&) {}},
    {"non-indexed blending", [](States& s) { s.rs[D3DRS_VERTEXBLEND] = D3DVBF_2WEIGHTS; }, Blended(3, false), true,
     0, [](ProgramKey& k) { k.blendMatrices = 3; }},
};

// Builds States and the expected key from scratch for each row, runs the row's two edits, and
// compares what ProgramKeyOf returns in packed form. No device is created, so a failure here lies
// in the mapping and not in the drawing.
TEST(GfxProgramKey, StatesMapToTheKeyOfTheArithmeticTheyAskFor) {
  for (const KeyCase& c : kKeyCases) {
    States states;
    c.set(states);
    ProgramKey expected = DefaultKey();
    c.expect(expected);
    ProgramKey key = glgfx::ProgramKeyOf(states.rs, states.st, c.format, c.textured, c.lightsOn);
    // A row without a texture expects textured 0 even if its own expect function does not say so.
    if (!c.textured) expected.textured = 0;
    EXPECT_EQ(key.Pack(), expected.Pack()) << c.name;
  }
}

// Changes one field at a time in a default key and compares the packed result with all the earlier
// ones. Two fields sharing bits in Pack can give the same number and fail here. A new key field
// needs its own entry in the list to be covered.
TEST(GfxProgramKey, EveryFieldChangesThePackedKey) {
  // Two keys that differ in any one field must not share a program.
  std::vector<std::function<void(ProgramKey&)>> changes = {
      [](ProgramKey& k) { k.textured = 1; },       [](ProgramKey& k) { k.colorOp = D3DTOP_SUBTRACT; },
      [](ProgramKey& k) { k.alphaOp = D3DTOP_ADD; }, [](ProgramKey& k) { k.colorArg1 = 9; },
      [](ProgramKey& k) { k.colorArg2 = 9; },      [](ProgramKey& k) { k.alphaArg1 = 9; },
      [](ProgramKey& k) { k.alphaArg2 = 9; },      [](ProgramKey& k) { k.alphaTest = D3DCMP_NEVER; },
      [](ProgramKey& k) { k.pretransformed = 1; }, [](ProgramKey& k) { k.blendMatrices = 4; },
      [](ProgramKey& k) { k.indexed = 1; },        [](ProgramKey& k) { k.hasColor = 1; },
      [](ProgramKey& k) { k.lighting = 1; },       [](ProgramKey& k) { k.lightCount = 8; },
      [](ProgramKey& k) { k.diffuseSource = 1; },  [](ProgramKey& k) { k.ambientSource = 1; },
      [](ProgramKey& k) { k.emissiveSource = 1; }, [](ProgramKey& k) { k.texTransform = 1; },
  };
  // The untouched key goes in first, so a field that Pack leaves out is caught as well: changing
  // it would give this same value again.
  std::vector<std::uint64_t> seen = {ProgramKey().Pack()};
  for (auto& change : changes) {
    ProgramKey key;
    change(key);
    for (std::uint64_t other : seen) EXPECT_NE(key.Pack(), other);
    seen.push_back(key.Pack());
  }
}

// --- Variants against the general program, read back ----------------------------------------------

std::intptr_t Procedure(WindowHandle, const Message&) { return 0; }

// The list outlives a single test, which is why SetUp clears it. The variant test reads it at the
// end to find out whether any program reported trouble.
std::vector<std::string>& Diagnostics() {
  static std::vector<std::string> lines;
  return lines;
}
// A plain function, since it is handed over by address with no object attached. The text is copied
// into a string, so the list does not depend on the caller's buffer.
void Collect(const char* text) { Diagnostics().push_back(text); }

// Every attribute a drawing path may give; packed per format below.
struct Vertex {
  // Pack copies these three as one block of 12 bytes starting at x, and u and v as 8 bytes
  // starting at u; keep each group adjacent and in this order.
  float x, y, z;
  // Only three weights are stored; a fourth matrix gets one minus their sum.
  float weights[3];
  std::uint8_t indices[4];
  float normal[3];
  std::uint32_t color;
  float u, v;
};

// Sets the complete colour and alpha arithmetic of stage 0 in one call, so nothing of an earlier
// operation or argument is left behind.
void Stage(Device* d, std::uint32_t colorOp, std::uint32_t c1, std::uint32_t c2, std::uint32_t alphaOp, std::uint32_t a1,
           std::uint32_t a2) {
  d->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, c1);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, c2);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, a1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, a2);
}

// The vertex layouts Pack can write. Skinned vertices appear twice, since the same weights and
// indices can be described by an FVF code or by a declaration; the declared layout carries no
// vertex colour. Inside this namespace the name hides the device layer's own Format.
enum class Format { Plain, Colored, Lit, SkinnedFvf, SkinnedDeclared, Pretransformed };

// Owns a window, a device and one texture, and draws the same vertex grid under whatever states a
// case sets. Draw is a complete frame that begins from BaseStates, so cases can run one after
// another on a single device. Lights and Bones are public because the functions in DrawCases call
// them from outside the fixture.
class GfxVariants : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSize = 32;

  // Creates things in order of dependence. A failed ASSERT returns at once and gtest still runs
  // TearDown, hence the null checks there. The sink is installed last and the list emptied, so
  // only messages from the test body are counted.
  void SetUp() override {
    RegisterWindowClass("gfx-variants", &Procedure);
    mWindow = CreateAppWindow("gfx-variants", "gfx", WindowStyle::Windowed, 0, 0, 64, 64, nullptr);
    ASSERT_NE(mWindow, nullptr);
    mSystem = CreateGraphicsSystem(31);
    ASSERT_NE(mSystem, nullptr);
    PresentParameters pp;
    pp.backBufferWidth = pp.backBufferHeight = kSize;
    pp.deviceWindow = mWindow;
    pp.windowed = true;
    pp.enableAutoDepthStencil = true;
    // A format with alpha lets the target store the blended alpha too, so the comparison covers
    // all four channels.
    pp.backBufferFormat = D3DFMT_A8R8G8B8;
    ASSERT_EQ(mSystem->CreateDevice(0, D3DDEVTYPE_HAL, mWindow, 0x44, &pp, &mDevice), kGfxOk);
    MakeTexture();
    SetGfxDiagnosticSink(&Collect);
    Diagnostics().clear();
  }
  // Undoes SetUp from the inside out: the texture before its device, the device before the system,
  // and the window after everything that draws into it. The sink goes first, so messages during
  // release are not collected.
  void TearDown() override {
    SetGfxDiagnosticSink(nullptr);
    // The switch is global and the test leaves it on after its last case; without this, later
    // tests would draw with the general program.
    SetTestGeneralProgram(false);
    if (mTexture) mTexture->Release();
    if (mDevice) mDevice->Release();
    if (mSystem) mSystem->Release();
    DestroyAppWindow(mWindow);
    UnregisterWindowClass("gfx-variants");
  }

  // 8 x 8 texels of varied colour and an alpha ramp through the whole range.
  void MakeTexture() {
    ASSERT_EQ(mDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mTexture), kGfxOk);
    LockedRect locked;
    ASSERT_EQ(mTexture->LockRect(0, &locked, 0), kGfxOk);
    for (std::uint32_t y = 0; y < 8; ++y)
      for (std::uint32_t x = 0; x < 8; ++x) {
        // Texel (0, 0) gets alpha 2, red 16, green 255, blue 0; texel (7, 7) gets alpha 63 * 4 + 2
        // = 254, red 240, green 45 and blue 343 & 0xFF = 87. Alpha thus rises by 4 per texel, row
        // after row, without overflowing its byte.
        std::uint32_t a = (y * 8 + x) * 4 + 2, r = x * 32 + 16, g = 255 - y * 30, b = (x * y * 7) & 0xFF;
        // Rows are pitch bytes apart, which may be more than the 32 bytes of eight texels, so the
        // row offset is added to a byte pointer before the cast.
        reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.bits) + y * locked.pitch)[x] =
            a << 24 | r << 16 | g << 8 | b;
      }
    mTexture->UnlockRect(0);
  }

  // A 4 x 4 grid of vertices over the middle of the target, each attribute varied.
  static std::vector<Vertex> Grid() {
    std::vector<Vertex> grid;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        Vertex v{};
        // Columns land at 3.25, 11.75, 20.25 and 28.75, rows at 2.75 up to 28.25. Untransformed,
        // the upright and level edges stay a quarter pixel away from whole and half coordinates,
        // so coverage does not hang on a rounding tie.
        v.x = 3.25f + i * 8.5f;
        v.y = 2.75f + j * 8.5f;
        v.z = 0.5f;
        // w0 runs from 0.2 to 0.5 and w1 from 0.1 to 0.25. With 0.15 for the third, the sum is at
        // most 0.9, so the matrix that takes the rest always has a positive weight.
        float w0 = 0.2f + 0.1f * i, w1 = 0.1f + 0.05f * j;
        v.weights[0] = w0;
        v.weights[1] = w1;
        v.weights[2] = 0.15f;
        v.indices[0] = 0;
        // Alternates between 1 and 2 by column, as the fourth index does between 4 and 5 by row.
        // The highest index is therefore 5, the last matrix that Bones sets.
        v.indices[1] = static_cast<std::uint8_t>(1 + (i & 1));
        v.indices[2] = 3;
        v.indices[3] = static_cast<std::uint8_t>(4 + (j & 1));
        // The normals lean outwards from the middle and are longer than one, so lighting varies
        // over the grid; z is -1, towards the viewer and against the lights, which shine along +z.
        float nx = 0.3f * (i - 1.5f), ny = 0.3f * (j - 1.5f), nz = -1.0f;
        v.normal[0] = nx;
        v.normal[1] = ny;
        v.normal[2] = nz;
        // Each channel stays within its byte at the far corner: for i = j = 3 alpha is 0xD0, red
        // 0x3F, green 0xF0 and blue 0xE0, so no shift spills into its neighbour.
        v.color = static_cast<std::uint32_t>(0x40 + j * 0x30) << 24 | static_cast<std::uint32_t>(0xFF - i * 0x40) << 16 |
                  static_cast<std::uint32_t>(0x30 + j * 0x40) << 8 | static_cast<std::uint32_t>(0x80 + i * 0x20);
        v.u = i / 3.0f;
        v.v = j / 3.0f;
        grid.push_back(v);
      }
    return grid;
  }

  // The vertex bytes of a format, and binds its FVF or declaration.
  std::vector<std::uint8_t> Pack(Format format, std::uint32_t* stride) {
    std::vector<std::uint8_t> bytes;
    // Appends raw bytes without padding; the order of the calls below is the layout, and must
    // match the FVF codes and declaration offsets at the end of the function.
    auto put = [&](const void* data, size_t size) {
      const auto* b = static_cast<const std::uint8_t*>(data);
      bytes.insert(bytes.end(), b, b + size);
    };
    for (const Vertex& v : Grid()) {
      // The stride is measured as the bytes one vertex adds, for example 12 + 8 = 20 for Plain and
      // 12 + 12 + 4 + 12 + 4 + 8 = 52 for SkinnedFvf.
      size_t before = bytes.size();
      if (format == Format::Pretransformed) {
        // Already in pixels, so the matrices do not apply; the fourth float is the reciprocal of w
        // that D3DFVF_XYZRHW expects, and 1 means no perspective.
        float p[4] = {v.x - 0.5f, v.y - 0.5f, v.z, 1.0f};
        put(p, sizeof p);
      } else {
        put(&v.x, 12);
      }
      if (format == Format::SkinnedFvf || format == Format::SkinnedDeclared) {
        put(v.weights, 12);
        put(v.indices, 4);
      }
      if (format == Format::Lit || format == Format::SkinnedFvf || format == Format::SkinnedDeclared)
        put(v.normal, 12);
      // Skipped for the declared layout too, whose texture coordinates follow directly after the
      // normal at offset 40.
      if (format != Format::Plain && format != Format::SkinnedDeclared) put(&v.color, 4);
      put(&v.u, 8);
      *stride = static_cast<std::uint32_t>(bytes.size() - before);
    }
    switch (format) {
      case Format::Plain: mDevice->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1); break;
      case Format::Colored: mDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1); break;
      case Format::Lit: mDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1); break;
      case Format::SkinnedFvf:
        // XYZB4 reserves four values after the position; LASTBETA_UBYTE4 makes the last of them
        // the four index bytes, leaving the three float weights written above.
        mDevice->SetFVF(D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        break;
      case Format::Pretransformed: mDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1); break;
      case Format::SkinnedDeclared: {
        // The offsets follow the bytes written above: 12 for position, 12 for weights, 4 for
        // indices, 12 for the normal and 8 for texture coordinates, 48 in all.
        const VertexElement elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
            {0, 24, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
            {0, 28, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
            {0, 40, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
            kVertexElementEnd,
        };
        VertexDeclaration* declaration = nullptr;
        EXPECT_EQ(mDevice->CreateVertexDeclaration(elements, &declaration), kGfxOk);
        mDevice->SetVertexDeclaration(declaration);
        // Gives up the local reference only; the device's binding keeps the declaration alive for
        // the draw, until Draw sets it to null.
        declaration->Release();
        break;
      }
    }
    return bytes;
  }

  // The engine's frame set-up: pixel projection, a view, blending as the engine has it.
  void BaseStates() {
    GfxMatrix projection, identity;
    // Bottom is kSize and top is 0, so world units are pixels with y pointing down.
    MatrixOrthoOffCenterLH(&projection, 0.0f, kSize, kSize, 0.0f, 0.0f, 1.0f);
    MatrixIdentity(&identity);
    mDevice->SetTransform(D3DTS_PROJECTION, &projection);
    mDevice->SetTransform(D3DTS_VIEW, &identity);
    mDevice->SetTransform(D3DTS_WORLD, &identity);
    mDevice->SetRenderState(D3DRS_LIGHTING, 0);
    mDevice->SetRenderState(D3DRS_ZENABLE, 0);
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    mDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Four different channel values, so a program that mixes up channels or takes alpha for colour
    // shows a difference.
    mDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xC0E08040u);
    mDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    mDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Needed for every draw, since the untextured case unbinds the texture.
    mDevice->SetTexture(0, mTexture);
    // What an earlier case changed.
    Stage(mDevice, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    mDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
    // The alpha reference, alpha function and texture matrix keep an earlier case's values. They
    // have no effect while the test and the transform flag are off, and a case that switches one
    // on sets its own values. A case that breaks this habit would depend on the order of the list.
    mDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    mDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    mDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
    mDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    mDevice->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    // Lights only enables the first count lights and never disables any, so the four of one case
    // would otherwise still shine in the case with none.
    for (std::uint32_t i = 0; i < 8; ++i) mDevice->LightEnable(i, false);
  }


 public:
  // Lights, a material and a world matrix that rotates, scales and moves.
  void Lights(int count) {
    Material material;
    material.diffuse = {0.9f, 0.7f, 0.5f, 0.8f};
    material.ambient = {0.3f, 0.4f, 0.5f, 1.0f};
    material.emissive = {0.05f, 0.0f, 0.1f, 0.0f};
    mDevice->SetMaterial(&material);
    mDevice->SetRenderState(D3DRS_LIGHTING, 1);
    mDevice->SetRenderState(D3DRS_AMBIENT, 0xFF202830u);
    for (int i = 0; i < count; ++i) {
      Light light;
      // Light 0, 2 and so on are directional, the odd ones point lights, so a count of two already
      // exercises both kinds.
      light.type = i % 2 == 0 ? D3DLIGHT_DIRECTIONAL : D3DLIGHT_POINT;
      light.diffuse = {0.8f - 0.2f * i, 0.6f, 0.4f + 0.1f * i, 1.0f};
      light.ambient = {0.1f, 0.1f * i, 0.05f, 1.0f};
      light.direction[0] = 0.3f * i;
      light.direction[1] = -0.4f;
      light.direction[2] = 1.0f;
      light.position[0] = 10.0f + 4.0f * i;
      light.position[1] = 12.0f;
      light.position[2] = -20.0f;
      light.range = 100.0f;
      // Constant and linear attenuation together give 0.5 + 0.02 * 25 = 1 at a distance of 25;
      // nearer point lights shine brighter than their colour and farther ones dimmer.
      light.attenuation0 = 0.5f;
      light.attenuation1 = 0.02f;
      mDevice->SetLight(static_cast<std::uint32_t>(i), &light);
      mDevice->LightEnable(static_cast<std::uint32_t>(i), true);
    }
    GfxMatrix world, rotation, scale;
    GfxVector3 axis = {0.2f, 0.3f, 1.0f};
    MatrixRotationAxis(&rotation, &axis, 0.15f);
    MatrixIdentity(&scale);
    // The scale also changes how long transformed normals come out, so the variant and the general
    // program must treat normals alike to match.
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 1.1f;
    scale.m[3][0] = -1.0f;
    scale.m[3][1] = 0.5f;
    MatrixMultiply(&world, &rotation, &scale);
    mDevice->SetTransform(D3DTS_WORLD, &world);
  }

  // Bone matrices: small rotations and moves away from the world matrix.
  void Bones() {
    // Starts at 1 because matrix 0 is the world matrix, set by BaseStates or Lights. Matrix 5, the
    // last, turns by 0.25 radians and moves 3.5 right and 2 up.
    for (std::uint32_t i = 1; i < 6; ++i) {
      GfxMatrix bone;
      MatrixRotationZ(&bone, 0.05f * static_cast<float>(i));
      bone.m[3][0] = 0.7f * static_cast<float>(i);
      bone.m[3][1] = -0.4f * static_cast<float>(i);
      mDevice->SetTransform(WorldMatrixState(i), &bone);
    }
  }


 protected:
  // Draws one frame of the grid and returns the target's pixels. BaseStates comes before the
  // case's own states so that these override it, and Pack must run before the draw since it also
  // binds the vertex format. The buffers live for this call only.
  std::vector<std::uint32_t> Draw(Format format, const std::function<void()>& states) {
    // Clear respects the scissor, so it is switched off to let the clear reach the whole target.
    mDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    EXPECT_EQ(mDevice->Clear(D3DCLEAR_TARGET, 0x80406080u, 1.0f, 0), kGfxOk);
    BaseStates();
    states();
    std::uint32_t stride = 0;
    std::vector<std::uint8_t> bytes = Pack(format, &stride);
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    EXPECT_EQ(mDevice->CreateVertexBuffer(static_cast<std::uint32_t>(bytes.size()), 0, 0, D3DPOOL_MANAGED, &vb), kGfxOk);
    void* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, bytes.data(), bytes.size());
    vb->Unlock();
    std::vector<std::uint16_t> indices;
    for (std::uint16_t j = 0; j < 3; ++j)
      for (std::uint16_t i = 0; i < 3; ++i) {
        std::uint16_t a = static_cast<std::uint16_t>(j * 4 + i), b = static_cast<std::uint16_t>(a + 1);
        std::uint16_t c = static_cast<std::uint16_t>(a + 4), d = static_cast<std::uint16_t>(a + 5);
        // Two triangles per cell, sharing the diagonal from a to d. The cell at i = 1, j = 2 has a
        // = 9, b = 10, c = 13, d = 14; nine cells give 54 indices, the 18 triangles drawn below.
        for (std::uint16_t index : {a, b, d, d, c, a}) indices.push_back(index);
      }
    EXPECT_EQ(mDevice->CreateIndexBuffer(static_cast<std::uint32_t>(indices.size() * 2), 0, D3DFMT_INDEX16,
                                         D3DPOOL_MANAGED, &ib),
              kGfxOk);
    ib->Lock(0, 0, &data, 0);
    std::memcpy(data, indices.data(), indices.size() * 2);
    ib->Unlock();
    mDevice->SetStreamSource(0, vb, 0, stride);
    mDevice->SetIndices(ib);
    EXPECT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 16, 0, 18), kGfxOk);
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(mDevice->ReadRenderTarget(&pixels, nullptr, nullptr), kGfxOk);
    // Unbound before release, so the device holds no buffer or declaration over into the next
    // draw.
    mDevice->SetStreamSource(0, nullptr, 0, 0);
    mDevice->SetIndices(nullptr);
    mDevice->SetVertexDeclaration(nullptr);
    vb->Release();
    ib->Release();
    return pixels;
  }

  WindowHandle mWindow = nullptr;
  GraphicsSystem* mSystem = nullptr;
  Device* mDevice = nullptr;
  Texture* mTexture = nullptr;
};

// The states function runs twice per case, once for each program, and each time after BaseStates;
// it has to set the same states on both calls. It receives the fixture as well, to reach Lights
// and Bones.
struct DrawCase {
  std::string name;
  Format format;
  std::function<void(GfxVariants&, Device*)> states;
};

// Lists the cases in two parts: combinations as drawing paths use them, then sweeps over single
// operations, arguments and alpha functions. The names are also used by the test to exempt two
// cases, so renaming the alpha tests affects it.
std::vector<DrawCase> DrawCases() {
  std::vector<DrawCase> cases = {
      // The engine's own paths: tinted quads, triangles with vertex colour, additive
      // sprites, lit and skinned models, untextured and pre-transformed geometry.
      {"tinted quads", Format::Plain,
       [](GfxVariants&, Device* d) {
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
         d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 2);
         GfxMatrix flip;
         MatrixIdentity(&flip);
         // With two-component coordinates, row 2 holds the translation, so v becomes 1 - v: 0.25
         // samples at 0.75.
         flip.m[1][1] = -1.0f;
         flip.m[2][1] = 1.0f;
         d->SetTransform(D3DTS_TEXTURE0, &flip);
       }},
      {"triangles with vertex colour", Format::Colored,
       [](GfxVariants&, Device* d) {
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
       }},
      {"additive with the alpha test", Format::Colored,
       [](GfxVariants&, Device* d) {
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
         d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
         // With GREATEREQUAL, a reference of 1 drops only pixels whose alpha is 0.
         d->SetRenderState(D3DRS_ALPHAREF, 1);
         d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
       }},
      {"untextured", Format::Colored,
       [](GfxVariants&, Device* d) {
         d->SetTexture(0, nullptr);
         // The stage still names the texture as an argument although none is bound, so both
         // programs must agree on what that argument reads as.
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
       }},
      {"pre-transformed", Format::Pretransformed,
       [](GfxVariants&, Device* d) {
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
       }},
      {"lit with material colours", Format::Lit,
       [](GfxVariants& f, Device* d) {
         f.Lights(2);
         // The vertices carry a colour, but the diffuse term has to come from the material here.
         d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
       }},
      {"lit with vertex diffuse", Format::Lit,
       [](GfxVariants& f, Device* d) {
         f.Lights(4);
         d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
         d->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
       }},
      {"lit without lights", Format::Lit,
       [](GfxVariants& f, Device* d) {
         // Lighting is on with no light enabled, which leaves the ambient and emissive terms alone
         // to colour the grid.
         f.Lights(0);
         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
       }},
  };
  for (int weights = 1; weights <= 3; ++weights) {
    for (Format format : {Format::SkinnedFvf, Format::SkinnedDeclared}) {
      cases.push_back({std::string(format == Format::SkinnedFvf ? "skinned FVF, " : "skinned declaration, ") +
                           std::to_string(weights) + " weights",
                       format, [weights](GfxVariants& f, Device* d) {
                         // Sets the world matrix, which is also matrix 0 of the blend; Bones then
                         // adds matrices 1 to 5.
                         f.Lights(1);
                         f.Bones();
                         // The D3DVBF values for one to three weights equal the count. The vertex
                         // always holds three weights, so the lower counts must ignore the surplus
                         // ones.
                         d->SetRenderState(D3DRS_VERTEXBLEND, static_cast<std::uint32_t>(weights));
                         d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
                         Stage(d, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                               D3DTA_DIFFUSE);
                       }});
    }
  }
  cases.push_back({"skinned without indices", Format::SkinnedFvf, [](GfxVariants& f, Device* d) {
                     f.Bones();
                     // Without indexing, matrices 0, 1 and 2 are used in order and the index bytes
                     // in the vertex must be ignored.
                     d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_2WEIGHTS);
                   }});
  // Every operation and argument kind the key tells apart, and every alpha function.
  const std::uint32_t ops[] = {D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_MODULATE2X,
                               D3DTOP_MODULATE4X, D3DTOP_ADD,        D3DTOP_ADDSIGNED, D3DTOP_SUBTRACT};
  for (std::uint32_t op : ops) {
    cases.push_back({"colour and alpha operation " + std::to_string(op), Format::Colored, [op](GfxVariants&, Device* d) {
                       // Colour and alpha share the operation but not the arguments, and the two
                       // arguments of each differ, so swapped operands show in SELECTARG1,
                       // SELECTARG2 and SUBTRACT.
                       Stage(d, op, D3DTA_TEXTURE, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, op, D3DTA_TFACTOR, D3DTA_TEXTURE);
                     }});
  }
  const std::uint32_t args[] = {D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTA_SPECULAR};
  for (std::uint32_t arg : args) {
    for (std::uint32_t complement : {0u, static_cast<std::uint32_t>(D3DTA_COMPLEMENT)}) {
      cases.push_back({"argument " + std::to_string(arg | complement), Format::Colored,
                       [arg, complement](GfxVariants&, Device* d) {
                         // Addition: a signed addition of 8-bit values lands on rounding ties.
                         Stage(d, D3DTOP_ADD, arg | complement, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTOP_ADD,
                               arg | complement, D3DTA_TEXTURE);
                       }});
    }
  }
  // The comparison functions are consecutive, from NEVER = 1 to ALWAYS = 8, and the number ends up
  // in the case's name.
  for (std::uint32_t func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func) {
    cases.push_back({"alpha test " + std::to_string(func), Format::Plain, [func](GfxVariants&, Device* d) {
                       d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
                       // 0x82 is 130, the alpha of texel (0, 4) as 32 * 4 + 2, near the middle of
                       // the ramp from 2 to 254. Pixels thus fall on both sides of the reference,
                       // and equality can occur.
                       d->SetRenderState(D3DRS_ALPHAREF, 0x82);
                       d->SetRenderState(D3DRS_ALPHAFUNC, func);
                     }});
  }
  cases.push_back({"disabled stage", Format::Colored,
                   [](GfxVariants&, Device* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE); }});
  return cases;
}

// Draws each case with its own variant and again with the general program, and demands identical
// pixels without any tolerance. Further checks make sure that something was drawn and that
// variants were really in use, since two empty or two general pictures would also match.
TEST_F(GfxVariants, EveryVariantDrawsThePixelsOfTheGeneralProgram) {
  for (const DrawCase& c : DrawCases()) {
    SetTestGeneralProgram(false);
    std::vector<std::uint32_t> variant = Draw(c.format, [&] { c.states(*this, mDevice); });
    SetTestGeneralProgram(true);
    std::vector<std::uint32_t> general = Draw(c.format, [&] { c.states(*this, mDevice); });
    ASSERT_EQ(variant.size(), general.size());
    int differing = 0, drawn = 0;
    for (size_t i = 0; i < general.size(); ++i) {
      // The counter rises only when the pixels differ, and it rises for all of them; just the
      // first three are reported one by one, to keep a broken case readable.
      if (variant[i] != general[i] && differing++ < 3)
        ADD_FAILURE() << c.name << ": pixel " << i % kSize << "," << i / kSize << " variant " << std::hex << variant[i]
                      << " general " << general[i];
      // Pixel 0,0 lies outside the grid and stands for the cleared background.
      if (general[i] != general[0]) ++drawn;
    }
    EXPECT_EQ(differing, 0) << c.name;
    // Each case draws something, except where the alpha test passes few pixels or none.
    if (c.name != "alpha test 1" && c.name != "alpha test 3") {
      EXPECT_GT(drawn, 100) << c.name;
    }
  }
  // Every variant was built (none fell back to the general program).
  for (const std::string& line : Diagnostics()) ADD_FAILURE() << line;
  // If the general program had served both passes, the pictures would match trivially; the count
  // shows that separate variants were made.
  EXPECT_GT(ProgramVariantCountForTests(), 20u);
}

}  // namespace
