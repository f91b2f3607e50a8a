/*
 * Moves object descriptions between XML elements, an in-memory tree and flat tables in a stream.
 * LoadXml builds the tree through ReadXmlElement. WriteCompiled turns it into tables with Flatten
 * and sends them out with WriteTables, and LoadCompiled reverses that with ReadTables and
 * ReadNodes. ReadTables has to succeed before ReadNodes runs, since ReadNodes follows the stored
 * indices without checking them. Depth is measured before the recursive steps start, because a
 * deep tree would exhaust the call stack. Refused input is logged and leaves an empty root, not a
 * null one.
 */
#include "game_scene/source/object/cSceneResource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "basic/source/cStream.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/xml/cXmlNode.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\object\\cSceneResource.cpp";

// Sections: the resource, XML form, compiled form (writing, reading, checking).

namespace {

cNameId Id(const char* text) { return cNameId(text); }

// Stores the reason when the caller gave a place for it and returns false, so that a failed check
// can be a single return statement.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

// --- The resource -------------------------------------------------------------------------

cSceneDescription::cSceneDescription() {
  std::memset(local, 0, sizeof local);
  // One loop serves both arrays: it puts ones on the zeroed matrix's diagonal, giving the
  // identity, and sets the four colour channels to one.
  for (int i = 0; i < 4; ++i) {
    local[i][i] = 1.0f;
    color[i] = 1.0f;
  }
}

cSceneResource::cSceneResource(const cNameId* name, cDataSource* source) : cResource(name, source) {
  if (cResourceManager* manager = cResourceManager::Alive()) {
    // The registry is changed only under the manager's lock, here and in the destructor; with no
    // manager alive both leave it alone.
    cLockGuard lock(&manager->GetLock());
    GetSceneRegistry().Register(this);
  }
}

cSceneResource::~cSceneResource() {
  if (cResourceManager* manager = cResourceManager::Alive()) {
    cLockGuard lock(&manager->GetLock());
    // Unregister goes by name, so the entry is first checked to be this object. Otherwise
    // destroying it could remove another resource registered under the same name.
    if (GetSceneRegistry().Find(mName) == this) GetSceneRegistry().Unregister(mName);
  }
}

cNameId cSceneResource::TypeId() {
  static const cNameId id("resource_scene");
  return id;
}

bool cSceneResource::Unload() {
  // A described resource has nothing to read its description from again.
  if (mDataSource) mRoot.reset();
  return true;
}

// With a data source the base class does the writing. Otherwise the tree in memory is flattened,
// and a missing root is written as one default node, because ReadTables refuses a node table
// without a root.
void cSceneResource::WriteCompiled(cStream& output) {
  if (mDataSource) {
    cResource::WriteCompiled(output);
    return;
  }
  Tables tables;
  const cSceneDescription empty;
  const cSceneDescription* root = mRoot ? mRoot.get() : &empty;
  if (Depth(*root) > kMaxDepth) {
    // Packing it would give a file that no reader takes.
    LOG(kLogError, "Scene description '%s' is too deep to pack; packed empty.\n", mName.GetString().c_str());
    root = &empty;
  }
  Flatten(*root, &tables);
  WriteTables(tables, output);
}

// Walks the tree with its own stack, each entry carrying its level, so a tree too deep for
// recursion can still be measured. A root with children but no grandchildren gives 2. The visiting
// order is irrelevant, as only the maximum is kept.
std::uint32_t cSceneResource::Depth(const cSceneDescription& root) {
  std::uint32_t deepest = 0;
  std::vector<std::pair<const cSceneDescription*, std::uint32_t>> pending{{&root, 1}};
  while (!pending.empty()) {
    // This copies the entry, so the pop and the pushes below cannot invalidate it.
    auto [d, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const cSceneDescription& child : d->children) pending.push_back({&child, depth + 1});
  }
  return deepest;
}

void RegisterSceneResource() {
  cResourceManager::Instance()->RegisterType(cSceneResource::TypeId(), &CreateResource<cSceneResource>);
}

// --- XML form ---------------------------------------------------------------------------------

void cSceneResource::LoadXml(const cXmlNode* element) {
  static const cNameId kAnimation = Id("animation");
  // The new root is in place before the checks, so a null element or a refused tree leaves an
  // empty description instead of the previous one.
  mRoot = std::make_unique<cSceneDescription>();
  if (!element) return;
  // The element tree is measured first, without recursion: reading it is recursive.
  std::vector<std::pair<const cXmlNode*, std::uint32_t>> pending{{element, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    // The outer element counts as level 1, like the root. With a limit of 512, an element at level
    // 512 passes and one at 513 refuses the whole description, before any object has been read.
    if (depth > kMaxDepth) {
      LOG(kLogLocated, "Scene description '%s' refused: tree too deep\n", mName.GetString().c_str());
      return;
    }
    for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext())
      if (child->GetName() != kAnimation) pending.push_back({child, depth + 1});
  }
  for (const cXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
    ReadXmlElement(child, mRoot.get());
  }
}

// Adds a default description to the parent, overwrites what the attributes mention, then recurses
// into the child elements. Nested "animation" elements become speed and loop entries of this
// object instead of children.
void cSceneResource::ReadXmlElement(const cXmlNode* element, cSceneDescription* parent) {
  static const cNameId kName = Id("name"), kLocal = Id("local"), kColor = Id("color"), kMarker = Id("marker"),
                       kVisibleAttr = Id("visible"), kEnabledAttr = Id("enabled"), kEffect = Id("effect"),
                       kModel = Id("model"), kCollision = Id("collision"), kMotion = Id("motion"),
                       kAnyMarker = Id("*"), kAnimation = Id("animation"), kSpeed = Id("speed"),
                       kLoop = Id("loop");
  parent->children.emplace_back();
  // This reference stays valid through the recursion below, which appends to d.children and never
  // to the parent's list.
  cSceneDescription& d = parent->children.back();
  d.type = element->GetName();
  auto isTrue = [](const std::string& v) { return v == "1" || v == "true"; };

  for (const cXmlNode* a = element->GetFirstAttribute(); a; a = a->GetNext()) {
    const cNameId name = a->GetName();
    const std::string& value = a->GetText();
    if (name == kName) {
      d.name = cNameId(value);
    } else if (name == kLocal) {
      float v[12];
      // sscanf stops at the first number it cannot read, so only the leading values are taken and
      // the others keep their defaults. For an empty text it returns a negative count and the copy
      // loop does not run.
      const int got = std::sscanf(value.c_str(), "%f %f %f %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2],
                                  &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]);
      // Twelve numbers fill four rows of three: the tenth, k = 9, lands in local[3][0], the x
      // translation. The fourth column is not part of the text and is set to 0, 0, 0, 1.
      for (int k = 0; k < got; ++k) d.local[k / 3][k % 3] = v[k];
      for (int row = 0; row < 4; ++row) d.local[row][3] = row == 3 ? 1.0f : 0.0f;
    } else if (name == kColor) {
      float c[4];
      // A short list is allowed: "1 0 0" sets red, green and blue and leaves alpha at 1.
      const int got = std::sscanf(value.c_str(), "%f %f %f %f", &c[0], &c[1], &c[2], &c[3]);
      for (int k = 0; k < got; ++k) d.color[k] = c[k];
    } else if (name == kMarker) {
      d.marker = cNameId(value);
    } else if (name == kVisibleAttr) {
      // The flag starts out set, so the attribute can only clear it. Anything but exactly "1" or
      // "true" does so, including "True" and an empty text.
      if (!isTrue(value)) d.flags &= ~cSceneDescription::kVisible;
    } else if (name == kEnabledAttr) {
      if (!isTrue(value)) d.flags &= ~cSceneDescription::kEnabled;
    } else if (name == kEffect || name == kModel || name == kCollision || name == kMotion) {
      cNameIdPair pair;
      pair.Parse(value);
      d.properties.push_back({name, pair});
    } else {
      d.attributes.push_back({name, value});
    }
  }
  // A marker of "*" means the object's own name. It is resolved after the loop because the marker
  // attribute may come before the name; an object without a name ends up without a marker.
  if (d.marker == kAnyMarker) d.marker = d.name;

  for (const cXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
    if (child->GetName() != kAnimation) {
      ReadXmlElement(child, &d);
      continue;
    }
    const cXmlNode* nameAttr = child->FindAttribute(kName);
    const cNameId id = nameAttr ? cNameId(nameAttr->GetText()) : cNameId();
    const cXmlNode* speed = child->FindAttribute(kSpeed);
    if (speed && !speed->GetText().empty()) {
      // strtod gives 0 for text that does not begin with a number, so such a speed is stored as 0,
      // while a missing or empty one adds no entry.
      d.speeds.push_back({id, static_cast<float>(std::strtod(speed->GetText().c_str(), nullptr))});
    }
    const cXmlNode* loop = child->FindAttribute(kLoop);
    if (loop && !loop->GetText().empty()) d.loops.push_back({id, isTrue(loop->GetText())});
  }
}

// --- Compiled form: writing -------------------------------------------------------------------

namespace {

// An id of -1 is stored as the empty name, so it shares the entry of the empty name.
std::uint32_t NameIndex(cSceneResource::Tables* t, cNameId id) {
  // Has to come before the search, or an id of -1 would not find the entry it shares.
  if (id.Value() == -1) id = cNameId("");
  // A linear search keeps the entries unique and in order of first use: the names a, b, a give the
  // indices 0, 1, 0.
  for (std::uint32_t i = 0; i < t->names.size(); ++i) {
    if (t->names[i] == id) return i;
  }
  t->names.push_back(id);
  return static_cast<std::uint32_t>(t->names.size() - 1);
}

std::uint32_t TextIndex(cSceneResource::Tables* t, const std::string& text) {
  for (std::uint32_t i = 0; i < t->texts.size(); ++i) {
    if (t->texts[i] == text) return i;
  }
  t->texts.push_back(text);
  return static_cast<std::uint32_t>(t->texts.size() - 1);
}

// Order matters in the comparison: {1, 2} and {2, 1} are different entries. Properties with equal
// values share one.
std::uint32_t PairIndex(cSceneResource::Tables* t, cSceneResource::IdPair pair) {
  for (std::uint32_t i = 0; i < t->pairs.size(); ++i) {
    if (t->pairs[i].first == pair.first && t->pairs[i].second == pair.second) return i;
  }
  t->pairs.push_back(pair);
  return static_cast<std::uint32_t>(t->pairs.size() - 1);
}

// Taken before and after a node's rows are appended, the two sizes form the half-open range
// [first, end) stored in its record.
std::uint32_t Size(const cSceneResource::Tables& t, const std::vector<cSceneResource::IdPair>& v) {
  (void)t;
  return static_cast<std::uint32_t>(v.size());
}

// Appends all of this node's own rows before it recurses. Each range must be contiguous, and rows
// of a descendant added in between would be read back as belonging to this node.
void FillNode(cSceneResource::Tables* t, const cSceneDescription& d, std::uint32_t index) {
  cSceneResource::NodeRecord r{};
  r.name = NameIndex(t, d.name);
  r.type = NameIndex(t, d.type);
  r.marker = NameIndex(t, d.marker);
  std::memcpy(r.local, d.local, sizeof r.local);
  std::memcpy(r.color, d.color, sizeof r.color);
  r.flags = d.flags;
  r.firstProperty = Size(*t, t->properties);
  for (const cSceneDescription::Property& p : d.properties) {
    const std::uint32_t name = NameIndex(t, p.name);
    const std::uint32_t first = NameIndex(t, p.value.first);
    const std::uint32_t second = NameIndex(t, p.value.second);
    t->properties.push_back({name, PairIndex(t, {first, second})});
  }
  r.endProperty = Size(*t, t->properties);
  r.firstSpeed = Size(*t, t->speeds);
  for (const cSceneDescription::Speed& s : d.speeds) {
    std::uint32_t bits;
    // The table holds integers, so the float is stored by its bits, not converted: 1.0f becomes
    // 0x3F800000. ReadNodes copies the bits back.
    std::memcpy(&bits, &s.speed, 4);
    t->speeds.push_back({NameIndex(t, s.animation), bits});
  }
  r.endSpeed = Size(*t, t->speeds);
  r.firstLoop = Size(*t, t->loops);
  for (const cSceneDescription::Loop& l : d.loops) t->loops.push_back({NameIndex(t, l.animation), l.loop ? 1u : 0u});
  r.endLoop = Size(*t, t->loops);
  r.firstAttribute = Size(*t, t->attributes);
  for (const cSceneDescription::Attribute& a : d.attributes) {
    const std::uint32_t text = TextIndex(t, a.text);
    t->attributes.push_back({NameIndex(t, a.name), text});
  }
  r.endAttribute = Size(*t, t->attributes);
  // Reserves the children as one block. A root with three children gets the range 1 to 4; if the
  // first of them has two children, those take 4 to 6.
  r.firstChild = static_cast<std::uint32_t>(t->nodes.size());
  t->nodes.resize(t->nodes.size() + d.children.size());
  r.endChild = static_cast<std::uint32_t>(t->nodes.size());
  // The record is built in a local and stored by index only now, because the resize above may move
  // the table and would leave a reference into it dangling.
  t->nodes[index] = r;
  for (std::uint32_t i = 0; i < d.children.size(); ++i) FillNode(t, d.children[i], r.firstChild + i);
}

// Writes a count, then the records exactly as they lie in memory. Changing a field of a record
// therefore changes the stored format, and ReadRecords must be given the same type.
template <typename Record>
void WriteRecords(cStream& out, const std::vector<Record>& records) {
  WriteValue(out, static_cast<std::uint32_t>(records.size()));
  if (!records.empty()) out.Write(records.data(), static_cast<std::uint32_t>(records.size() * sizeof(Record)));
}

template <typename Record>
bool ReadRecords(cStream& in, std::vector<Record>& records) {
  std::uint32_t count = 0;
  if (!ReadValue(in, count)) return false;
  // The count comes from the stream, so it is held against the bytes left before any memory is
  // allocated for it. The product needs 64 bits: 4294967295 nodes of 136 bytes would wrap in 32.
  if (static_cast<std::uint64_t>(count) * sizeof(Record) > in.GetBytesLeft()) return false;
  records.resize(count);
  const std::uint32_t bytes = static_cast<std::uint32_t>(count * sizeof(Record));
  return count == 0 || in.Read(records.data(), bytes) == bytes;
}

}  // namespace

void cSceneResource::Flatten(const cSceneDescription& root, Tables* tables) {
  *tables = Tables();
  // Record 0 must exist before FillNode runs, as it stores at the index it is given and makes room
  // only for children.
  tables->nodes.resize(1);
  FillNode(tables, root, 0);
}

// The order of the tables is the format: ReadTables reads them in the same order, and a table
// added or moved here must be added or moved there.
void cSceneResource::WriteTables(const Tables& tables, cStream& output) {
  WriteValue(output, static_cast<std::uint32_t>(tables.names.size()));
  for (cNameId id : tables.names) WriteString(output, id.GetString());
  WriteStringVector(output, tables.texts);
  WriteRecords(output, tables.pairs);
  WriteRecords(output, tables.properties);
  WriteRecords(output, tables.speeds);
  WriteRecords(output, tables.loops);
  WriteRecords(output, tables.attributes);
  WriteRecords(output, tables.nodes);
}

// --- Compiled form: reading and checking --------------------------------------------------------

bool cSceneResource::ReadTables(cStream& input, Tables* t, std::string* error) {
  *t = Tables();
  // Names stay plain strings until every check has passed, so a refused stream creates no ids.
  std::vector<std::string> names;
  if (!ReadStringVector(input, names)) return Fail(error, "names table cut short");
  if (!ReadStringVector(input, t->texts)) return Fail(error, "texts table cut short");
  if (!ReadRecords(input, t->pairs) || !ReadRecords(input, t->properties) || !ReadRecords(input, t->speeds) ||
      !ReadRecords(input, t->loops) || !ReadRecords(input, t->attributes) || !ReadRecords(input, t->nodes)) {
    return Fail(error, "record table cut short");
  }
  const std::uint64_t nameCount = names.size();
  for (const IdPair& p : t->pairs) {
    if (p.first >= nameCount || p.second >= nameCount) return Fail(error, "value pair names out of range");
  }
  for (const IdPair& p : t->properties) {
    if (p.first >= nameCount || p.second >= t->pairs.size()) return Fail(error, "property out of range");
  }
  // Only the name is an index here. The second value is a float's bits or a loop flag, so it has
  // no range to check.
  for (const std::vector<IdPair>* v : {&t->speeds, &t->loops}) {
    for (const IdPair& p : *v) {
      if (p.first >= nameCount) return Fail(error, "animation name out of range");
    }
  }
  for (const IdPair& p : t->attributes) {
    if (p.first >= nameCount || p.second >= t->texts.size()) return Fail(error, "attribute out of range");
  }
  if (t->nodes.empty()) return Fail(error, "no root node");
  auto inRange = [](std::uint32_t first, std::uint32_t end, std::size_t count) {
    // An empty range may stand at the very end: with four rows, 4 to 4 passes and 3 to 5 does not.
    return first <= end && end <= count;
  };
  // Each record has one parent before it, so the tree is as large as the table.
  std::vector<std::uint32_t> depth(t->nodes.size(), 0);
  // Zero marks a record that no parent has claimed; other values are levels. Children must follow
  // their parent, so one forward pass settles a record's level before reaching it.
  depth[0] = 1;
  for (std::uint32_t i = 0; i < t->nodes.size(); ++i) {
    const NodeRecord& n = t->nodes[i];
    if (n.name >= nameCount || n.type >= nameCount || n.marker >= nameCount) {
      return Fail(error, "node " + std::to_string(i) + ": name out of range");
    }
    if (!inRange(n.firstProperty, n.endProperty, t->properties.size()) ||
        !inRange(n.firstSpeed, n.endSpeed, t->speeds.size()) || !inRange(n.firstLoop, n.endLoop, t->loops.size()) ||
        !inRange(n.firstAttribute, n.endAttribute, t->attributes.size()) ||
        !inRange(n.firstChild, n.endChild, t->nodes.size())) {
      return Fail(error, "node " + std::to_string(i) + ": range out of bounds");
    }
    if (depth[i] == 0) continue;  // not part of the tree: never read
    // Rules out cycles: node 2 may not list children 2 to 4, since it would contain itself. An
    // empty range is exempt.
    if (n.firstChild < n.endChild && n.firstChild <= i) {
      return Fail(error, "node " + std::to_string(i) + ": children before their parent");
    }
    for (std::uint32_t c = n.firstChild; c < n.endChild; ++c) {
      // A shared child would be copied under each parent, and repeated sharing could make the tree
      // far larger than its table.
      if (depth[c] != 0) return Fail(error, "node " + std::to_string(c) + ": has two parents");
      // Tested per child, so a node at level 512 is accepted as long as it has no children.
      if (depth[i] >= kMaxDepth) return Fail(error, "tree too deep");
      depth[c] = depth[i] + 1;
    }
  }
  t->names.reserve(names.size());
  for (const std::string& name : names) t->names.push_back(cNameId(name));
  return true;
}

// Needs tables that ReadTables accepted and a freshly made description, because the lists are
// appended to without being cleared.
void cSceneResource::ReadNodes(const Tables& t, std::uint32_t node, cSceneDescription* d) {
  const NodeRecord& n = t.nodes[node];
  d->name = t.names[n.name];
  d->type = t.names[n.type];
  d->marker = t.names[n.marker];
  std::memcpy(d->local, n.local, sizeof d->local);
  std::memcpy(d->color, n.color, sizeof d->color);
  d->flags = n.flags;
  for (std::uint32_t i = n.firstProperty; i < n.endProperty; ++i) {
    // A property reaches its value in two steps: its second index selects a pair, whose two
    // indices select names.
    const IdPair& pair = t.pairs[t.properties[i].second];
    d->properties.push_back({t.names[t.properties[i].first], cNameIdPair(t.names[pair.first], t.names[pair.second])});
  }
  for (std::uint32_t i = n.firstSpeed; i < n.endSpeed; ++i) {
    float speed;
    std::memcpy(&speed, &t.speeds[i].second, 4);
    d->speeds.push_back({t.names[t.speeds[i].first], speed});
  }
  for (std::uint32_t i = n.firstLoop; i < n.endLoop; ++i) {
    d->loops.push_back({t.names[t.loops[i].first], t.loops[i].second != 0});
  }
  for (std::uint32_t i = n.firstAttribute; i < n.endAttribute; ++i) {
    d->attributes.push_back({t.names[t.attributes[i].first], t.texts[t.attributes[i].second]});
  }
  // Sized once before recursing, so the addresses handed to the calls below stay valid.
  d->children.resize(n.endChild - n.firstChild);
  for (std::uint32_t c = n.firstChild; c < n.endChild; ++c) ReadNodes(t, c, &d->children[c - n.firstChild]);
}

// Returns true on every path. Without a source, or when it cannot be read, the current root is
// kept; when the tables are refused, the root becomes an empty description.
bool cSceneResource::LoadCompiled(cDataSource* source) {
  if (!source) return true;
  cMemoryStream bytes;
  if (!source->ReadAll(bytes)) return true;
  // The tables are read from the first byte, wherever ReadAll left the position.
  bytes.Seek(0, cStream::kBegin);
  mRoot = std::make_unique<cSceneDescription>();
  Tables tables;
  std::string error;
  if (!ReadTables(bytes, &tables, &error)) {
    LOG(kLogLocated, "Scene description '%s' refused: %s\n", mName.GetString().c_str(), error.c_str());
    return true;
  }
  ReadNodes(tables, 0, mRoot.get());
  return true;
}
