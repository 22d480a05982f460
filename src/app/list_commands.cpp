// SPDX-License-Identifier: MIT
#include "app/list_commands.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "actions/list_file_lookup.h"
#include "console/exit_status.h"
#include "convert/cp437_glyphs.h"
#include "convert/imported_list.h"
#include "convert/list_builder.h"
#include "convert/list_text_writer.h"
#include "lists/file_byte_source.h"
#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_file_clash.h"
#include "lists/list_file_name.h"
#include "lists/list_writer.h"
#include "lists/save_target.h"
#include "lists/vocab_list.h"
#include "posix/retry.h"

namespace lexibox {
namespace {

// More than a list of the longest texts can take, however its characters
// are written: anything larger is no list, and is not read on.
constexpr std::size_t MAX_INPUT_BYTES = std::size_t{256} * 1024 * 1024;

std::ostream& failure(std::ostream& err) {
  return err << "lexibox: ";
}

ListContents readListFile(const std::string& fileName) {
  FileByteSource source(fileName);
  ListContents contents = readList(source, MAX_WORDS);
  source.close();
  return contents;
}

bool writeToStream(const std::string& text, std::ostream& out) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  return out.good();
}

// Writes `text` to the file `output` the one way files are written: the old
// contents stay whole until the new ones are complete. The reason when it
// cannot, or nothing.
std::optional<std::string> writeToFile(const std::string& text, const std::string& output,
                                       const std::string& listFile) {
  try {
    const SaveTarget target = SaveTarget::resolve(output);
    if (std::optional<std::string> refusal = listFileClash(target, output, listFile))
      return refusal;
    replaceFile(target, text, KeepPrevious::NO);
  } catch (const FileError& error) {
    return error.what();
  }
  return std::nullopt;
}

// The bytes of the import's input, a file or standard input, read piece by
// piece so that the text is never held whole. Throws FileError, with the
// reason, when the input cannot be read or is larger than any list's text.
class InputByteSource final : public ByteSource {
 public:
  explicit InputByteSource(const std::string& input) {
    if (input == STANDARD_STREAM) return;
    fd_ = retryOnInterrupt([&] { return ::open(input.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd_ < 0) throw FileError(std::strerror(errno));
    owned_ = true;
  }
  ~InputByteSource() override {
    if (owned_) ::close(fd_);
  }
  InputByteSource(const InputByteSource&) = delete;
  InputByteSource& operator=(const InputByteSource&) = delete;

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (used_ == MAX_INPUT_BYTES) {
      char probe = 0;
      if (readSome(&probe, 1) == 0) return 0;
      throw FileError("too large for a list");
    }
    const std::size_t got = readSome(buffer, std::min(capacity, MAX_INPUT_BYTES - used_));
    used_ += got;
    return got;
  }
  std::size_t sizeHint() const override { return 0; }

 private:
  std::size_t readSome(char* buffer, std::size_t capacity) const {
    while (true) {
      const ssize_t got = ::read(fd_, buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw FileError(std::strerror(errno));
    }
  }

  int fd_ = STDIN_FILENO;
  bool owned_ = false;
  std::size_t used_ = 0;
};

// A list named on the command line as the dialogues have it typed: code
// page 437 bytes, a suffix in any case the user wrote taken off. Nothing when
// the name is not UTF-8 or holds a character that code page 437 lacks.
std::optional<std::string> typedListName(std::string_view name) {
  return utf8AsCp437(withoutListSuffix(name));
}

// The file to export for the list `list`, found as Open finds it. A name
// that cannot have been typed may still name a file by its very bytes.
std::string listFileToExport(std::string_view list) {
  if (const std::optional<std::string> typed = typedListName(list)) {
    return listFileToOpen(*typed, userNameEncoding());
  }
  return listFileToOpen(withoutListSuffix(list), NameEncoding::BYTES);
}

// The list's name in code page 437, or nothing, with `error` set, when the
// program could not use it.
std::optional<std::string> listName(const std::string& name, std::string& error) {
  std::optional<std::string> bytes = typedListName(name);  // not const: returned by moving
  if (!bytes) {
    error = "holds a character that code page 437 lacks";
  } else if (bytes->empty()) {
    error = "is empty";
  } else if (bytes->find('/') != std::string::npos) {
    error = "holds a '/': lists are files of the current directory";
  } else if (bytes->size() > MAX_LIST_NAME_LENGTH) {
    error = "is longer than " + std::to_string(MAX_LIST_NAME_LENGTH) + " characters";
  } else {
    return bytes;
  }
  return std::nullopt;
}

// One list that an import saves: all of it, or with --split one part.
struct ListPart {
  std::string name;  // code page 437, without the suffix
  ListContents contents;
};

// The lists to save for `list`: itself under `name` when it fits one list,
// else parts of MAX_WORDS pairs named NAME1, NAME2, ..., their comments
// ending in the part's number, "Verbs (2/4)". Nothing, with `error` set, when
// a part's name or comment would be too long: then no part is saved at all.
std::vector<ListPart> listParts(const std::string& name, ListContents list, std::string& error) {
  const std::size_t pairs = list.pairs.size();
  const std::size_t perPart = static_cast<std::size_t>(MAX_WORDS);
  if (pairs <= perPart) return {ListPart{name, std::move(list)}};
  const std::size_t count = (pairs + perPart - 1) / perPart;
  const std::string last = name + std::to_string(count);
  if (last.size() > MAX_LIST_NAME_LENGTH) {
    error = "leaves no room for the part numbers of --split: " + last + " is longer than " +
            std::to_string(MAX_LIST_NAME_LENGTH) + " characters";
    return {};
  }
  const std::string suffix = "(" + std::to_string(count) + "/" + std::to_string(count) + ")";
  if (list.comment.size() + 1 + suffix.size() > MAX_TEXT_BYTES) {
    error = "cannot be split: the comment leaves no room for the part numbers";
    return {};
  }
  std::vector<ListPart> parts;
  for (std::size_t part = 1; part <= count; ++part) {
    ListContents contents;
    const std::string number = "(" + std::to_string(part) + "/" + std::to_string(count) + ")";
    contents.comment = list.comment.empty() ? number : list.comment + " " + number;
    const std::size_t first = (part - 1) * perPart;
    const std::size_t end = std::min(first + perPart, pairs);
    for (std::size_t i = first; i < end; ++i) contents.pairs.push_back(std::move(list.pairs[i]));
    parts.push_back({name + std::to_string(part), std::move(contents)});
  }
  return parts;
}

void reportDiagnostics(const ImportDiagnostics& diagnostics, const std::string& fileName,
                       std::ostream& err) {
  for (const std::string& line : diagnostics.messages()) err << line << '\n';
  const std::size_t count = diagnostics.errorCount();
  if (count == 0) return;
  if (const std::size_t more = count - diagnostics.shownErrors().size(); more > 0) {
    failure(err) << "and " << more << (more == 1 ? " more error\n" : " more errors\n");
  }
  failure(err) << fileName << " not written: " << count << (count == 1 ? " error\n" : " errors\n");
}
}  // namespace

int exportList(const std::string& list, const std::string& output, std::ostream& out,
               std::ostream& err) {
  const std::string fileName = listFileToExport(list);
  std::string text;
  try {
    text = listAsText(readListFile(fileName));
  } catch (const FileError& error) {
    failure(err) << fileName << ": " << error.what() << '\n';
    return FAILURE_STATUS;
  }
  if (output == STANDARD_STREAM) {
    if (writeToStream(text, out)) return SUCCESS_STATUS;
    failure(err) << output << ": cannot be written\n";
    return FAILURE_STATUS;
  }
  if (const std::optional<std::string> reason = writeToFile(text, output, fileName)) {
    failure(err) << output << ": " << *reason << '\n';
    return FAILURE_STATUS;
  }
  return SUCCESS_STATUS;
}

int importList(const std::string& input, const std::string& name, const ImportOptions& options,
               std::ostream& err) {
  std::string error;
  const std::optional<std::string> cp437Name = listName(name, error);
  if (!cp437Name) {
    failure(err) << "the list name '" << name << "' " << error << '\n';
    return FAILURE_STATUS;
  }
  const std::string fileName = newListFileName(*cp437Name, userNameEncoding());
  std::optional<ImportResult> read;
  try {
    InputByteSource bytes(input);
    read.emplace(buildList(bytes, input, options));
  } catch (const FileError& failed) {
    failure(err) << input << ": cannot be read: " << failed.what() << '\n';
    return FAILURE_STATUS;
  }
  ImportResult& result = *read;
  reportDiagnostics(result.diagnostics, fileName, err);
  if (!result.succeeded()) return FAILURE_STATUS;
  std::vector<ListPart> parts = listParts(*cp437Name, std::move(result.list), error);
  // The reading's working memory goes back to the system before the save
  // builds the file's bytes, so that the largest list peaks at its size twice
  // (glibc keeps freed pieces of its heap otherwise).
  ::malloc_trim(0);
  if (parts.empty()) {
    failure(err) << "the list name '" << name << "' " << error << '\n';
    return FAILURE_STATUS;
  }
  for (ListPart& part : parts) {
    const std::string partFile = newListFileName(part.name, userNameEncoding());
    try {
      saveList(partFile, *asVocabList(std::move(part.contents)));
    } catch (const FileError& failed) {
      failure(err) << partFile << ": " << failed.what() << '\n';
      return FAILURE_STATUS;
    }
  }
  return SUCCESS_STATUS;
}

}  // namespace lexibox
