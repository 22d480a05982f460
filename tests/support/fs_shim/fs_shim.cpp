// SPDX-License-Identifier: MIT
// A preloaded library (LD_PRELOAD) over the file-system calls the program
// makes, for tests only: it records each call that touches the watched
// directory, and makes a chosen one fail. Calls on anything else (the
// terminal, the loader's files) pass untouched.
//
//   LEXIBOX_SHIM_DIR   the watched directory, an absolute path without links
//   LEXIBOX_SHIM_LOG   a file to which one line per watched call is appended:
//                      NAME<TAB>PATH<TAB>DETAIL<TAB>RESULT<TAB>ERRNO
//   LEXIBOX_SHIM_FAIL  NAME:NTH:HOW, making the NTH watched call of NAME fail
//                      (NTH 0: every one), HOW an error name (EIO, ENOSPC,
//                      EDQUOT, EINTR, EPERM) or SHORT for a write that takes
//                      half of its bytes
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t PATH_ROOM = 4096;

// Set while the shim itself runs, so that its own calls pass untouched.
thread_local bool insideShim = false;

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Failure {
  char name[32] = {};
  long nth = -1;  // -1: no failure asked for
  int error = 0;  // 0 with `shortWrite`
  bool shortWrite = false;
};

int errorNamed(const char* name) {
  struct Named {
    const char* name;
    int error;
  };
  static const Named NAMES[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                                {"EINTR", EINTR}, {"EPERM", EPERM},   {"EFBIG", EFBIG}};
  for (const Named& named : NAMES)
    if (std::strcmp(named.name, name) == 0) return named.error;
  return EIO;
}

const Failure& failure() {
  static const Failure parsed = [] {
    Failure result;
    const char* wanted = std::getenv("LEXIBOX_SHIM_FAIL");
    if (wanted == nullptr) return result;
    const char* colon = std::strchr(wanted, ':');
    if (colon == nullptr || colon - wanted >= static_cast<long>(sizeof result.name)) return result;
    std::memcpy(result.name, wanted, static_cast<std::size_t>(colon - wanted));
    char* rest = nullptr;
    result.nth = std::strtol(colon + 1, &rest, 10);
    const char* how = *rest == ':' ? rest + 1 : "EIO";
    result.shortWrite = std::strcmp(how, "SHORT") == 0;
    result.error = result.shortWrite ? 0 : errorNamed(how);
    return result;
  }();
  return parsed;
}

const char* watched() {
  static const char* directory = std::getenv("LEXIBOX_SHIM_DIR");
  return directory;
}

bool inWatched(const char* path) {
  const char* directory = watched();
  if (directory == nullptr || path == nullptr) return false;
  const std::size_t length = std::strlen(directory);
  return std::strncmp(path, directory, length) == 0 &&
         (path[length] == '\0' || path[length] == '/');
}

// The path an open descriptor stands for; empty when there is none.
void pathOfFd(int fd, char* out) {
  out[0] = '\0';
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, out, PATH_ROOM - 1);
  out[length > 0 ? length : 0] = '\0';
}

// The absolute path of `path` taken relative to `directory`.
void pathAt(int directory, const char* path, char* out) {
  if (path != nullptr && path[0] == '/') {
    std::snprintf(out, PATH_ROOM, "%s", path);
    return;
  }
  char base[PATH_ROOM];
  if (directory == AT_FDCWD) {
    if (getcwd(base, sizeof base) == nullptr) base[0] = '\0';
  } else {
    pathOfFd(directory, base);
  }
  if (path == nullptr || path[0] == '\0') {
    std::snprintf(out, PATH_ROOM, "%s", base);
  } else {
    std::snprintf(out, PATH_ROOM, "%s/%s", base, path);
  }
}

void record(const char* name, const char* path, const char* detail, long result, int error) {
  const char* log = std::getenv("LEXIBOX_SHIM_LOG");
  if (log == nullptr) return;
  const int fd = real<int (*)(const char*, int, ...)>("open")(
      log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char line[PATH_ROOM * 3];
  const int length = std::snprintf(line, sizeof line, "%s\t%s\t%s\t%ld\t%d\n", name, path, detail,
                                   result, result < 0 ? error : 0);
  if (length > 0) {
    const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    real<ssize_t (*)(int, const void*, std::size_t)>("write")(fd, line, size);
  }
  real<int (*)(int)>("close")(fd);
}

// What the watched call `name` is to do: 0 to run as it is, else the error
// to fail with (or -1 for a short write).
int verdictFor(const char* name) {
  static long counts[16] = {};
  static const char* names[16] = {};
  int slot = 0;
  while (slot < 15 && names[slot] != nullptr && std::strcmp(names[slot], name) != 0) ++slot;
  names[slot] = name;
  const long count = ++counts[slot];
  const Failure& wanted = failure();
  if (wanted.nth < 0 || std::strcmp(wanted.name, name) != 0) return 0;
  if (wanted.nth != 0 && wanted.nth != count) return 0;
  return wanted.shortWrite ? -1 : wanted.error;
}

// Runs one wrapped call: `call()` gives the real result. A watched call is
// counted, may be made to fail, and is recorded. A call that `runsAnyway`
// is made even when it is to fail, and its result replaced.
template <typename Call>
long around(const char* name, const char* path, const char* detail, bool watchedCall, Call call,
            bool runsAnyway = false) {
  if (insideShim || !watchedCall) return call(0);
  insideShim = true;
  const int verdict = verdictFor(name);
  long result = 0;
  int error = 0;
  if (verdict > 0) {
    if (runsAnyway) call(0);
    result = -1;
    error = verdict;
  } else {
    result = call(verdict);
    error = errno;
  }
  record(name, path, detail, result, error);
  insideShim = false;
  errno = error;
  return result;
}

// The bytes of a write as hexadecimal digits, for the crash-state explorer.
void hexOf(const void* bytes, std::size_t count, char* out, std::size_t room) {
  static const char DIGITS[] = "0123456789abcdef";
  const auto* data = static_cast<const unsigned char*>(bytes);
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at + 2 < room; ++i) {
    out[at++] = DIGITS[data[i] >> 4];
    out[at++] = DIGITS[data[i] & 15];
  }
  out[at] = '\0';
}

mode_t modeArgument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
             ? static_cast<mode_t>(va_arg(arguments, int))
             : 0;
}

// An open or openat, recorded by the name it resolves to with its flags and mode.
template <typename Open>
int aroundOpen(const char* name, int directory, const char* path, int flags, mode_t mode,
               Open openIt) {
  char full[PATH_ROOM];
  pathAt(directory, path, full);
  char detail[64];
  std::snprintf(detail, sizeof detail, "%d %o", flags, mode);
  return static_cast<int>(
      around(name, full, detail, inWatched(full), [&](int) { return openIt(); }));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  return aroundOpen("open", AT_FDCWD, path, flags, mode, [&] {
    return real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
  });
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  return aroundOpen("openat", directory, path, flags, mode, [&] {
    return real<int (*)(int, const char*, int, ...)>("openat")(directory, path, flags, mode);
  });
}

ssize_t write(int fd, const void* bytes, size_t count) {
  char full[PATH_ROOM] = {};
  if (!insideShim) pathOfFd(fd, full);
  static char detail[1 << 20];
  if (inWatched(full) && !insideShim) {
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    const int length =
        std::snprintf(detail, sizeof detail, "%lld ", static_cast<long long>(offset));
    hexOf(bytes, count, detail + length, sizeof detail - static_cast<std::size_t>(length));
  }
  return around("write", full, detail, inWatched(full), [&](int verdict) {
    const size_t taken = verdict < 0 && count > 1 ? count / 2 : count;
    return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, taken);
  });
}

int fsync(int fd) {
  char full[PATH_ROOM] = {};
  if (!insideShim) pathOfFd(fd, full);
  return static_cast<int>(around("fsync", full, "", inWatched(full),
                                 [&](int) { return real<int (*)(int)>("fsync")(fd); }));
}

int fchmod(int fd, mode_t mode) {
  char full[PATH_ROOM] = {};
  if (!insideShim) pathOfFd(fd, full);
  char detail[16];
  std::snprintf(detail, sizeof detail, "%o", mode);
  return static_cast<int>(around("fchmod", full, detail, inWatched(full), [&](int) {
    return real<int (*)(int, mode_t)>("fchmod")(fd, mode);
  }));
}

// A descriptor is gone after close whatever it reports, on Linux: an
// injected failure closes it too.
int close(int fd) {
  char full[PATH_ROOM] = {};
  if (!insideShim) pathOfFd(fd, full);
  return static_cast<int>(around(
      "close", full, "", inWatched(full), [&](int) { return real<int (*)(int)>("close")(fd); },
      true));
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  char fullFrom[PATH_ROOM];
  char fullTo[PATH_ROOM];
  pathAt(fromDirectory, from, fullFrom);
  pathAt(toDirectory, to, fullTo);
  return static_cast<int>(around("renameat", fullFrom, fullTo, inWatched(fullFrom), [&](int) {
    return real<int (*)(int, const char*, int, const char*)>("renameat")(fromDirectory, from,
                                                                         toDirectory, to);
  }));
}

// Logged as renameat: with the flags the program passes (a name not in use)
// it changes the disk as renameat does.
int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to,
              unsigned int flags) {
  char fullFrom[PATH_ROOM];
  char fullTo[PATH_ROOM];
  pathAt(fromDirectory, from, fullFrom);
  pathAt(toDirectory, to, fullTo);
  return static_cast<int>(around("renameat", fullFrom, fullTo, inWatched(fullFrom), [&](int) {
    return real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(
        fromDirectory, from, toDirectory, to, flags);
  }));
}

int linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  char fullFrom[PATH_ROOM];
  char fullTo[PATH_ROOM];
  pathAt(fromDirectory, from, fullFrom);
  pathAt(toDirectory, to, fullTo);
  return static_cast<int>(around("linkat", fullFrom, fullTo, inWatched(fullFrom), [&](int) {
    return real<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDirectory, from,
                                                                            toDirectory, to, flags);
  }));
}

int unlinkat(int directory, const char* path, int flags) {
  char full[PATH_ROOM];
  pathAt(directory, path, full);
  return static_cast<int>(around("unlinkat", full, "", inWatched(full), [&](int) {
    return real<int (*)(int, const char*, int)>("unlinkat")(directory, path, flags);
  }));
}

int fstatat(int directory, const char* path, struct stat* status, int flags) {
  char full[PATH_ROOM];
  pathAt(directory, path, full);
  return static_cast<int>(around("fstatat", full, "", inWatched(full), [&](int) {
    return real<int (*)(int, const char*, struct stat*, int)>("fstatat")(directory, path, status,
                                                                         flags);
  }));
}

int faccessat(int directory, const char* path, int mode, int flags) {
  char full[PATH_ROOM];
  pathAt(directory, path, full);
  return static_cast<int>(around("faccessat", full, "", inWatched(full), [&](int) {
    return real<int (*)(int, const char*, int, int)>("faccessat")(directory, path, mode, flags);
  }));
}

int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  char full[PATH_ROOM] = {};
  if (!insideShim) pathOfFd(fd, full);
  char detail[16];
  std::snprintf(detail, sizeof detail, "%d", command);
  return static_cast<int>(around("fcntl", full, detail, inWatched(full), [&](int) {
    return real<int (*)(int, int, ...)>("fcntl")(fd, command, argument);
  }));
}

}  // extern "C"
