// SPDX-License-Identifier: MIT
#include "lists/list_file.h"

#include <utility>

#include "lists/file_byte_source.h"
#include "lists/file_error.h"
#include "lists/list_reader.h"
#include "lists/list_writer.h"

namespace lexibox {
namespace {

// List files live in the current directory: a name that would reach into
// another directory, or that the system cannot pass on, is refused before
// anything is opened.
void checkFileName(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos || fileName.find('\0') != std::string::npos) {
    throw FileError("not a file name of the current directory");
  }
}

// Runs `read` on the opened file and closes it. When `read` fails, the
// source's destructor closes the file as the failure leaves this function,
// before any caller handles it, and reports nothing of its own: the read's
// failure is the one raised.
template <typename Read>
auto readFile(const std::string& fileName, Read read) {
  checkFileName(fileName);
  FileByteSource source(fileName);
  auto result = read(source);
  source.close();
  return result;
}

}  // namespace

void saveList(const std::string& fileName, const VocabList& list) {
  checkFileName(fileName);
  replaceFileContents(fileName, listFileBytes(list));
}

std::string readListComment(const std::string& fileName) {
  return readFile(fileName, [](ByteSource& source) { return readComment(source); });
}

// The file is read into a list of its own, so that a failure leaves the list
// in memory as it was; its texts then move into place without a copy.
void loadList(const std::string& fileName, VocabList& list) {
  ListContents contents =
      readFile(fileName, [](ByteSource& source) { return readList(source, MAX_WORDS); });
  list.comment = std::move(contents.comment);
  int position = 0;
  for (auto& [word, definition] : contents.pairs) {
    ++position;
    list.word(position) = std::move(word);
    list.definition(position) = std::move(definition);
  }
  list.wordCount = position;
}

}  // namespace lexibox
