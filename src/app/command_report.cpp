// SPDX-License-Identifier: MIT
#include "app/command_report.h"

#include <cstddef>
#include <optional>
#include <string>

#include "convert/text_layout.h"
#include "lists/file_error.h"
#include "lists/save_target.h"

namespace lexibox {

// Turns the outcome of commands into text for the user: why a directory could not be entered, what
// an import found wrong and how it read its input. Lines about a failed command start with the
// prefix written here, and the caller adds the rest and the newline. Some functions write to the
// stream they are given, while others only return text and leave the writing to their caller.
std::ostream& failureLine(std::ostream& err) {
  return err << "lexibox: ";
}

std::optional<std::string> listDirectoryRefusal(const std::string& directory) {
  if (directory.empty()) return std::nullopt;
  try {
    enterDirectoryByLinkRule(directory);
  } catch (const FileError& failure) {
    // Only FileError becomes a reason; an exception of another type passes on to the caller.
    return "cannot enter '" + directory + "': " + failure.what();
  }
  return std::nullopt;
}

bool enteredListDirectory(const std::string& directory, std::ostream& err) {
  const std::optional<std::string> refusal = listDirectoryRefusal(directory);
  if (refusal) failureLine(err) << *refusal << '\n';
  return !refusal;
}

void reportImportDiagnostics(const ImportDiagnostics& diagnostics, std::string_view unwritten,
                             std::ostream& err) {
  for (const std::string& line : diagnostics.messages()) err << line << '\n';
  const std::size_t count = diagnostics.errorCount();
  // An import with messages but no errors ends here, so nothing is reported as unwritten.
  if (count == 0) return;
  // The subtraction is unsigned, so it relies on the shown errors never outnumbering the counted
  // ones: 25 counted and 20 shown leave 5.
  if (const std::size_t more = count - diagnostics.shownErrors().size(); more > 0)
    failureLine(err) << "and " << counted(more, "more error") << '\n';
  failureLine(err) << unwritten << ": " << counted(count, "error") << '\n';
}

std::string layoutSummary(std::string_view source, const ImportLayout& layout, std::size_t pairs,
                          std::size_t parts) {
  std::string line(source);
  line += ": " + shownSeparator(layout.separator) + " between fields";
  if (layout.headerRowSkipped) line += ", first row skipped as a header";
  if (layout.html) line += ", fields read as HTML";
  line += "; " + counted(pairs, "pair");
  if (parts > 1) line += " in " + std::to_string(parts) + " lists";
  return line;
}

}  // namespace lexibox
