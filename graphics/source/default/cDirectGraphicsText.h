// The text service: the program's font table and the drawing of laid-out texts.
// Created on first use, destroyed with the other services; main thread only.
#pragma once

#include "basic/source/cColor.h"
#include "basic/source/win32/cService.h"
#include "graphics/source/default/cDefaultTextRender.h"

class cTextLayout;

// The device hooks a text renderer could follow; texts keep their quads in their own
// buffers, so nothing happens here.
class cTextDeviceListener {
 public:
  virtual ~cTextDeviceListener() = default;
  virtual void OnDeviceLost() {}
  virtual void OnDeviceReset() {}
};

class cDirectGraphicsText : public cSingleton<cDirectGraphicsText>,
                            public cDefaultTextRender,
                            public cTextDeviceListener {
 public:
  const char* GetTypeName() const override { return "cDirectGraphicsText"; }

  // The layout's glyph quads under the current world transform, the glyph image
  // modulated by the colour.
  void Draw(cTextLayout& layout, const cColor& color);
};
