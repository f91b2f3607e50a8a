// XML against libxml2: real files found on the machine (or the paths given on the command
// line) and a generated path-heavy SVG, each read from memory into a tree by cXmlDocument
// and by libxml2 (xmlReadMemory, then xmlFreeDoc), the engine's document destroyed as
// well. Both sides read the same bytes, loaded as the engine loads a file. The two sides
// take turns in each round (which goes first alternates), every round times a batch of
// parses long enough to measure in the thread's CPU time (a busy machine's other work
// sways it less than the wall clock), and the figure per file is the median of the
// rounds' ratios (ours / libxml2) with their quartiles. A file our reader refuses, or
// libxml2 does, is reported and left out of the ratios: it was not read, so it is not fast.
//   xml_libxml2_bench [file...]
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/xml/cXmlDocument.h"

namespace {

constexpr int kRounds = 15;
// A batch of parses lasts at least this long on libxml2's side.
constexpr double kBatchSeconds = 0.03;
constexpr int kLibxmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Installed XML of several shapes: protocol and interface descriptions, path-heavy and
// small SVGs, configuration files, policies, tables of codes, files with a DOCTYPE.
const char* const kCandidates[] = {
    "/usr/share/wayland/wayland.xml",
    "/usr/lib/google-cloud-sdk/platform/gsutil/third_party/requests/ext/requests-logo.svg",
    "/usr/share/icons/Adwaita/scalable/legacy/preferences-desktop-appearance-symbolic.svg",
    "/usr/share/icons/hicolor/scalable/apps/gvim.svg",
    "/usr/share/mime/packages/freedesktop.org.xml",
    "/usr/share/xml/iso-codes/iso_639-3.xml",
    "/usr/share/xml/iso-codes/iso_3166-2.xml",
    "/usr/share/X11/xkb/rules/base.xml",
    "/etc/fonts/fonts.conf",
    "/usr/share/fontconfig/conf.avail/10-hinting-full.conf",
    "/usr/share/fontconfig/conf.avail/35-lang-normalize.conf",
    "/usr/share/dbus-1/system.conf",
    "/usr/share/dbus-1/system.d/org.freedesktop.systemd1.conf",
    "/usr/share/dbus-1/interfaces/org.freedesktop.PackageKit.Transaction.xml",
    "/usr/share/dbus-1/interfaces/org.freedesktop.PackageKit.xml",
    "/etc/ImageMagick-6/mime.xml",
    "/usr/share/polkit-1/actions/org.freedesktop.packagekit.policy",
    "/usr/share/gdb/syscalls/amd64-linux.xml",
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// About 1 MB of SVG as drawing programs write it: a few groups of paths whose "d"
// attributes are long runs of commands and coordinates.
std::string PathHeavySvg() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
      " width=\"1024\" height=\"1024\" viewBox=\"0 0 1024 1024\" version=\"1.1\">\n"
      "  <defs>\n    <linearGradient id=\"shade\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
      "      <stop offset=\"0\" style=\"stop-color:#3a6ea5;stop-opacity:1\"/>\n"
      "      <stop offset=\"1\" style=\"stop-color:#1c2f4a;stop-opacity:1\"/>\n"
      "    </linearGradient>\n  </defs>\n";
  std::uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  char number[32];
  auto coordinate = [&](std::string& d) {
    std::snprintf(number, sizeof number, "%u.%03u,%s%u.%03u", next() % 1024, next() % 1000, next() % 2 ? "-" : "",
                  next() % 512, next() % 1000);
    d += number;
  };
  constexpr int kGroups = 8, kPathsPerGroup = 12, kSegments = 240;
  for (int group = 0; group < kGroups; ++group) {
    text += "  <g id=\"layer" + std::to_string(group) + "\" transform=\"translate(" + std::to_string(group * 3) +
            ",0)\">\n";
    for (int path = 0; path < kPathsPerGroup; ++path) {
      std::string d = "m ";
      coordinate(d);
      for (int segment = 0; segment < kSegments; ++segment) {
        d += segment % 5 == 4 ? " l " : " c ";
        coordinate(d);
        if (segment % 5 != 4) {
          d += ' ';
          coordinate(d);
          d += ' ';
          coordinate(d);
        }
      }
      d += " z";
      text += "    <path id=\"path" + std::to_string(group * kPathsPerGroup + path) +
              "\" style=\"fill:url(#shade);stroke:#000000;stroke-width:0.5\" d=\"" + d + "\"/>\n";
    }
    text += "  </g>\n";
  }
  return text + "</svg>\n";
}

std::size_t CountElements(const cXmlNode* root) {
  std::size_t count = 0;
  std::vector<const cXmlNode*> pending{root};
  while (!pending.empty()) {
    const cXmlNode* node = pending.back();
    pending.pop_back();
    ++count;
    for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) pending.push_back(child);
  }
  return count;
}

std::size_t CountElements(xmlNodePtr root) {
  std::size_t count = 0;
  std::vector<xmlNodePtr> pending{root};
  while (!pending.empty()) {
    xmlNodePtr node = pending.back();
    pending.pop_back();
    ++count;
    for (xmlNodePtr child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
  }
  return count;
}

// Each batch starts after one parse of its own that is not timed: what the other side
// left in the heap (memory handed back, to be faulted in again) would otherwise weigh on
// whichever side comes second.
double OursBatch(cMemoryStream& stream, int parses) {
  double start = 0;
  for (int i = -1; i < parses; ++i) {
    if (i == 0) start = ThreadSeconds();
    stream.Seek(0, cStream::kBegin);
    cXmlDocument document("default");
    document.Parse(stream);
  }
  return ThreadSeconds() - start;
}

double LibxmlBatch(const char* data, int size, int parses) {
  double start = 0;
  for (int i = -1; i < parses; ++i) {
    if (i == 0) start = ThreadSeconds();
    xmlFreeDoc(xmlReadMemory(data, size, nullptr, nullptr, kLibxmlOptions));
  }
  return ThreadSeconds() - start;
}

// The value a fraction of the way up the sorted values, between two neighbours as needed.
double Quantile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const double at = fraction * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  if (below + 1 >= values.size()) return values.back();
  return values[below] + (at - static_cast<double>(below)) * (values[below + 1] - values[below]);
}

double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }

struct Tally {
  int read = 0, atOrBelow = 0, refused = 0, missing = 0;
  std::vector<double> ratios;
  double worst = 0;
  std::string worstName;
};

// Times one text on both sides and prints its line, or why it was skipped.
void Compare(const std::string& name, cMemoryStream& stream, Tally* tally) {
  const char* data = reinterpret_cast<const char*>(stream.GetBuffer());
  const int size = static_cast<int>(stream.Size());
  char shownSize[32];
  if (size < 1024) std::snprintf(shownSize, sizeof shownSize, "%d bytes", size);
  else std::snprintf(shownSize, sizeof shownSize, size < 10240 ? "%.1f KB" : "%.0f KB", size / 1024.0);

  // Our reader logs why it refused; the line after that message says which file it was.
  std::fflush(stdout);
  std::size_t ours = 0;
  {
    stream.Seek(0, cStream::kBegin);
    cXmlDocument document("default");
    if (document.Parse(stream)) ours = CountElements(document.GetRoot());
  }
  if (ours == 0) {
    std::printf("%s (%s): refused by our reader, skipped\n", name.c_str(), shownSize);
    ++tally->refused;
    return;
  }
  xmlDocPtr doc = xmlReadMemory(data, size, nullptr, nullptr, kLibxmlOptions);
  if (!doc || !xmlDocGetRootElement(doc)) {
    if (doc) xmlFreeDoc(doc);
    std::printf("%s (%s): refused by libxml2, skipped\n", name.c_str(), shownSize);
    ++tally->refused;
    return;
  }
  const std::size_t theirs = CountElements(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);

  // Warmed up by the parses above; the batch is sized on libxml2's side.
  const double once = LibxmlBatch(data, size, 1);
  const int parses = std::max(1, static_cast<int>(kBatchSeconds / std::max(once, 1e-7)));
  std::vector<double> ratios, oursTimes, theirTimes;
  for (int round = 0; round < kRounds; ++round) {
    double oursTime, theirTime;
    if (round % 2 == 0) {
      oursTime = OursBatch(stream, parses);
      theirTime = LibxmlBatch(data, size, parses);
    } else {
      theirTime = LibxmlBatch(data, size, parses);
      oursTime = OursBatch(stream, parses);
    }
    ratios.push_back(oursTime / theirTime);
    oursTimes.push_back(oursTime / parses);
    theirTimes.push_back(theirTime / parses);
  }
  const double ratio = Median(ratios);
  std::string counts = std::to_string(ours) + " elements";
  if (ours != theirs) counts += ", libxml2 " + std::to_string(theirs);
  std::printf("%s (%s, %s): ours %.3f ms, libxml2 %.3f ms, ratio %.2f (quartiles %.2f-%.2f of %d rounds)\n",
              name.c_str(), shownSize, counts.c_str(), Median(oursTimes) * 1e3, Median(theirTimes) * 1e3, ratio,
              Quantile(ratios, 0.25), Quantile(ratios, 0.75), kRounds);
  ++tally->read;
  tally->atOrBelow += ratio <= 1.0;
  tally->ratios.push_back(ratio);
  if (ratio > tally->worst) {
    tally->worst = ratio;
    tally->worstName = name;
  }
}

}  // namespace

int main(int argc, char** argv) {
  LIBXML_TEST_VERSION
  xmlInitParser();
  std::vector<std::string> paths(argv + 1, argv + argc);
  if (paths.empty()) paths.assign(std::begin(kCandidates), std::end(kCandidates));

  std::printf("Each file read into a tree by our reader and by libxml2 %s, taking turns, %d rounds\n",
              LIBXML_DOTTED_VERSION, kRounds);
  Tally files;
  for (const std::string& path : paths) {
    cMemoryStream stream;
    const cFileLoad load = LoadFileChecked(path, nullptr, stream);
    if (load != cFileLoad::kLoaded || stream.Size() == 0) {
      std::printf("%s: %s, skipped\n", path.c_str(), load == cFileLoad::kMissing ? "missing" : "unreadable or empty");
      ++files.missing;
      continue;
    }
    Compare(path, stream, &files);
  }
  if (files.read > 0)
    std::printf("real files at or below libxml2's time: %d of %d read (%d refused, %d missing or empty); median ratio %.2f, "
                "worst ratio %.2f (%s)\n",
                files.atOrBelow, files.read, files.refused, files.missing, Median(files.ratios), files.worst,
                files.worstName.c_str());

  const std::string svg = PathHeavySvg();
  cMemoryStream stream;
  stream.Write(svg.data(), static_cast<std::uint32_t>(svg.size()));
  Tally generated;
  Compare("generated path-heavy SVG", stream, &generated);

  xmlCleanupParser();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "xml_libxml2_bench: the figures could not be written\n");
    return 1;
  }
  return generated.read == 1 ? 0 : 1;
}
