// SPDX-License-Identifier: MIT
#include "app/private_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "lists/file_byte_source.h"
#include "lists/file_error.h"
#include "lists/list_writer.h"
#include "lists/save_target.h"
#include "posix/unique_fd.h"

namespace lexibox {
namespace {

std::string temporaryRoot() {
  const char* named = std::getenv("TMPDIR");
  return named != nullptr && *named == '/' ? std::string(named) : std::string("/tmp");
}

// A new directory of mode 0700 under the root; its name cannot be guessed.
std::string makePrivateDirectory() {
  std::string pattern = temporaryRoot() + "/lexibox-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    throw systemFileError("cannot make a directory in " + temporaryRoot(), errno);
  }
  return name.data();
}

}  // namespace

PrivateTextFile::PrivateTextFile(std::string_view name, std::string_view text)
    : directory_(makePrivateDirectory()), path_(directory_ + "/" + std::string(name)) {
  try {
    // Made empty first with the mode it is to keep: a save keeps the mode of
    // the file it replaces.
    const UniqueFd made(
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!made.valid()) throw systemFileError(path_, errno);
    replaceFile(SaveTarget::resolve(path_), text, KeepPrevious::NO);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    throw;
  }
}

PrivateTextFile::~PrivateTextFile() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string PrivateTextFile::read() const {
  FileByteSource source = FileByteSource::textInput(path_);
  std::string text;
  char buffer[65536];
  for (std::size_t got; (got = source.read(buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  return text;
}

}  // namespace lexibox
