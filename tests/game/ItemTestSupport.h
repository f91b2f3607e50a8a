// Item models of chosen sizes for the trail and items-found tests: a "gscene" whose
// nodes are untextured quads centred on the origin, one per item.
#pragma once

#include <string>
#include <vector>

#include "graphics/source/scene/GSceneRecords.h"
#include "support/GSceneWriter.h"

struct TestItemSize {
  std::string name;
  float width, height;
};

inline std::string TestItemModelBytes(const std::vector<TestItemSize>& items) {
  GSceneWriter w;
  for (const TestItemSize& item : items) {
    const float hw = item.width * 0.5f, hh = item.height * 0.5f;
    const float vertices[4][3] = {{-hw, -hh, 0.0f}, {-hw, hh, 0.0f}, {hw, hh, 0.0f}, {hw, -hh, 0.0f}};
    GSceneNode node{};
    node.name = w.Name(item.name);
    node.kind = kNodeStatic;
    const float box[6] = {-hw, -hh, 0.0f, hw, hh, 0.0f};
    for (int i = 0; i < 6; ++i) node.box[i] = box[i];
    node.vertexBuffer = w.AddVertexBuffer(platform::D3DFVF_XYZ, vertices, sizeof(vertices[0]), 4);
    node.vertices = {0, 4};
    node.indexBuffer = w.AddIndexBuffer({0, 1, 2, 0, 2, 3});
    node.indices = {0, 6};
    node.subsets = {w.Count(kGSceneSubsets), w.Count(kGSceneSubsets) + 1};
    w.Add(kGSceneSubsets, GSceneSubset{0, 2, {0, 0}});
    w.Add(kGSceneNodes, node);
  }
  return w.Bytes();
}
