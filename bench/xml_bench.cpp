// XML benchmark: a settings document of 10^5 and then 10^6 sibling elements, each with
// one attribute (the shape of "config.xml"), read into a tree by cXmlDocument; the
// baseline reads the same bytes one at a time from a memory stream, as the reader does,
// and counts the elements. Best of several rounds each. The engine/baseline ratio stays
// flat, and the growth from 10^5 to 10^6 is about 10, when reading is linear.
// Then one element's text cut by comments, CDATA sections or processing instructions,
// at 1 and at 4 MB: the growth is about 4 when reading is linear.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "basic/source/cMemoryStream.h"
#include "basic/source/xml/cXmlDocument.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 3;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Document(int siblings) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n";
  char line[64];
  for (int i = 0; i < siblings; ++i) {
    // A thousand names, as a large settings file repeats its keys' shapes.
    std::snprintf(line, sizeof line, "\t<setting_%03d.value value=\"%d\"/>\n", i % 1000, i);
    text += line;
  }
  return text + "</config>";
}

void Fill(cMemoryStream& stream, const std::string& text) {
  stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  stream.Seek(0, cStream::kBegin);
}

// Reads the text into the document; the seconds the read took.
double TimedParse(const std::string& text, cXmlDocument& document, bool* parsed) {
  cMemoryStream stream;
  Fill(stream, text);
  const auto start = Clock::now();
  *parsed = document.Parse(stream);
  return Seconds(Clock::now() - start);
}

double Parse(const std::string& text, int siblings) {
  cXmlDocument document("default");
  bool parsed = false;
  const double seconds = TimedParse(text, document, &parsed);
  int count = 0;
  for (const cXmlNode* node = document.GetRoot()->GetFirstChild(); node; node = node->GetNext()) ++count;
  if (!parsed || count != siblings) std::fprintf(stderr, "xml_bench: %d of %d elements read\n", count, siblings);
  return seconds;
}

double Scan(const std::string& text, int siblings) {
  cMemoryStream stream;
  Fill(stream, text);
  const auto start = Clock::now();
  int opens = 0;
  char c = 0;
  while (stream.Read(&c, 1) == 1) opens += c == '<';
  const double seconds = Seconds(Clock::now() - start);
  if (opens != siblings + 3) std::fprintf(stderr, "xml_bench: %d tags scanned\n", opens);
  return seconds;
}

double Best(double (*run)(const std::string&, int), const std::string& text, int siblings) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) best = std::min(best, run(text, siblings));
  return best;
}

// One element whose text is cut into pieces by the markup, about the size asked.
std::string CutText(const char* markup, std::size_t size) {
  std::string text = "<text>";
  while (text.size() < size) {
    text += "some words ";
    text += markup;
  }
  return text + "</text>";
}

double ParseCut(const std::string& text, std::size_t pieces) {
  cXmlDocument document("default");
  bool parsed = false;
  const double seconds = TimedParse(text, document, &parsed);
  if (!parsed || document.GetRoot()->GetText().size() < pieces * 10)
    std::fprintf(stderr, "xml_bench: the cut text was not read whole\n");
  return seconds;
}

}  // namespace

int main() {
  double previous = 0;
  for (int siblings : {100000, 1000000}) {
    const std::string text = Document(siblings);
    const double parse = Best(&Parse, text, siblings), scan = Best(&Scan, text, siblings);
    std::printf("%d siblings (%.1f MB): read into a tree %.1f ms, bytes scanned %.1f ms, ratio %.2f\n", siblings,
                static_cast<double>(text.size()) / 1e6, parse * 1e3, scan * 1e3, parse / scan);
    if (previous > 0)
      std::printf("growth of the read from 10^5 to 10^6 siblings: ratio %.1f (10 is linear)\n", parse / previous);
    previous = parse;
  }
  const struct {
    const char* kind;
    const char* markup;
  } cuts[] = {{"comments", "<!-- a note -->"}, {"CDATA sections", "<![CDATA[<raw>\r\n]]>"},
              {"processing instructions", "<?note a b?>"}};
  for (const auto& cut : cuts) {
    double small = 0;
    for (std::size_t megabytes : {1, 4}) {
      const std::string text = CutText(cut.markup, megabytes << 20);
      const std::size_t pieces = text.size() / (11 + std::strlen(cut.markup));
      double best = 1e9;
      for (int round = 0; round < kRounds; ++round) best = std::min(best, ParseCut(text, pieces));
      std::printf("text cut by %zu %s (%zu MB): read in %.1f ms", pieces, cut.kind, megabytes, best * 1e3);
      if (small > 0) std::printf(", growth from 1 MB %.1f (4 is linear)", best / small);
      std::printf("\n");
      small = best;
    }
  }
  return 0;
}
