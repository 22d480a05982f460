#include "platform/list_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace lexibox {
namespace {

// True for a regular file, also one reached through a symbolic link.
bool isRegularFile(DIR* directory, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat status {};
  return ::fstatat(::dirfd(directory), entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::vector<std::string> listFilesEndingWith(std::string_view suffix) {
  DIR* directory = ::opendir(".");
  if (directory == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot list the current directory");
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name.ends_with(suffix) && isRegularFile(directory, *entry)) names.emplace_back(name);
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lexibox
