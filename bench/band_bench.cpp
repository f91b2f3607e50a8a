// Band benchmark (not a test). A frame of the rope minigame's rope at the longest band the
// shared quad index buffer holds (cBandStrip::kMaxSegments stretches over three pegs
// close together), through the engine: the scene's collection and sort, the rope's
// stretches built from its pegs, their corners written into its vertex buffer and drawn
// in one call through the device. Against it, the same quads (the vertices the engine
// wrote, copied once) uploaded and drawn each frame by a bare GL loop with a 16-bit index
// buffer of the same pattern. The ratio is the cost of building the band and of the
// engine around one large draw. Run from the repository root: the rope's texture is read
// from data/game_pack.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BareGl.h"
#include "BareTarget.h"
#include "BenchFrames.h"
#include "basic/source/win32/cService.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "minigames/cBandStrip.h"
#include "minigames/cMgRope.h"
#include "resource_man/source/cResourceManager.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr std::uint32_t kSegments = cBandStrip::kMaxSegments;

struct EngineFrame {
  void Draw() {
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    graphics->BeginFrame();
    cGameScene::Instance()->Render();
    graphics->EndFrame();
    glFinish();
  }
};

const char* kVs = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec4 col;\n"
                  "layout(location=2) in vec2 t; out vec2 vt; out vec4 vc;\n"
                  "void main(){ vt = t; vc = col; gl_Position = vec4(p.x / 512.0 - 1.0, p.y / 384.0 - 1.0, 0.0, 1.0); }\n";
const char* kFs = "#version 330 core\nin vec2 vt; in vec4 vc; uniform sampler2D s; out vec4 c;\n"
                  "void main(){ c = texture(s, vt) * vc; }\n";

struct BareFrame {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0;
  bench::BareTarget target;
  std::vector<cBandStrip::Vertex> vertices;

  void Init(std::vector<cBandStrip::Vertex> quads) {
    vertices = std::move(quads);
    target.Init(kWidth, kHeight);
    program = bench::LinkBare(kVs, kFs);
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(kSegments) * 6);
    for (std::uint32_t quad = 0; quad < kSegments; ++quad) {
      const std::uint16_t c = static_cast<std::uint16_t>(quad * 4);
      const std::uint16_t q[6] = {c, static_cast<std::uint16_t>(c + 1), static_cast<std::uint16_t>(c + 2),
                                  static_cast<std::uint16_t>(c + 2), static_cast<std::uint16_t>(c + 3), c};
      std::copy(q, q + 6, indices.begin() + quad * 6);
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(cBandStrip::Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(cBandStrip::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // The packed ARGB colour, its bytes in B, G, R, A order.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    // The rope's stripes.
    std::vector<std::uint32_t> rgba(16 * 4);
    for (int i = 0; i < 16 * 4; ++i) rgba[i] = (i % 16) / 4 % 2 == 0 ? 0xFF64A0C8u : 0xFF32648Cu;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }

  void Draw() {
    target.Begin();
    glUseProgram(program);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The rope is rewritten every frame; so is this.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(cBandStrip::Vertex)),
                    vertices.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(kSegments * 6), GL_UNSIGNED_SHORT, nullptr);
    target.Present();
  }
};

// The rope's stretches as the engine writes them, for the bare side.
std::vector<cBandStrip::Vertex> RopeQuads(cMgRope& rope) {
  std::vector<cBandStrip::Vertex> out(static_cast<std::size_t>(kSegments) * 4);
  const std::vector<cGameObject*>& path = rope.GetPath();
  const std::uint32_t argb = 0xFFFFFFFFu;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const cMatrix& a = path[k]->GetWorldMatrix();
    const cVector3 b = k + 1 < path.size() ? cVector3(path[k + 1]->GetWorldMatrix().m[3][0],
                                                      path[k + 1]->GetWorldMatrix().m[3][1], 0)
                                           : rope.GetPointer();
    cBandSegment segment{cVector3(a.m[3][0], a.m[3][1], 0), cVector3(b.x, b.y, 0), argb};
    cBandStrip::Corners(segment, cMgRope::kHalfWidth, &out[k * 4]);
  }
  return out;
}

}  // namespace

int main() {
  if (!bench::CreateDevice(kWidth, kHeight)) return 1;
  // Before the scene, so that it outlives the scene's objects at exit.
  cResourceManager::Instance();
  cGameScene* scene = cGameScene::Instance();
  if (!bench::OpenSamplePacks({"data/game_pack"})) return 1;
  // Three pegs a short way apart, the rope laid round them until the band is full; the
  // pointer stands on the first peg.
  const float pegs[3][2] = {{508, 380}, {516, 380}, {512, 387}};
  std::vector<cGameObject*> pegObjects;
  for (int i = 0; i < 3; ++i) {
    auto* peg = new cGameObject(cNameId("pipka_" + std::to_string(i + 1)), scene->GetRoot());
    cMatrix at;
    at.SetTranslation(cVector3(pegs[i][0], pegs[i][1], -300));
    peg->SetLocalMatrix(at);
    pegObjects.push_back(peg);
  }
  scene->GetPickRay().origin = cVector3(pegs[0][0], pegs[0][1], -1800);
  auto* rope = new cMgRope(cNameId("ropes"), scene->GetRoot());
  cMatrix depth;
  depth.SetTranslation(cVector3(0, 0, -415));
  rope->SetWorldMatrix(depth);
  for (std::uint32_t k = 0; k < kSegments; ++k) rope->Click(pegObjects[k % 3]);
  scene->Update(0.0f);
  if (!rope->GetBand().GetTexture()) std::printf("the rope's texture is missing: drawn untextured\n");

  EngineFrame engine;
  engine.Draw();
  BareFrame bare;
  bare.Init(RopeQuads(*rope));
  std::printf("band frame: %u stretches (%u quads, %u vertices), the shared index buffer holds %u quads\n",
              static_cast<unsigned>(rope->GetPath().size()), rope->GetBand().GetDrawnCount(),
              rope->GetBand().GetVertexBuffer().GetCount(), cQuadGeometry::kMaxQuads);

  const int rounds = 8, frames = 20;
  bench::Timing engineTiming, bareTiming;
  bench::Compare(engine, bare, rounds, frames, &engineTiming, &bareTiming);
  const int total = rounds * frames;
  std::printf("longest band: engine %.3f ms, bare GL %.3f ms a frame: ratio %.2f (best %.2f, CPU %.2f)\n",
              1000 * engineTiming.total / total, 1000 * bareTiming.total / total, engineTiming.total / bareTiming.total,
              engineTiming.best / bareTiming.best, engineTiming.cpu / bareTiming.cpu);

  delete rope;
  for (cGameObject* peg : pegObjects) delete peg;
  delete cGameScene::Peek();
  DestroyServices();
  return 0;
}
