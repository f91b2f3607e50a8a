// A "resource_scene" resource: the description of an object tree, read from the XML of
// its ".resource" descriptor or from the compiled form stored in packed archives.
// XML-described resources keep their description across unloads; compiled ones read it
// at each load and free it at each unload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_scene/source/object/cSceneDescription.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceRegistry.h"

class cStream;
class cXmlNode;

class cSceneResource : public cResource {
 public:
  // The compiled form's tables (names, texts, value pairs, properties, speeds, loops,
  // attributes, 136-byte nodes; record 0 is the root).
  struct NodeRecord {
    std::uint32_t name, type, marker;
    float local[4][4];
    float color[4];
    std::uint32_t flags;
    std::uint32_t firstProperty, endProperty;
    std::uint32_t firstSpeed, endSpeed;
    std::uint32_t firstLoop, endLoop;
    std::uint32_t firstAttribute, endAttribute;
    std::uint32_t firstChild, endChild;
  };
  struct IdPair {
    std::uint32_t first, second;
  };
  struct Tables {
    std::vector<cNameId> names;
    std::vector<std::string> texts;
    std::vector<IdPair> pairs;       // name indices
    std::vector<IdPair> properties;  // {name index, pair index}
    std::vector<IdPair> speeds;      // {name index, float bits}
    std::vector<IdPair> loops;       // {name index, 0 or 1}
    std::vector<IdPair> attributes;  // {name index, text index}
    std::vector<NodeRecord> nodes;
  };

  cSceneResource(const cNameId* name, cDataSource* source);
  ~cSceneResource() override;

  // Reads the compiled form from the data source; always true.
  bool Load() override { return LoadCompiled(mDataSource); }
  // Reads the description from the descriptor's "resource" element.
  void Configure(const cXmlNode* element) override { LoadXml(element); }
  bool Unload() override;
  void WriteCompiled(cStream& output) override;
  cNameId GetTypeId() const override { return TypeId(); }

  // Descriptions are built, applied and freed recursively: both forms refuse a tree
  // with more levels than this (the root counts as one), and nothing deeper is packed.
  static constexpr std::uint32_t kMaxDepth = 512;
  // The levels of a description tree, counted without recursion.
  static std::uint32_t Depth(const cSceneDescription& root);

  bool LoadCompiled(cDataSource* source);
  // A tree deeper than kMaxDepth is logged and read as an empty description.
  void LoadXml(const cXmlNode* element);

  // The root description (its children are the top-level objects), or null.
  const cSceneDescription* GetRoot() const { return mRoot.get(); }

  // XML reading: appends the element's description to the parent's children.
  static void ReadXmlElement(const cXmlNode* element, cSceneDescription* parent);
  // Description tree -> tables, names and texts in first-use order, children reserved
  // as a block and filled depth first.
  static void Flatten(const cSceneDescription& root, Tables* tables);
  static void WriteTables(const Tables& tables, cStream& output);
  // False (with the reason) when the stream is short or an index leaves its table.
  static bool ReadTables(cStream& input, Tables* tables, std::string* error);
  // Builds the description from a checked node record and its children.
  static void ReadNodes(const Tables& tables, std::uint32_t node, cSceneDescription* description);

  static cNameId TypeId();
  static cResourceRegistry& GetRegistry() { return GetSceneRegistry(); }

 private:
  std::unique_ptr<cSceneDescription> mRoot;
};
static_assert(sizeof(cSceneResource::NodeRecord) == 136, "scene node records are 136 bytes");

// The type "resource_scene" with its creator.
void RegisterSceneResource();
