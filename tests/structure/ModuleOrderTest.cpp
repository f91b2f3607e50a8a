// The shape of the source tree: which module may include which, what stays inside the
// platform layer, and how the log names source files. Reads the sources themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = VELMORA_SOURCE_DIR;

// Folders that hold no program code: the layer itself, benchmarks, tests, the build.
const std::set<std::string> kNotScanned = {"platform", "bench", "tests", "build", "data", "cmake", ".git"};

// Includes that break the order today, each with the reason it is allowed for now.
const std::set<std::pair<std::string, std::string>> kKnownExceptions = {};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct SourceFile {
  fs::path path;
  std::vector<std::string> includes;  // the lines that include something
  std::vector<std::string> logNames;  // the lines that hold a relative source path
};

// Every source file of the programs, read once.
const std::vector<SourceFile>& SourceFiles() {
  static const std::vector<SourceFile> files = [] {
    std::vector<SourceFile> read;
  for (const auto& top : fs::directory_iterator(kRoot)) {
    if (!top.is_directory() || kNotScanned.count(top.path().filename().string())) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".c")) continue;
      SourceFile file{entry.path(), {}, {}};
      std::istringstream lines(ReadText(entry.path()));
      for (std::string line; std::getline(lines, line);) {
        if (line.find("#") != std::string::npos && line.find("include") != std::string::npos)
          file.includes.push_back(line);
        if (line.find("\"..\\\\") != std::string::npos) file.logNames.push_back(line);
      }
      read.push_back(std::move(file));
    }
  }
  return read;
  }();
  return files;
}

std::string Relative(const fs::path& path) { return fs::relative(path, kRoot).generic_string(); }
std::string ModuleOf(const std::string& relative) { return relative.substr(0, relative.find('/')); }

// Each module and what it may include, from the build's own module list: a module sees
// the modules it depends on, and theirs.
std::map<std::string, std::set<std::string>> ModuleOrder() {
  std::map<std::string, std::set<std::string>> direct = {{"platform", {}}};
  const std::string lists = ReadText(kRoot / "CMakeLists.txt");
  const std::regex module(R"(velmora_module\((\w+)\s+DEPENDS([^)]*)\))");
  for (std::sregex_iterator it(lists.begin(), lists.end(), module), end; it != end; ++it) {
    std::istringstream words((*it)[2].str());
    std::set<std::string>& deps = direct[(*it)[1].str()];
    for (std::string word; words >> word && word != "LIBS";) deps.insert(word);
  }
  // The game's library "game" is built from sources/.
  if (direct.count("minigames") && direct["minigames"].erase("game")) direct["minigames"].insert("sources");
  // The programs, built in their own folders, stand above every engine module; the game
  // core reaches the minigames only through its registry, which they fill.
  direct["sources"] = {"game_scene"};
  direct["screensaver"] = {"game_scene"};
  direct["tools"] = {"game_scene"};

  std::map<std::string, std::set<std::string>> reach;
  for (const auto& [name, deps] : direct) {
    std::set<std::string>& seen = reach[name];
    std::vector<std::string> pending(deps.begin(), deps.end());
    while (!pending.empty()) {
      std::string next = pending.back();
      pending.pop_back();
      if (!seen.insert(next).second) continue;
      for (const std::string& further : direct[next]) pending.push_back(further);
    }
  }
  return reach;
}

TEST(Structure, NoModuleIncludesAHeaderOfAModuleAboveIt) {
  const auto order = ModuleOrder();
  ASSERT_TRUE(order.count("game_scene") && order.at("game_scene").count("basic")) << "module list not found";
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> faults;
  for (const SourceFile& file : SourceFiles()) {
    const std::string relative = Relative(file.path);
    const std::string module = ModuleOf(relative);
    if (!order.count(module)) continue;  // not part of any program
    for (const std::string& line : file.includes) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string header = match[1].str();
      const std::string target = ModuleOf(header);
      if (header.find('/') == std::string::npos || target == module || !order.count(target)) continue;
      if (order.at(module).count(target) || kKnownExceptions.count({relative, header})) continue;
      faults.push_back(relative + " includes " + header);
    }
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST(Structure, OnlyThePlatformLayerIncludesSystemHeaders) {
  // SDL, OpenGL, EGL and POSIX headers; the C and C++ standard headers are fine.
  const std::regex system(
      R"(^\s*#\s*include\s*<(SDL[^>]*|GL/[^>]*|GLES[^>]*|EGL/[^>]*|epoxy/[^>]*|KHR/[^>]*|sys/[^>]*|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|dlfcn\.h|pwd\.h|grp\.h|poll\.h|termios\.h|spawn\.h|glob\.h|fnmatch\.h|libgen\.h|strings\.h|sched\.h|semaphore\.h|syslog\.h|wait\.h|netdb\.h|netinet/[^>]*|arpa/[^>]*|X11/[^>]*)>)");
  std::vector<std::string> faults;
  for (const SourceFile& file : SourceFiles()) {
    for (const std::string& line : file.includes) {
      std::smatch match;
      if (std::regex_search(line, match, system))
        faults.push_back(Relative(file.path) + " includes <" + match[1].str() + ">");
    }
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST(Structure, LogSourceNamesCarryTheirFileExtension) {
  // The build's relative paths, as the log shows them: "..\\..\\module\\...\\cFile.cpp".
  const std::regex name(R"re("((\.\.\\\\)+[A-Za-z_]+\\\\[^"]*)")re");
  std::vector<std::string> faults;
  int names = 0;
  const std::regex withExtension(R"(\\[A-Za-z0-9_]+\.(cpp|h)$)");
  for (const SourceFile& file : SourceFiles()) {
    for (const std::string& line : file.logNames) {
      for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it) {
        const std::string source = (*it)[1].str();
        ++names;
        if (!std::regex_search(source, withExtension)) faults.push_back(Relative(file.path) + ": " + source);
      }
    }
  }
  EXPECT_GT(names, 0);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
