#include "resource_man/source/cResourcesContainer.h"

#include <algorithm>
#include <unordered_map>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cPath.h"
#include "basic/source/xml/cXmlDocument.h"
#include "platform/sys/files.h"
#include "platform/sys/sys.h"
#include "resource_man/source/cArchiveSource.h"
#include "resource_man/source/cFileSource.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceManager.h"

// Sections: folders and descriptors, reading archives, writing archives.

static const char kLogSource[] = "..\\..\\resource_man\\source\\cResourcesContainer.cpp";

namespace {

constexpr std::uint32_t kArchiveMagic = 0x65667072;  // "rpfe"
constexpr std::uint32_t kEntrySize = 16;
// Archive headers are read into memory in blocks of these sizes.
constexpr std::uint64_t kFirstHeaderBlock = 1 << 16;
constexpr std::uint64_t kLargestHeaderBlock = 1 << 24;

// The last component of a folder path, whichever separator it uses.
std::string LastComponent(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

cResourcesContainer::cResourcesContainer() = default;

cResourcesContainer::cResourcesContainer(const std::string& path) { Open(path); }

cResourcesContainer::~cResourcesContainer() {
  // A resource something still holds outlives its container: deleting it would leave the
  // holder on freed memory. At exit, with the manager going, everything goes.
  if (cResourceManager* manager = cResourceManager::Alive()) {
    cLockGuard guard(&manager->GetLock());
    std::vector<cResource*> unheld;
    unheld.reserve(mResources.size());
    for (cResource* resource : mResources) {
      if (resource->GetRefCount() > 0)
        manager->AdoptOrphan(resource);
      else
        unheld.push_back(resource);
    }
    mResources.swap(unheld);
  }
  for (cResource* resource : mResources) resource->Unload();
  DestroyResources();
  // The orphans' archive sources keep their own share of the file and the lock.
  mArchive.reset();
  mLock.reset();
}

void cResourcesContainer::DestroyResources() {
  for (cResource* resource : mResources) delete resource;
  mResources.clear();
}

void cResourcesContainer::Open(const std::string& path) {
  if (DirectoryExists(path)) {
    mScanned.clear();
    ScanFolder(path);
    mScanned.clear();
    // An empty pack gives the game nothing it looks for, and nothing else would say so.
    if (mResources.empty()) LOG(kLogError, "Pack '%s' holds no resources.\n", PathForEntry(path).c_str());
  } else {
    OpenArchive(path);
  }
}

// --- folders and descriptors ---

void cResourcesContainer::ScanFolder(const std::string& folder) {
  if (LastComponent(folder) == ".svn") return;
  // A folder the scan cannot change into would list the folder it is still in instead,
  // which holds this one again: it would never end.
  const std::string previous = GetCurrentFolder();
  if (!SetCurrentFolder(folder)) {
    LOG(kLogError, "Folder %s cannot be entered; skipped.\n", folder.c_str());
    return;
  }
  platform::FolderIdentity identity;
  const bool known = platform::GetFolderIdentity(".", &identity);
  SetCurrentFolder(previous);
  if (known && !mScanned.insert(identity).second) {
    // A link to a folder already scanned (itself or a parent) would recurse for ever.
    LOG(kLogError, "Folder %s was scanned already (a link loop); skipped.\n", folder.c_str());
    return;
  }
  PushCurrentFolder(folder);
  std::vector<std::string> folders;
  std::vector<cPath> files;
  EnumerateFiles(&folders, &files, "*.*", false);
  for (const std::string& sub : folders) ScanFolder(sub);
  for (const cPath& file : files) AddFile(file);
  PopCurrentFolder();
}

void cResourcesContainer::AddFile(const cPath& file) {
  cResourceManager* manager = cResourceManager::Instance();
  // The listing's own spelling: names are matched case-sensitively by the file system.
  const std::string fileName = file.GetPath();
  const std::string absolute = GetCurrentFolder() + "\\" + fileName;

  if (file.GetExtension() != "resource") {
    const cNameId name(ToLower(file.GetName()));
    auto* source = new cFileSource(absolute);
    cResource* resource = manager->CreateResourceForFile(file.GetExtension(), &name, source);
    if (!resource) {
      delete source;
      SetLogLocation(kLogError, kLogSource, 128);
      LogMessage("File %s have unrecognized resource type. Remove it from resources.\n", fileName.c_str());
      return;
    }
    mResources.push_back(resource);
    return;
  }

  const std::string shown = PathForEntry(absolute);
  cFileStream stream(absolute, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  if (!stream.IsOpen()) {
    LOG(kLogError, "Resource file %s cannot be read: %s; skipped.\n", shown.c_str(), LastErrorText().c_str());
    return;
  }
  cXmlDocument document("default");
  if (!document.Load(stream, shown)) {
    // The reader's entry says where the text went wrong; this one says which file is left out.
    LOG(kLogError, "Resource file %s is damaged; skipped.\n", shown.c_str());
    return;
  }
  const cXmlNode* element = document.GetRoot()->FindChild(cNameId("resource"));
  if (!element) return;
  const std::string nameText = ToLower(GetAttributeString(element, cNameId("name"), ""));
  const std::string typeText = GetAttributeString(element, cNameId("type"), "default");
  const cNameId name(nameText);
  cResourceCreator creator = manager->FindCreator(cNameId(typeText));
  if (!creator) {
    SetLogLocation(kLogError, kLogSource, 112);
    LogMessage("Resource : %s ['%s'] unable create\n", nameText.c_str(), typeText.c_str());
    return;
  }
  cResource* resource = creator(&name, nullptr);
  resource->Configure(element);
  mResources.push_back(resource);
}

// --- reading archives ---
// Counts, string indices, offsets and sizes come from the file and are checked against
// its size and its string table: a damaged header leaves the container empty, an entry
// that points outside is skipped and the rest stays usable.

namespace {

enum class HeaderResult { kRead, kNeedMore, kDamaged };

// Parses the string table and the entry table from the first bytes of the archive.
// kNeedMore when the bytes run out before the header does and the file has more.
HeaderResult ParseHeader(cStream& head, bool wholeFile, std::vector<std::string>& strings,
                         std::vector<cResourcesContainerEntry>& entries) {
  const HeaderResult shortResult = wholeFile ? HeaderResult::kDamaged : HeaderResult::kNeedMore;
  head.Seek(4, cStream::kBegin);
  std::uint32_t count = 0;
  // The string readers refuse counts and lengths larger than what is left.
  if (!ReadStringVector(head, strings) || !ReadValue(head, count)) return shortResult;
  const std::uint64_t tableSize = static_cast<std::uint64_t>(count) * kEntrySize;
  if (tableSize > 0xFFFFFFFFu) return HeaderResult::kDamaged;
  if (tableSize > head.GetBytesLeft()) return shortResult;
  entries.resize(count);
  if (count != 0 && head.Read(entries.data(), count * kEntrySize) != count * kEntrySize) return shortResult;
  return HeaderResult::kRead;
}

}  // namespace

void cResourcesContainer::OpenArchive(const std::string& path) {
  mLock = std::make_shared<cCriticalSection>();
  // Neither a folder nor a file: the pack is absent, which nothing later would tell.
  if (!platform::PathExists(path)) {
    LOG(kLogError, "Pack '%s' is absent: no folder or archive of that name in '%s'.\n", PathForEntry(path).c_str(),
        PathForEntry(GetCurrentFolder()).c_str());
    return;
  }
  mArchive = std::make_shared<cFileStream>(path, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  cFileStream& file = *mArchive;
  if (!file.IsOpen()) {
    LOG(kLogError, "Pack '%s' cannot be read: %s.\n", PathForEntry(path).c_str(), LastErrorText().c_str());
    return;
  }

  std::uint32_t magic = 0;
  if (!ReadValue(file, magic) || magic != kArchiveMagic) {
    LOG(kLogError, "Pack '%s' is no pack archive: it does not begin with \"rpfe\"; nothing of it is used.\n",
        PathForEntry(path).c_str());
    return;
  }

  // The header is read in a few large reads rather than one small read per string: a
  // first block, grown until the whole header fits in it. A header too large for that
  // is read from the file itself, checked against the file's size the same way.
  const std::uint64_t fileSize = file.GetSize();
  std::vector<std::string> strings;
  std::vector<cResourcesContainerEntry> entries;
  HeaderResult result = HeaderResult::kNeedMore;
  for (std::uint64_t want = std::min<std::uint64_t>(fileSize, kFirstHeaderBlock);
       result == HeaderResult::kNeedMore && want <= kLargestHeaderBlock;
       want = std::min<std::uint64_t>(fileSize, want * 4)) {
    cMemoryStream head;
    head.SetSize(want);
    file.Seek(0, cStream::kBegin);
    std::uint32_t got = 0;
    while (got < want) {
      std::uint32_t n = file.Read(head.GetBuffer() + got, static_cast<std::uint32_t>(want - got));
      if (n == 0) break;
      got += n;
    }
    head.SetSize(got);
    result = ParseHeader(head, got == want && want == fileSize, strings, entries);
    if (result == HeaderResult::kNeedMore && got < want) result = HeaderResult::kDamaged;
  }
  if (result == HeaderResult::kNeedMore) {
    file.Seek(0, cStream::kBegin);
    result = ParseHeader(file, true, strings, entries);
  }
  if (result != HeaderResult::kRead) {
    LOG(kLogError, "Archive %s has a damaged header; nothing of it is used.\n", path.c_str());
    return;
  }
  std::vector<cNameId> names(strings.size());
  for (std::size_t i = 0; i < strings.size(); ++i) names[i] = cNameId(strings[i]);

  cResourceManager* manager = cResourceManager::Instance();
  mResources.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const cResourcesContainerEntry& entry = entries[i];
    if (entry.typeIndex >= names.size() || entry.nameIndex >= names.size() ||
        static_cast<std::uint64_t>(entry.offset) + entry.size > fileSize) {
      LOG(kLogError, "Archive %s: entry %u lies outside the file or its string table; skipped.\n", path.c_str(),
          static_cast<unsigned>(i));
      continue;
    }
    cResourceCreator creator = manager->FindCreator(names[entry.typeIndex]);
    if (!creator) continue;
    const cNameId name = names[entry.nameIndex];
    mResources.push_back(creator(&name, new cArchiveSource(mArchive, mLock, entry.offset, entry.size)));
  }
}

// --- writing archives ---

bool cResourcesContainer::WriteArchive(cStream& output) {
  // Files that cannot be read are found before the entry table is laid out, so the
  // archive holds no entry for them instead of an empty one.
  bool complete = true;
  std::vector<cResource*> packed;
  packed.reserve(mResources.size());
  for (cResource* resource : mResources) {
    cDataSource* source = resource->GetDataSource();
    if (source && !source->CanRead()) {
      LOG(kLogError, "Resource %s cannot be read; it is left out of the archive.\n",
          resource->GetName().GetString().c_str());
      complete = false;
      continue;
    }
    packed.push_back(resource);
  }

  output.SetSize(0);
  output.Seek(0, cStream::kBegin);
  WriteValue(output, kArchiveMagic);

  std::vector<cNameId> table;
  std::unordered_map<cNameId, std::uint32_t> indexOf;
  auto indexFor = [&](cNameId id) {
    auto found = indexOf.find(id);
    if (found != indexOf.end()) return found->second;
    auto index = static_cast<std::uint32_t>(table.size());
    table.push_back(id);
    indexOf.emplace(id, index);
    return index;
  };
  std::vector<cResourcesContainerEntry> entries(packed.size(), cResourcesContainerEntry{0, 0, 0, 0});
  for (std::size_t i = 0; i < packed.size(); ++i) {
    entries[i].nameIndex = indexFor(packed[i]->GetName());
    entries[i].typeIndex = indexFor(packed[i]->GetTypeId());
  }
  WriteValue(output, static_cast<std::uint32_t>(table.size()));
  for (cNameId id : table) WriteName(output, id);

  const std::uint64_t tablePosition = output.GetPosition();
  const auto count = static_cast<std::uint32_t>(entries.size());
  WriteValue(output, count);
  std::vector<cResourcesContainerEntry> placeholder(entries.size(), cResourcesContainerEntry{0, 0, 0, 0});
  if (count) output.Write(placeholder.data(), count * kEntrySize);

  for (std::size_t i = 0; i < packed.size(); ++i) {
    cMemoryStream compiled;
    packed[i]->WriteCompiled(compiled);
    cDataSource* source = packed[i]->GetDataSource();
    if (source && source->LastReadFailed()) {
      LOG(kLogError, "Resource %s could not be read completely while packing.\n",
          packed[i]->GetName().GetString().c_str());
      complete = false;
    }
    entries[i].offset = static_cast<std::uint32_t>(output.GetPosition());
    entries[i].size = compiled.Size();
    output.CopyFrom(compiled, cStream::kAll);
  }

  output.Seek(static_cast<std::int64_t>(tablePosition), cStream::kBegin);
  WriteValue(output, count);
  if (count) output.Write(entries.data(), count * kEntrySize);
  return complete;
}
