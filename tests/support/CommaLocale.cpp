/*
 * Runs localedef as a child process, points LOCPATH at its output and switches one category over,
 * then asks localeconv whether the decimal point really is a comma. Failure at a step ends in an
 * error text rather than an exception.
 */
#include "support/CommaLocale.h"

#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstring>

extern char** environ;

namespace {

const char kName[] = "de_DE.UTF-8";

// Runs localedef without a shell; its exit status, or -1 when it could not start.
int Compile(const std::string& output) {
  std::string program = "localedef", source = "-ide_DE", charmap = "-fUTF-8", target = output;
  char* argv[] = {program.data(), source.data(), charmap.data(), target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

CommaLocale::CommaLocale(int category) : mCategory(category) {
  const char* previous = std::setlocale(category, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string it returned.
  mPrevious = previous ? previous : "C";
  const int status = Compile(mFolder.File(kName));
  mEnvironment.Set("LOCPATH", mFolder.Path().c_str());
  // The switch decides success; localedef's status is merely quoted in the message.
  if (!std::setlocale(category, kName)) {
    mError = "localedef -i de_DE -f UTF-8 ended with " + std::to_string(status) +
             " and the locale could not be switched to (is the locales package installed?)";
    return;
  }
  const char* point = std::localeconv()->decimal_point;
  mActive = point && std::strcmp(point, ",") == 0;
  if (!mActive) mError = std::string("the locale's decimal point is \"") + (point ? point : "") + "\"";
}

// Runs before the members are destroyed, so the category has left the compiled locale by then.
CommaLocale::~CommaLocale() { std::setlocale(mCategory, mPrevious.c_str()); }
