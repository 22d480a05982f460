// SPDX-License-Identifier: MIT
#include "support/scratch_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace lexibox::test_support {

namespace fs = std::filesystem;

// Makes a directory with a unique name and, if asked, enters it; the destructor steps back out and
// removes the tree. The file helpers use no object state: a relative name resolves against the
// process's current directory, so it lands in the scratch directory only while an entered object
// lives.
ScratchDirectory::ScratchDirectory(Entered entered) {
  std::string pattern = (fs::temp_directory_path() / "lexibox-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so path_ is taken only afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (entered == Entered::Yes) {
    previous_ = fs::current_path().string();
    fs::current_path(path_);
  }
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Steps out first, so that the process is not left standing in a removed directory.
  if (!previous_.empty()) fs::current_path(previous_, ignored);
  // Tests may leave read-only directories behind; make them removable.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    // The iterator descends only when it advances, so a directory made readable here can still be
    // opened.
    if (entry.is_directory(ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

void ScratchDirectory::writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string ScratchDirectory::readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScratchDirectory::entries() {
  // The set supplies the order, as directory_iterator promises none.
  const std::set<std::string> names = entriesOf(".");
  return {names.begin(), names.end()};
}

std::set<std::string> entriesOf(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace lexibox::test_support
