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

long peakResidentKibOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace lexibox::bench
