// Text tests: the grid font (support/FontWriter.h) and its image as files of a resource
// folder, opened as a container on a real device, with the font as id 0 of the text service.
#pragma once

#include <cstring>
#include <string>

#include "GraphicsTestSupport.h"
#include "basic/source/win32/Folders.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/default/cFontResource.h"
#include "graphics/source/default/cTextLayout.h"
#include "resource_man/source/cResourceManager.h"
#include "support/FontWriter.h"

class TextTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
  }

  // Writes the files (name -> bytes) into a fresh folder and opens it.
  void OpenFolder(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = mTemp.File("fonts" + std::to_string(mFolders++));
    CreateDirectoryRecursive(folder + "/");
    for (const auto& file : files) WriteFileText(folder + "/" + file.first, file.second);
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(folder));
  }
  std::string GridImageBytes() {
    std::uint32_t w = 0, h = 0;
    std::vector<std::uint32_t> image = GridFontImage(&w, &h);
    return PngBytes(image, w, h);
  }
  // "grid.font" over "grid_glyphs.png", registered as font id 0.
  void OpenGridFont() {
    OpenFolder({{"grid.font", GridFont("grid_glyphs").Bytes()}, {"grid_glyphs.png", GridImageBytes()}});
    cDirectGraphicsText::Instance()->AddFont(0, cNameId("grid"));
  }

  struct Vertex {
    float x, y, z, u, v;
  };
  std::vector<Vertex> Vertices(cTextLayout& layout) {
    cVertexBuffer& buffer = layout.GetVertexBuffer();
    std::vector<Vertex> out(buffer.GetCount());
    if (out.empty()) return out;
    const std::uint8_t* bytes = buffer.Lock(0, 0);
    EXPECT_NE(bytes, nullptr);
    if (bytes) std::memcpy(out.data(), bytes, out.size() * sizeof(Vertex));
    buffer.Unlock();
    return out;
  }

  TempFolder mTemp;
  LogCapture mLog;
  int mFolders = 0;
};
