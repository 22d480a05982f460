// SPDX-License-Identifier: MIT
#include "app/list_commands.h"

#include <optional>
#include <utility>

#include "app/command_report.h"
#include "app/named_list.h"
#include "app/split_plan.h"
#include "console/exit_status.h"
#include "convert/imported_list.h"
#include "convert/list_builder.h"
#include "convert/list_text_writer.h"
#include "lists/byte_sink.h"
#include "lists/file_byte_source.h"
#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_file_clash.h"
#include "lists/list_file_lookup.h"
#include "lists/list_file_name.h"
#include "lists/list_writer.h"
#include "lists/save_target.h"
#include "lists/vocab_list.h"

namespace lexibox {
namespace {

// Standard output as a sink: the stream keeps its own buffer, and a failure
// shows in its state once everything is written.
class StreamSink final : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void write(std::string_view bytes) override {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::ostream& out_;
};

bool writeToStream(const ListContents& list, std::ostream& out) {
  StreamSink sink(out);
  writeListAsText(list, sink);
  out.flush();
  return out.good();
}

// Writes the text of `list` to `target`, the file `output`, the one way files
// are written, as it is made: the old contents stay whole until the new ones
// are complete. The reason when it cannot, or nothing.
std::optional<std::string> writeToFile(const ListContents& list, const SaveTarget& target,
                                       const std::string& output, const std::string& listFile) {
  try {
    if (std::optional<std::string> refusal = listFileClash(target, output, listFile))
      return refusal;
    replaceFile(
        target, [&list](ByteSink& sink) { writeListAsText(list, sink); }, KeepPrevious::NO);
  } catch (const FileError& error) {
    return error.what();
  }
  return std::nullopt;
}

FileByteSource importInput(const std::string& input) {
  if (input == STANDARD_STREAM) return FileByteSource::standardInput();
  return FileByteSource::textInput(input);
}

// The pairs of `part` out of `pairs`, moved, with the part's comment.
ListContents partContents(const ListPart& part, std::vector<WordPair>& pairs) {
  ListContents contents{part.comment, {}};
  for (std::size_t i = part.firstPair; i < part.endPair; ++i)
    contents.pairs.push_back(std::move(pairs[i]));
  return contents;
}

}  // namespace

ListContents readListContents(const std::string& fileName) {
  FileByteSource source(fileName);
  ListContents contents = readList(source, MAX_WORDS);
  source.close();
  return contents;
}

int exportList(const std::string& list, const std::string& output, const std::string& directory,
               std::ostream& out, std::ostream& err) {
  // OUTPUT is named from where the program started: its directory is held
  // before the directory of lists is entered.
  std::optional<SaveTarget> target;
  try {
    if (output != STANDARD_STREAM) target.emplace(SaveTarget::resolve(output));
  } catch (const FileError& error) {
    failureLine(err) << output << ": " << error.what() << '\n';
    return FAILURE_STATUS;
  }
  if (!enteredListDirectory(directory, err)) return FAILURE_STATUS;
  const std::string fileName = listFileNamed(list);
  ListContents contents;
  try {
    contents = readListContents(fileName);
  } catch (const FileError& error) {
    failureLine(err) << fileName << ": " << error.what() << '\n';
    return FAILURE_STATUS;
  }
  if (!target) {
    if (writeToStream(contents, out)) return SUCCESS_STATUS;
    failureLine(err) << output << ": cannot be written\n";
    return FAILURE_STATUS;
  }
  if (const std::optional<std::string> reason = writeToFile(contents, *target, output, fileName)) {
    failureLine(err) << output << ": " << *reason << '\n';
    return FAILURE_STATUS;
  }
  return SUCCESS_STATUS;
}

int importList(const std::string& input, const std::string& name, const ImportOptions& options,
               const std::string& directory, std::ostream& err) {
  std::string error;
  const std::optional<std::string> cp437Name = listNameToSave(name, error);
  if (!cp437Name) {
    failureLine(err) << "the list name '" << name << "' " << error << '\n';
    return FAILURE_STATUS;
  }
  // INPUT is named from where the program started: it is opened before the
  // directory of lists is entered.
  std::string fileName;
  std::optional<ImportResult> read;
  try {
    FileByteSource bytes = importInput(input);
    if (!enteredListDirectory(directory, err)) return FAILURE_STATUS;
    fileName = listFileOf(*cp437Name);
    read.emplace(buildList(bytes, input, options));
  } catch (const FileError& failed) {
    failureLine(err) << input << ": cannot be read: " << failed.what() << '\n';
    return FAILURE_STATUS;
  }
  ImportResult& result = *read;
  reportImportDiagnostics(result.diagnostics, fileName, err);
  if (!result.succeeded()) return FAILURE_STATUS;
  const SplitPlan plan = planSplit(*cp437Name, result.list.comment, result.list.pairs.size());
  if (plan.parts.empty()) {
    failureLine(err) << "the list name '" << name << "' " << plan.refusal << '\n';
    return FAILURE_STATUS;
  }
  // Each part is written as its pairs are encoded: the pairs read are the
  // only copy of the list in memory.
  for (const ListPart& part : plan.parts) {
    const std::string partFile = listFileOf(part.name);
    try {
      saveList(partFile, *asVocabList(partContents(part, result.list.pairs)));
    } catch (const FileError& failed) {
      failureLine(err) << partFile << ": " << failed.what() << '\n';
      return FAILURE_STATUS;
    }
  }
  return SUCCESS_STATUS;
}

}  // namespace lexibox
