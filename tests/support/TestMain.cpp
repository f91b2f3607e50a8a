// The main of every test program: headless video and audio and a GL driver that works
// under the sanitizers, unless the caller chose otherwise, user folders of its own, and
// the random generator as a fresh program has it at the start of each test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "basic/source/win32/Strings.h"
#include "support/TempFolder.h"

extern "C" {
// Memory that the system's video and GL drivers keep for the whole process. The drivers are
// built without frame pointers, so such a stack ends in the driver's module: the platform
// layer keeps those modules mapped to the end, where the leak check can name them.
// The loader's own tables are among them once thread-local storage is no root (below).
const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libEGL\nleak:libGLX\nleak:libGL.so\nleak:libgallium\n"
         "leak:_dri.so\nleak:libLLVM\nleak:libdbus\nleak:libX11\nleak:ld-linux\n";
}
// The leak check's walk of dynamic thread-local storage meets entries that are no memory
// once llvmpipe's LLVM has run, and crashes. Without that walk it finds more, never less.
const char* __lsan_default_options() { return "use_tls=0"; }
}

namespace {

// A fatal failure ends the test, also when it happens in a helper: an assertion macro
// only returns from the function it is in, and a test that went on would use what the
// helper failed to make. The framework catches the exception as a failure already told.
class EndTestOnFatalFailure : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (result.fatally_failed()) throw ::testing::AssertionException(result);
  }
};

// A temporary folder that only the process that made it removes: a forked child that
// exits normally must not take it away from the program.
class ProgramFolder {
 public:
  ProgramFolder() : mOwner(getpid()), mFolder(new TempFolder) {}
  ~ProgramFolder() {
    if (getpid() == mOwner) delete mFolder;
  }
  std::string File(const std::string& name) const { return mFolder->File(name); }

 private:
  pid_t mOwner;
  TempFolder* mFolder;
};

// Every test draws from the generator as a fresh program does, whatever seed or draws an
// earlier test left in it.
class FreshGenerator : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { SRand(1); }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Mesa's JIT driver: software GL that draws a frame many times faster than softpipe.
  // (It would lock up with the sanitizers' full-stack unwinding on every allocation.)
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  // It rasterizes on the drawing thread: a test draws small frames, and a pool of threads
  // started and stopped with every device costs more than it draws (and has ctest's
  // other tests to share the cores with).
  setenv("LP_NUM_THREADS", "0", 0);
  // Home, data, settings and runtime folders of this run only: no test meets the user's
  // settings or a game the user is running (its single-instance lock), and what the
  // tests write there goes with the folder when the program ends.
  static ProgramFolder user;
  for (const auto& [name, folder] : {std::pair{"HOME", "home"}, std::pair{"XDG_DATA_HOME", "home/.local/share"},
                                     std::pair{"XDG_CONFIG_HOME", "home/.config"},
                                     std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
    std::filesystem::create_directories(user.File(folder));
    setenv(name, user.File(folder).c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  // After the printer, so the failure is told before the test is left.
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndTestOnFatalFailure);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGenerator);
  return RUN_ALL_TESTS();
}
