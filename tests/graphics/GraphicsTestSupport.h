// A window service and graphics device for one test, the screen camera, quad drawing and
// read-back of the back buffer, and the log captured into a temporary folder.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cCamera.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_image.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraGraphicsTest", false));
    mGraphics = cDirectGraphics::Instance();
  }
  void TearDown() override { DestroyServices(); }

  bool CreateDevice(const VideoMode& mode = VideoMode()) {
    if (!mGraphics->CreateDevice(mode, cRect(0, 0, 1024, 768), RequestedShaderVersions())) return false;
    mGraphics->SetDepthTest(false);
    return true;
  }

  // The scene's default camera over the virtual screen.
  void ApplyScreenCamera() {
    mCamera.SetOrtho(0.5f, -0.5f, 1024.0f, 768.0f, 1.0f, 2000.0f);
    cMatrix look;
    look.SetLookAt(cVector3(0, 0, -1800), cVector3(0, 0, 0));
    mCamera.SetView(look);
    mCamera.Apply();
  }

  // The unit quad scaled to w x h units with its bottom-left corner at (x, y), tinted.
  void DrawQuad(cDirectGraphicsTexture* texture, float x, float y, float w, float h, const cColor& tint) {
    cMatrix world;
    world.SetTranslationScale(cVector3(x, y, 0), cVector3(w, h, 1));
    mGraphics->SetWorldTransform(world);
    if (texture) texture->Bind(0);
    else UnbindTexture(0);
    cQuadGeometry& quad = mGraphics->GetQuadGeometry();
    quad.GetVertexBuffer().Bind();
    GetD3DDevice()->SetIndices(quad.GetIndexBuffer().GetD3DBuffer());
    mGraphics->DrawTinted(0, 4, 2, tint);
  }

  std::vector<std::uint32_t> Read(std::uint32_t* width = nullptr, std::uint32_t* height = nullptr) {
    std::vector<std::uint32_t> pixels;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(GetD3DDevice()->ReadRenderTarget(&pixels, &w, &h), platform::kGfxOk);
    if (width) *width = w;
    if (height) *height = h;
    mReadWidth = w;
    return pixels;
  }
  std::uint32_t At(const std::vector<std::uint32_t>& pixels, std::uint32_t x, std::uint32_t y) const {
    return pixels[static_cast<size_t>(y) * mReadWidth + x];
  }

  // A texture from image file bytes, as the texture resources load them.
  bool LoadTexture(cDirectGraphicsTexture& texture, const std::string& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kBegin);
    return texture.Load(stream, 0, platform::D3DPOOL_MANAGED);
  }

  // PNG bytes of 0xAARRGGBB pixels.
  std::string PngBytes(const std::vector<std::uint32_t>& pixels, std::uint32_t w, std::uint32_t h) {
    TempFolder folder;
    std::string path = folder.File("image.png");
    EXPECT_TRUE(platform::WritePng(path, pixels.data(), w, h));
    return ReadFileText(path);
  }

  cDirectGraphics* mGraphics = nullptr;
  cCamera mCamera;
  std::uint32_t mReadWidth = 0;
};
