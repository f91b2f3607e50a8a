// Archive benchmark: a packed archive of 20,000 small entries is opened through the
// resource manager, every name is looked up and every entry read through the resource
// layer (WriteDataBlob); the baseline reads the same header and entry bytes straight
// from the file with one seek and one read per entry. Both run in this process, best of
// several rounds each; the figure is their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cService.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcesContainer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 20000;
constexpr int kRounds = 9;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string EntryName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "entry_%05d", i);
  return name;
}

struct Span {
  std::uint32_t offset;
  std::uint32_t size;
};

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "velmora_archive_bench";
  fs::remove_all(root);
  fs::create_directories(root / "bench_pack");
  std::uint64_t totalBytes = 0;
  for (int i = 0; i < kEntries; ++i) {
    // 32 to 287 bytes, different for every entry.
    std::string bytes(32 + (i * 37) % 256, '\0');
    for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>((i * 131 + b * 7) & 0xFF);
    std::ofstream(root / "bench_pack" / (EntryName(i) + ".dat"), std::ios::binary) << bytes;
    totalBytes += bytes.size();
  }
  const std::string folder = (root / "bench_pack").string();
  const std::string archive = (root / "bench_pack.rpfe").string();
  {
    cResourceManager::Instance()->OpenContainer(folder);
    cFileStream out(archive, cFile::kCreateAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
    if (!cResourceManager::Instance()->PackContainer(folder, out)) {
      std::fprintf(stderr, "archive_bench: packing failed\n");
      return 1;
    }
    cResourceManager::Instance()->CloseContainer(folder);
  }

  // Where the entries are, for the baseline (not timed): the header's end and each span.
  std::uint32_t headerSize = 0;
  std::vector<Span> spans;
  {
    cResourceManager::Instance()->OpenContainer(archive);
    cMemoryStream probe;
    cFileStream file(archive, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
    probe.LoadFrom(file);
    probe.Seek(4, cStream::kBegin);
    std::vector<std::string> strings;
    ReadStringVector(probe, strings);
    std::uint32_t count = 0;
    ReadValue(probe, count);
    std::vector<cResourcesContainerEntry> entries(count);
    probe.Read(entries.data(), count * 16);
    headerSize = probe.Position();
    for (const auto& e : entries) spans.push_back({e.offset, e.size});
    cResourceManager::Instance()->CloseContainer(archive);
  }
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; ++i) names.push_back(EntryName(i));

  double best = 1e9, bestBaseline = 1e9, bestOpen = 1e9;
  std::uint64_t readThrough = 0, readStraight = 0;
  auto throughResourceLayer = [&] {
    // Open, look every name up, read every entry.
    readThrough = 0;
    Clock::time_point start = Clock::now();
    cResourceManager* manager = cResourceManager::Instance();
    manager->OpenContainer(archive);
    bestOpen = std::min(bestOpen, Seconds(Clock::now() - start));
    cMemoryStream blob;
    for (const std::string& name : names)
      if (WriteDataBlob(cNameId(name), blob)) readThrough += blob.Size();
    best = std::min(best, Seconds(Clock::now() - start));
    manager->CloseContainer(archive);
  };
  auto straightFromFile = [&] {
    // The header in one read, then one seek and one read per entry.
    readStraight = 0;
    Clock::time_point start = Clock::now();
    cFileStream file(archive, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
    std::vector<unsigned char> header(headerSize);
    file.Read(header.data(), headerSize);
    std::vector<unsigned char> buffer(256 + 32);
    for (const Span& span : spans) {
      file.Seek(span.offset, cStream::kBegin);
      readStraight += file.Read(buffer.data(), span.size);
    }
    bestBaseline = std::min(bestBaseline, Seconds(Clock::now() - start));
  };
  // Alternating which goes first, so neither always meets the warmer caches.
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2) {
      throughResourceLayer();
      straightFromFile();
    } else {
      straightFromFile();
      throughResourceLayer();
    }
  }
  DestroyServices();
  fs::remove_all(root);

  if (readThrough != totalBytes || readStraight != totalBytes) {
    std::fprintf(stderr, "archive_bench: read %llu and %llu bytes, expected %llu\n",
                 static_cast<unsigned long long>(readThrough), static_cast<unsigned long long>(readStraight),
                 static_cast<unsigned long long>(totalBytes));
    return 1;
  }
  std::printf("archive of %d entries, %llu bytes (best of %d rounds)\n", kEntries,
              static_cast<unsigned long long>(totalBytes), kRounds);
  std::printf("  through the resource layer: %.2f ms (open, %d lookups, %d reads; opening alone %.2f ms)\n",
              best * 1e3, kEntries, kEntries, bestOpen * 1e3);
  std::printf("  straight from the file:     %.2f ms\n", bestBaseline * 1e3);
  std::printf("ratio: %.2f (aim: at most 1.5)\n", best / bestBaseline);
  return 0;
}
