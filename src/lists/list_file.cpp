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
  replaceFileContents(fileName, [&list](ByteSink& sink) { writeListFile(list, sink); });
}

std::string readListComment(const std::string& fileName) {
  return readFile(fileName, [](ByteSource& source) { return readComment(source); });
}

// A failed load leaves the list in memory as it was, and a list loaded over
// another must not hold both at once (two maximal lists are twice the
// memory). So the file is first read through by a check that keeps nothing;
// only once it holds a list are the texts it replaces given back, and the
// same descriptor is read again, its texts moving into place without a copy.
// Positions above the new list keep what they held. Should the second read
// fail all the same (the file was changed in place between the two), the
// texts it was to replace are gone: the list is then left empty.
void loadList(const std::string& fileName, VocabList& list) {
  checkFileName(fileName);
  FileByteSource source(fileName);
  const std::size_t pairs = checkList(source, MAX_WORDS);
  source.rewind();
  for (std::size_t i = 1; i <= pairs; ++i) {
    std::string().swap(list.words.at(i));
    std::string().swap(list.definitions.at(i));
  }
  ListContents contents;
  try {
    contents = readList(source, MAX_WORDS);
    source.close();
  } catch (const FileError&) {
    list.wordCount = 0;
    throw;
  }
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
