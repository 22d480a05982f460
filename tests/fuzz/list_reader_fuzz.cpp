// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the list-file reader, whole and in small pieces, and
// checks what a successful read gives: the limits hold, no byte 0 got in, the
// comment agrees with the whole-list read, reads through a small buffer agree
// with reads through a large one, and a list that the writer can represent
// reads back unchanged. The same bytes then go through a real file to
// readListComment and loadList, which must agree with the buffer reads and
// leave the list untouched when they fail. A broken rule aborts, which
// libFuzzer reports as a crash with its input.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_reader.h"
#include "lists/list_writer.h"
#include "lists/vocab_list.h"
#include "support/parse_list.h"

namespace lexibox {
namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "list reader rule broken: %s\n", what);
  std::abort();
}

void checkText(const std::string& text) {
  if (text.size() > MAX_TEXT_BYTES) fail("text over the limit");
  if (text.find('\0') != std::string::npos) fail("byte 0 kept");
}

std::optional<std::string> commentOf(std::string_view bytes) {
  try {
    return parseListComment(bytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// The comment read through a buffer of `chunkBytes`, so that the line and its
// end straddle the pieces of the file.
std::optional<std::string> chunkedCommentOf(std::string_view bytes, std::size_t chunkBytes) {
  try {
    return parseListComment(bytes, chunkBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// The whole list read through a buffer of `chunkBytes`.
std::optional<ListContents> chunkedListOf(std::string_view bytes, std::size_t chunkBytes) {
  try {
    return parseList(bytes, MAX_WORDS, chunkBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

bool sameList(const std::optional<ListContents>& a, const std::optional<ListContents>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->comment == b->comment && a->pairs == b->pairs;
}

bool writable(const ListContents& contents) {
  if (contents.comment.find_first_of("\r\n") != std::string::npos) return false;
  for (const auto& [word, definition] : contents.pairs) {
    if (word.find('"') != std::string::npos || definition.find('"') != std::string::npos)
      return false;
  }
  return true;
}

void checkRoundTrip(const ListContents& contents) {
  VocabList list;
  list.comment = contents.comment;
  for (const auto& [word, definition] : contents.pairs) {
    ++list.wordCount;
    list.word(list.wordCount) = word;
    list.definition(list.wordCount) = definition;
  }
  const ListContents again = parseList(listFileBytes(list), MAX_WORDS);
  if (again.comment != contents.comment || again.pairs != contents.pairs)
    fail("round trip changed the list");
}

constexpr const char* FILE_NAME = "fuzz.vcb";

// readListComment and loadList on a file holding `bytes`.
void checkFileOperations(std::string_view bytes, const std::optional<std::string>& comment,
                         const std::optional<ListContents>& contents) {
  {
    std::ofstream out(FILE_NAME, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write the fuzz file");
  }
  // A file that fails to be read has no comment, as a buffer that fails.
  const std::optional<std::string> fileComment = [&]() -> std::optional<std::string> {
    try {
      return readListComment(FILE_NAME);
    } catch (const FileError&) {
      return std::nullopt;
    }
  }();
  if (fileComment != comment) fail("readListComment differs from the buffer read");

  VocabList list;
  list.comment = "before";
  list.wordCount = 1;
  list.words[1] = "w";
  list.definitions[1] = "d";
  try {
    loadList(FILE_NAME, list);
  } catch (const FileError&) {
    if (contents) fail("loadList failed where the buffer read did not");
    if (list.comment != "before" || list.wordCount != 1 || list.words[1] != "w" ||
        list.definitions[1] != "d") {
      fail("a failed load changed the list");
    }
    return;
  }
  if (!contents || list.comment != contents->comment ||
      list.wordCount != static_cast<int>(contents->pairs.size())) {
    fail("loadList differs from the buffer read");
  }
  int position = 0;
  for (const WordPair& pair : contents->pairs) {
    ++position;
    if (WordPair(list.word(position), list.definition(position)) != pair)
      fail("loadList pair differs");
  }
}

std::optional<ListContents> checkList(std::string_view bytes,
                                      const std::optional<std::string>& comment) {
  ListContents contents;
  try {
    contents = parseList(bytes, MAX_WORDS);
  } catch (const FileError&) {
    return std::nullopt;
  }
  if (!comment || *comment != contents.comment) fail("comment differs from the whole-list read");
  if (contents.pairs.empty() || contents.pairs.size() > static_cast<std::size_t>(MAX_WORDS)) {
    fail("pair count out of range");
  }
  checkText(contents.comment);
  for (const auto& [word, definition] : contents.pairs) {
    checkText(word);
    checkText(definition);
  }
  if (writable(contents)) checkRoundTrip(contents);
  return contents;
}

}  // namespace
}  // namespace lexibox

namespace lexibox {
namespace {

// Where the fuzz file lives; removed when the fuzzer exits.
std::string& fuzzDirectory() {
  static std::string path;
  return path;
}

void removeFuzzDirectory() {
  ::unlink(FILE_NAME);
  ::rmdir(fuzzDirectory().c_str());
}

}  // namespace
}  // namespace lexibox

// The fuzz file lives in a directory of its own, made the current one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace lexibox;
  char directory[] = "/tmp/lexibox-fuzz-XXXXXX";
  if (::mkdtemp(directory) == nullptr || ::chdir(directory) != 0)
    fail("no directory for the fuzz file");
  fuzzDirectory() = directory;
  std::atexit(removeFuzzDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexibox;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> comment = commentOf(bytes);
  if (comment) checkText(*comment);
  const std::size_t chunkBytes = size == 0 ? 1 : 1 + data[0] % 16;
  if (chunkedCommentOf(bytes, chunkBytes) != comment) fail("chunked comment read differs");
  const std::optional<ListContents> contents = checkList(bytes, comment);
  if (!sameList(chunkedListOf(bytes, chunkBytes), contents)) fail("chunked list read differs");
  checkFileOperations(bytes, comment, contents);
  return 0;
}
