// SPDX-License-Identifier: MIT
#include "app/list_commands.h"

#include <sys/stat.h>

#include <algorithm>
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

// The parts an import with --split saves, by the names the user wrote.
struct PartNames {
  std::string list;   // the list's name without its suffix, as written
  std::size_t count;  // how many parts
};

std::size_t partCount(const ImportResult& result) {
  return partsFor(std::max(result.overLimit.pairs, result.list.pairs.size()));
}

std::string partFileName(const PartNames& names, std::size_t part) {
  return names.list + std::to_string(part) + std::string(LIST_FILE_SUFFIX);
}

// "deck1.vcb and deck2.vcb" for two names, "deck1.vcb to deck10.vcb" for more.
std::string nameRange(const std::string& first, const std::string& last, std::size_t count) {
  return first + (count == 2 ? " and " : " to ") + last;
}

std::string partRange(const PartNames& names) {
  const std::size_t last = std::max<std::size_t>(names.count, 2);
  return nameRange(partFileName(names, 1), partFileName(names, last), last);
}

std::string overLimitMessage(const ImportResult& result, const PartNames& names) {
  return std::to_string(result.overLimit.pairs) + " pairs: a list holds at most " +
         std::to_string(MAX_WORDS) + "; add --split to save them as " +
         std::to_string(names.count) + " lists, " + partRange(names);
}

// What a failed import did not write: the list, or with --split each part
// that a list over the limit would have been saved as.
std::string unwrittenLists(const ImportOptions& options, const std::string& fileName,
                           const PartNames& names) {
  if (options.dryRun) return "nothing written (--dry-run)";
  if (options.split && names.count > 1) return "no part of " + partRange(names) + " written";
  return fileName + " not written";
}

// Parts of an earlier import past the new last one, which no save of this
// import replaces: said, and left in place, since they may be the learner's
// own lists now.
void reportEarlierParts(const std::string& cp437Name, const PartNames& names, std::size_t parts,
                        std::ostream& err) {
  std::vector<std::string> left;
  const std::size_t firstPast = parts > 1 ? parts + 1 : 1;
  for (std::size_t part = firstPast;; ++part) {
    const std::string file = listFileOf(cp437Name + std::to_string(part));
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) break;
    left.push_back(partFileName(names, part));
  }
  if (left.empty()) return;
  const std::string shown =
      left.size() == 1 ? left.front() : nameRange(left.front(), left.back(), left.size());
  failureLine(err) << shown << (left.size() == 1 ? ", a part" : ", parts")
                   << " of an earlier import, left in place\n";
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
               const std::string& directory, std::ostream& out, std::ostream& err) {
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
  const PartNames names{std::string(withoutListSuffix(name)), partCount(result)};
  if (result.overLimit.pairs > 0) {
    result.diagnostics.error({input, result.overLimit.firstLine, 0},
                             overLimitMessage(result, names));
  }
  reportImportDiagnostics(result.diagnostics, unwrittenLists(options, fileName, names), err);
  if (!result.succeeded()) return FAILURE_STATUS;
  const SplitPlan plan = planSplit(*cp437Name, result.list.comment, result.list.pairs.size());
  if (plan.parts.empty()) {
    failureLine(err) << "the list name '" << name << "' " << plan.refusal << "; no part of "
                     << partRange(names) << " was written\n";
    return FAILURE_STATUS;
  }
  const std::size_t pairs = result.list.pairs.size();
  if (options.dryRun) {
    for (const ListPart& part : plan.parts) {
      if (!writeToStream(partContents(part, result.list.pairs), out)) {
        failureLine(err) << STANDARD_STREAM << ": cannot be written\n";
        return FAILURE_STATUS;
      }
    }
    err << layoutSummary(input, result.layout, pairs, plan.parts.size()) << '\n';
    return SUCCESS_STATUS;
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
  if (result.layout.guessed()) {
    err << layoutSummary(input, result.layout, pairs, plan.parts.size()) << '\n';
  }
  if (options.split) reportEarlierParts(*cp437Name, names, plan.parts.size(), err);
  return SUCCESS_STATUS;
}

}  // namespace lexibox
