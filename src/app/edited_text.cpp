// SPDX-License-Identifier: MIT
#include "app/edited_text.h"

#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "convert/cp437_glyphs.h"
#include "convert/list_text_reader.h"
#include "convert/list_text_writer.h"
#include "lists/vocab_list.h"

namespace lexibox {
namespace {

// The lines of `text`, without their line ends (LF, or CR LF).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// What a line of the original text stood for: a pair's number in the list,
// or nothing (a header, the comment line).
struct OriginalLines {
  std::map<std::string, std::deque<std::optional<std::size_t>>, std::less<>> standsFor;

  explicit OriginalLines(const ListContents& original) {
    const std::string text = listAsText(original);
    const std::vector<std::string_view> lines = linesOf(text);
    // Export's text is one line per pair after its headers and comment.
    const std::size_t firstPair = lines.size() - original.pairs.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::optional<std::size_t> pair;
      if (i >= firstPair) pair = i - firstPair;
      standsFor[std::string(lines[i])].push_back(pair);
    }
  }

  // Takes the line if it is one of the original's not taken yet.
  std::optional<std::optional<std::size_t>> take(std::string_view line) {
    const auto found = standsFor.find(line);
    if (found == standsFor.end() || found->second.empty()) return std::nullopt;
    const std::optional<std::size_t> pair = found->second.front();
    found->second.pop_front();
    return pair;
  }
};

bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// `cp437` for a message, as the text shows it.
std::string shown(std::string_view cp437) {
  std::string text;
  appendCp437AsUtf8(text, cp437);
  return text;
}

std::string pairShown(const WordPair& pair) {
  return shown(pair.first) + "\t" + shown(pair.second);
}

// A pair after the line read alone, so that an import of it never fails for
// want of one (a comment line, a pair left out); it is not one of the list's.
constexpr std::string_view PLACEHOLDER_PAIR = "-\t-\n";

// One changed line read alone as text from elsewhere, at its own line number.
ImportResult readChangedLine(std::string_view line, std::size_t number, std::string_view source) {
  ImportOptions options;
  options.separator = "\t";
  options.substitute = true;
  std::string placed = std::string(number - 1, '\n') + std::string(line) + "\n";
  placed += PLACEHOLDER_PAIR;
  ImportResult read = importListText(placed, source, options);
  if (!read.list.pairs.empty()) read.list.pairs.pop_back();
  return read;
}

class EditedReader {
 public:
  EditedReader(const ListContents& original, std::string_view source)
      : original_(original), lines_(original), source_(source) {
    edited_.list.comment = original.comment;
  }

  void read(std::string_view text) {
    const std::vector<std::string_view> lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) readLine(lines[i], i + 1);
    reportRemoved();
    if (edited_.list.pairs.size() > static_cast<std::size_t>(MAX_WORDS)) {
      edited_.errors.push_back(
          std::string(source_) + ": " + std::to_string(edited_.list.pairs.size()) +
          " pairs, more than a list holds (" + std::to_string(MAX_WORDS) + ")");
    } else if (edited_.list.pairs.empty()) {
      edited_.errors.push_back(std::string(source_) + ": no pair left; a list holds one at least");
    }
    edited_.changed =
        edited_.list.comment != original_.comment || edited_.list.pairs != original_.pairs;
    if (edited_.changed && edited_.changes.empty()) {
      edited_.changes.push_back(std::string(source_) + ": the pairs in another order");
    }
  }

  EditedList take() { return std::move(edited_); }

 private:
  void readLine(std::string_view line, std::size_t number) {
    if (const auto unchanged = lines_.take(line)) {
      if (*unchanged) {
        kept_.push_back(**unchanged);
        edited_.list.pairs.push_back(original_.pairs[**unchanged]);
      }
      return;
    }
    if (isBlank(line)) return;
    ImportResult read = readChangedLine(line, number, source_);
    const std::string at = std::string(source_) + ":" + std::to_string(number) + ": ";
    for (const std::string& error : read.diagnostics.shownErrors()) edited_.errors.push_back(error);
    for (const std::string& change : read.diagnostics.changes()) edited_.changes.push_back(change);
    if (!read.succeeded()) return;
    if (line.starts_with('#')) {
      edited_.list.comment = read.list.comment;
      edited_.changes.push_back(at + "the comment: " + shown(read.list.comment));
      return;
    }
    for (WordPair& pair : read.list.pairs) {
      edited_.changes.push_back(at + pairShown(pair));
      edited_.list.pairs.push_back(std::move(pair));
    }
  }

  void reportRemoved() {
    std::vector<bool> kept(original_.pairs.size(), false);
    for (const std::size_t pair : kept_) kept[pair] = true;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (!kept[i]) {
        edited_.changes.push_back(std::string(source_) +
                                  ": removed: " + pairShown(original_.pairs[i]));
      }
    }
  }

  const ListContents& original_;
  OriginalLines lines_;
  std::string_view source_;
  std::vector<std::size_t> kept_;
  EditedList edited_;
};

}  // namespace

EditedList readEditedText(const ListContents& original, std::string_view edited,
                          std::string_view source) {
  EditedReader reader(original, source);
  reader.read(edited);
  return reader.take();
}

}  // namespace lexibox
