// SPDX-License-Identifier: MIT
#include "support/small_file_system.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace lexibox::test_support {

// Mounts a tmpfs of limited size and detaches it on destruction, while fillUp uses up whatever
// space is left on a file system. A refused mount does not throw: mounted_ stays false, failure_
// keeps the system's reason, and the destructor then unmounts nothing.
SmallFileSystem::SmallFileSystem(const std::filesystem::path& where, std::size_t kilobytes)
    : where_(where), size_("size=" + std::to_string(kilobytes) + "k") {
  mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, (size_ + ",mode=0755").c_str()) == 0;
  if (!mounted_) failure_ = std::strerror(errno);
}

SmallFileSystem::~SmallFileSystem() {
  // A lazy detach succeeds even while a file on the mount is still open.
  if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
}

bool SmallFileSystem::makeReadOnly() {
  return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, size_.c_str()) == 0;
}

void fillUp(const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary);
  const std::string page(4096, 'x');
  // Writes of 4096 bytes go on until one fails, then of 2048, and so on down to 1, which closes
  // the last gap.
  for (std::size_t chunk = page.size(); chunk > 0; chunk /= 2) {
    // Without the flush the stream could buffer the bytes and report success on a full disk.
    while (file.write(page.data(), static_cast<std::streamsize>(chunk)).flush()) {
    }
    // A failed stream refuses further writes until its error state is cleared.
    file.clear();
  }
}

}  // namespace lexibox::test_support
