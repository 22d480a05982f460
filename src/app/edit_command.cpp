// SPDX-License-Identifier: MIT
#include "app/edit_command.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "app/command_report.h"
#include "app/edited_text.h"
#include "app/external_editor.h"
#include "app/list_commands.h"
#include "app/named_list.h"
#include "app/private_text_file.h"
#include "console/exit_status.h"
#include "convert/imported_list.h"
#include "convert/list_text_writer.h"
#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/list_file_lookup.h"
#include "lists/list_file_name.h"
#include "text/ascii_case.h"

namespace lexibox {
namespace {

bool exists(const std::string& name) {
  struct stat status {};
  return ::lstat(name.c_str(), &status) == 0;
}

// The editors to try: the learner's, else the fallbacks.
std::vector<std::vector<std::string>> editorsToTry() {
  std::vector<std::string> chosen = chosenEditor(std::getenv("VISUAL"), std::getenv("EDITOR"));
  if (chosen.empty()) return fallbackEditors();
  return {std::move(chosen)};
}

// Asks `prompt` until the answer begins with one of `letters` (in either
// case); that letter in lower case, or 0 when the input ends or a signal
// came to end the program.
char ask(std::istream& in, std::ostream& out, std::string_view prompt, std::string_view letters) {
  for (;;) {
    if (EndingSignalsCaught::caught() != 0) return 0;
    out << prompt << std::flush;
    std::string answer;
    if (!std::getline(in, answer)) {
      out << '\n';
      return 0;
    }
    if (answer.empty()) continue;
    const std::string lower = lowered(answer.substr(0, 1));
    if (letters.find(lower.front()) != std::string_view::npos) return lower.front();
  }
}

// Why the editor's run saves nothing, or nothing when it ended well.
std::optional<std::string> editorFailure(const EditorEnd& end) {
  if (!end.started) return "no editor could be run (set VISUAL or EDITOR)";
  if (!end.exited) return "the editor was ended by signal " + std::to_string(end.signal);
  if (end.status != 0) return "the editor ended with status " + std::to_string(end.status);
  return std::nullopt;
}

// The edits of the list held in `file` until it is saved or given up.
class EditSession {
 public:
  EditSession(const std::string& fileName, const ListContents& original, std::istream& in,
              std::ostream& out, std::ostream& err)
      : fileName_(fileName),
        textName_(std::string(withoutListSuffix(fileName)) + ".txt"),
        original_(original),
        in_(in),
        out_(out),
        err_(err) {}

  int run() {
    PrivateTextFile text(textName_, listAsText(original_));
    const std::vector<std::vector<std::string>> editors = editorsToTry();
    for (;;) {
      out_.flush();
      err_.flush();
      const EditorEnd end = runEditor(editors, text.path());
      if (EndingSignalsCaught::caught() != 0) return FAILURE_STATUS;
      if (const std::optional<std::string> failure = editorFailure(end)) {
        failureLine(err_) << *failure << ": " << fileName_ << " left as it was\n";
        return FAILURE_STATUS;
      }
      EditedList edited = readEditedText(original_, text.read(), textName_);
      const std::optional<int> done =
          edited.errors.empty() ? offerToSave(edited) : offerToMend(edited);
      if (done) return *done;
    }
  }

 private:
  // The errors, and edit again or abandon: nothing when edited again.
  std::optional<int> offerToMend(const EditedList& edited) {
    for (const std::string& error : edited.errors) err_ << error << '\n';
    if (ask(in_, out_, "(E)dit again or (A)bandon? ", "ea") == 'e') return std::nullopt;
    out_ << fileName_ << ": nothing saved\n";
    return FAILURE_STATUS;
  }

  // The changes, and save or edit again: nothing when edited again.
  std::optional<int> offerToSave(EditedList& edited) {
    if (!edited.changed) {
      out_ << fileName_ << ": no change, nothing saved\n";
      return SUCCESS_STATUS;
    }
    for (const std::string& change : edited.changes) out_ << change << '\n';
    const char choice = ask(in_, out_, "(S)ave or (E)dit again? ", "se");
    if (choice == 'e') return std::nullopt;
    if (choice != 's') {
      out_ << fileName_ << ": nothing saved\n";
      return FAILURE_STATUS;
    }
    try {
      saveList(fileName_, *asVocabList(std::move(edited.list)));
    } catch (const FileError& failed) {
      failureLine(err_) << fileName_ << ": " << failed.what() << '\n';
      return FAILURE_STATUS;
    }
    out_ << fileName_ << ": saved\n";
    return SUCCESS_STATUS;
  }

  const std::string& fileName_;
  std::string textName_;
  const ListContents& original_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
};

int editInDirectory(const std::string& typed, std::istream& in, std::ostream& out,
                    std::ostream& err) {
  const std::string fileName = listFileOf(typed);
  ListContents original;
  if (exists(fileName)) {
    try {
      original = readListContents(fileName);
    } catch (const FileError& failed) {
      failureLine(err) << fileName << ": " << failed.what() << '\n';
      return FAILURE_STATUS;
    }
  } else {
    out << fileName << ": a new list\n";
  }
  try {
    return EditSession(fileName, original, in, out, err).run();
  } catch (const FileError& failed) {
    failureLine(err) << failed.what() << ": " << fileName << " left as it was\n";
    return FAILURE_STATUS;
  }
}

}  // namespace

int editList(const std::string& name, const std::string& directory, std::istream& in,
             std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<std::string> typed = listNameToSave(name, error);
  if (!typed) {
    failureLine(err) << "the list name '" << name << "' " << error << '\n';
    return FAILURE_STATUS;
  }
  // Declared first, so that it is the last to go: the private file is
  // removed before a signal caught meanwhile ends the program.
  EndingSignalsCaught signals;
  int status = FAILURE_STATUS;
  if (enteredListDirectory(directory, err)) status = editInDirectory(*typed, in, out, err);
  out.flush();
  err.flush();
  signals.endByCaughtSignal();
  return status;
}

}  // namespace lexibox
