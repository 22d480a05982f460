// SPDX-License-Identifier: MIT
#include "lists/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "lists/file_error.h"

namespace lexibox {
namespace {

constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";
constexpr std::string_view RANDOM_PART = "XXXXXX";  // mkostemps fills it in

// The start of every temporary name of `target`: ".TARGET.".
std::string temporaryPrefix(const std::string& target) {
  return "." + target + ".";
}

// The process id in a temporary name of the form PREFIX<pid>.<random>.tmp,
// or 0 for a name of any other form.
pid_t creatorOf(std::string_view name, std::string_view prefix) {
  const std::size_t tail = 1 + RANDOM_PART.size() + TEMPORARY_SUFFIX.size();
  if (!name.starts_with(prefix) || !name.ends_with(TEMPORARY_SUFFIX)) return 0;
  if (name.size() < prefix.size() + 1 + tail) return 0;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - tail);
  if (name[prefix.size() + digits.size()] != '.') return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return 0;
  return pid;
}

// This process saves one list at a time, so a file that carries its own id
// is one of an earlier process that had the same id.
bool processIsGone(pid_t pid) {
  if (pid == ::getpid()) return true;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The name with RANDOM_PART still in it, for mkostemps or randomName.
std::string temporaryPattern(const std::string& directory, const std::string& target) {
  return directory + "/" + temporaryPrefix(target) + std::to_string(::getpid()) + "." +
         std::string(RANDOM_PART) + std::string(TEMPORARY_SUFFIX);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& directory, const std::string& target)
    : path_(temporaryPattern(directory, target)) {
  fd_ = ::mkostemps(path_.data(), static_cast<int>(TEMPORARY_SUFFIX.size()), O_CLOEXEC);
  if (fd_ < 0) throw FileError("cannot create a temporary list file");
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!moved_) ::unlink(path_.c_str());
}

// An interrupted close has closed the descriptor too.
bool TemporaryFile::close() {
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 || errno == EINTR;
}

bool TemporaryFile::moveTo(const std::string& path) {
  moved_ = ::rename(path_.c_str(), path.c_str()) == 0;
  return moved_;
}

std::string temporaryName(const std::string& directory, const std::string& target) {
  constexpr std::string_view LETTERS =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string name = temporaryPattern(directory, target);
  const std::size_t start = name.size() - TEMPORARY_SUFFIX.size() - RANDOM_PART.size();
  for (std::size_t i = 0; i < RANDOM_PART.size(); ++i)
    name[start + i] = LETTERS[random() % LETTERS.size()];
  return name;
}

void removeStaleTemporaries(const std::string& directory, const std::string& target) {
  const std::string prefix = temporaryPrefix(target);
  std::error_code error;
  for (std::filesystem::directory_iterator entries(directory, error), end; !error && entries != end;
       entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    const pid_t creator = creatorOf(name, prefix);
    if (creator != 0 && processIsGone(creator)) ::unlink(entries->path().c_str());
  }
}

}  // namespace lexibox
