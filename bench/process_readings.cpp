// SPDX-License-Identifier: MIT
#include "process_readings.h"

#include <dirent.h>

#include <fstream>
#include <string>

namespace lexibox::bench {

std::chrono::nanoseconds cpuTimeOf(pid_t pid) {
  long long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* directory = ::opendir(tasks.c_str())) {
    while (const dirent* entry = ::readdir(directory)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
      long long running = 0;  // the first field: nanoseconds spent on a processor
      if (schedstat >> running) total += running;
    }
    ::closedir(directory);
  }
  return std::chrono::nanoseconds(total);
}

namespace {

// A kibibyte figure of /proc/PID/status, named by `field` (with its colon).
long statusKib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return -1;
}

}  // namespace

long peakResidentKibOf(pid_t pid) {
  return statusKib(pid, "VmHWM:");
}

long residentKibOf(pid_t pid) {
  return statusKib(pid, "VmRSS:");
}

}  // namespace lexibox::bench
