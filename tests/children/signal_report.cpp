// Reports the signal state it was started with: writes the "SigBlk" (blocked) and "SigIgn"
// (ignored) lines of its own status into "signals.txt" beside itself, whatever its
// arguments. A program of its own, not a shell script: a shell sets its own mask.
#include <stdio.h>
#include <string.h>

#include <string>

int main(int, char** argv) {
  const std::string self = argv[0];
  const std::string folder = self.substr(0, self.rfind('/') + 1);
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return 1;
  std::string report;
  char line[256];
  while (fgets(line, sizeof line, status))
    if (strncmp(line, "SigBlk:", 7) == 0 || strncmp(line, "SigIgn:", 7) == 0) report += line;
  fclose(status);
  // Whole or not at all: the reader polls for the file's name.
  const std::string partial = folder + "signals.part";
  FILE* out = fopen(partial.c_str(), "w");
  if (!out) return 1;
  const bool written = fwrite(report.data(), 1, report.size(), out) == report.size();
  if (fclose(out) != 0 || !written) return 1;
  return rename(partial.c_str(), (folder + "signals.txt").c_str()) == 0 ? 0 : 1;
}
