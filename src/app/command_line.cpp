// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lexibox {
namespace {

constexpr std::string_view END_OF_OPTIONS = "--";

CommandLine usage(std::string error) {
  CommandLine line;
  line.kind = CommandKind::Usage;
  line.usageError = std::move(error);
  return line;
}

bool isOption(std::string_view word) {
  return word.size() > 1 && word[0] == '-';
}

// An option read, as the user wrote it ("--rev" for --reverse).
struct GivenOption {
  const OptionRow* row;
  std::string written;
};

// Reads the options of one place, the program before its command or a
// command after its name, from the words of the command line into `line`.
class OptionReader {
 public:
  OptionReader(CommandLine& line, std::span<const OptionRow> rows, std::string_view place,
               const std::vector<std::string>& words)
      : line_(line), rows_(rows), place_(place), words_(words) {}

  // Reads the option that words[index] begins, and its value; leaves
  // `index` at the last word it took. Returns what was wrong, or empty.
  std::string read(std::size_t& index) {
    return words_[index].starts_with("--") ? readLong(index) : readShort(index);
  }

  // Whether an option that decides alone (help, version) was read: `line`
  // is then what it asks for, and the rest is not read.
  bool ended() const { return ended_; }

  const std::vector<GivenOption>& given() const { return given_; }

 private:
  std::string readLong(std::size_t& index) {
    const std::string_view body = std::string_view(words_[index]).substr(2);
    const std::size_t equals = body.find('=');
    const std::string written = "--" + std::string(body.substr(0, equals));
    const std::vector<const OptionRow*> rows = longRows(body.substr(0, equals));
    if (rows.empty()) return unknown(written);
    if (rows.size() > 1) return ambiguous(written, rows);
    const OptionRow& row = *rows.front();
    if (row.value.empty()) {
      return equals == std::string_view::npos ? take(row, written, {})
                                              : "option '" + written + "' takes no value";
    }
    if (equals != std::string_view::npos) return take(row, written, body.substr(equals + 1));
    return takeNextWord(row, written, index);
  }

  std::string readShort(std::size_t& index) {
    const std::string_view letters = std::string_view(words_[index]).substr(1);
    for (std::size_t at = 0; at < letters.size(); ++at) {
      const std::string written{'-', letters[at]};
      const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const OptionRow& row) {
        return row.shortName == letters[at] && standsIn(row, place_);
      });
      if (found == rows_.end()) return unknown(written);
      if (!found->value.empty()) {
        const std::string_view joined = letters.substr(at + 1);
        return joined.empty() ? takeNextWord(*found, written, index)
                              : take(*found, written, joined);
      }
      std::string error = take(*found, written, {});
      if (!error.empty() || ended_) return error;
    }
    return {};
  }

  // The rows of this place that a long name given names: the one of that
  // full name, else every shown one it begins. A hidden row is matched only
  // in full, so that it never makes a shown one's short form ambiguous.
  std::vector<const OptionRow*> longRows(std::string_view name) const {
    std::vector<const OptionRow*> rows;
    if (name.empty()) return rows;
    for (const OptionRow& row : rows_) {
      if (!standsIn(row, place_)) continue;
      if (row.longName == name) return {&row};
      if (!row.help.empty() && row.longName.starts_with(name)) rows.push_back(&row);
    }
    return rows;
  }

  std::string takeNextWord(const OptionRow& row, const std::string& written, std::size_t& index) {
    if (index + 1 == words_.size()) {
      return "option '" + written + "' needs a value: " + std::string(row.value);
    }
    return take(row, written, words_[++index]);
  }

  std::string take(const OptionRow& row, const std::string& written, std::string_view value) {
    if (row.endsLine) {
      CommandLine ended;
      row.set(ended, value);
      line_ = std::move(ended);
      ended_ = true;
      return {};
    }
    given_.push_back({&row, written});
    const std::string refusal = row.set(line_, value);
    return refusal.empty() ? refusal : "option '" + written + "' " + refusal;
  }

  std::string unknown(const std::string& written) const {
    const bool ofCommand = place_ != ON_TERMINAL;
    return "unknown option '" + written + "'" + (ofCommand ? " for " + std::string(place_) : "");
  }

  static std::string ambiguous(const std::string& written,
                               const std::vector<const OptionRow*>& rows) {
    std::string error = "option '" + written + "' is ambiguous:";
    for (const OptionRow* row : rows) {
      error += (row == rows.front() ? " " : ", ") + longForm(*row);
    }
    return error;
  }

  CommandLine& line_;
  std::span<const OptionRow> rows_;
  std::string_view place_;
  const std::vector<std::string>& words_;
  std::vector<GivenOption> given_;
  bool ended_ = false;
};

// The option that decides alone that one of the words before "--" names in
// full, wherever it stands ("import in --help"): the first such row.
const OptionRow* decidingWord(const std::vector<std::string>& words,
                              std::span<const OptionRow> rows) {
  const auto end = std::find(words.begin(), words.end(), END_OF_OPTIONS);
  for (const OptionRow& row : rows) {
    if (!row.endsLine || !standsIn(row, EVERYWHERE)) continue;
    const bool named = std::any_of(words.begin(), end, [&](const std::string& word) {
      return word == longForm(row) || (row.shortName != 0 && word == shortForm(row));
    });
    if (named) return &row;
  }
  return nullptr;
}

// Reads the operands and the options of `place` from words[begin] on into
// `line`. Returns what was wrong, or empty.
std::string readOperands(CommandLine& line, std::string_view place,
                         const std::vector<std::string>& words, std::size_t begin,
                         const CommandTables& tables, bool optionsEnded = false) {
  OptionReader reader(line, tables.options, place, words);
  for (std::size_t index = begin; index < words.size(); ++index) {
    const std::string& word = words[index];
    if (!optionsEnded && word == END_OF_OPTIONS) {
      optionsEnded = true;
    } else if (optionsEnded || !isOption(word)) {
      line.operands.push_back(word);
    } else if (std::string error = reader.read(index); !error.empty()) {
      return error;
    } else if (reader.ended()) {
      return {};
    }
  }
  return {};
}

// Whether `count` operands are as many as `operands` take.
bool takesCount(std::span<const Operand> operands, std::size_t count) {
  return count >= requiredOperands(operands) && count <= operands.size();
}

// The operands and options after the command's name, at words[begin] on.
CommandLine parseCommand(CommandLine line, const CommandRow& command,
                         const std::vector<std::string>& words, std::size_t begin,
                         const CommandTables& tables) {
  const CommandKind before = line.kind;
  if (std::string error = readOperands(line, command.name, words, begin, tables); !error.empty()) {
    return usage(std::move(error));
  }
  if (line.kind != before) return line;
  if (!takesCount(command.operands, line.operands.size())) {
    return usage(std::string(command.name) + " takes " + operandsText(command));
  }
  line.kind = CommandKind::Command;
  line.command = &command;
  return line;
}

// The program's operands and the options among them, at words[begin] on,
// where words[begin] named no command; after "--" (`optionsEnded`) every
// word is an operand.
CommandLine parseProgramOperands(CommandLine line, const std::vector<std::string>& words,
                                 std::size_t begin, const CommandTables& tables,
                                 bool optionsEnded) {
  const std::string& first = words[begin];
  if (tables.programOperands.empty()) return usage("unknown command '" + first + "'");
  const CommandKind before = line.kind;
  if (std::string error = readOperands(line, ON_TERMINAL, words, begin, tables, optionsEnded);
      !error.empty()) {
    return usage(std::move(error));
  }
  if (line.kind != before) return line;
  if (!takesCount(tables.programOperands, line.operands.size())) {
    return usage("unknown command '" + first + "', or more operands than " +
                 operandsText(tables.programOperands));
  }
  return line;
}

}  // namespace

CommandTables programTables() {
  return {optionTable(), commandTable(), programOperands()};
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const CommandTables& tables) {
  if (const OptionRow* row = decidingWord(arguments, tables.options)) {
    CommandLine line;
    row->set(line, {});
    return line;
  }
  CommandLine line;
  OptionReader reader(line, tables.options, ON_TERMINAL, arguments);
  std::size_t index = 0;
  bool optionsEnded = false;
  for (; index < arguments.size() && isOption(arguments[index]); ++index) {
    if (arguments[index] == END_OF_OPTIONS) {
      ++index;
      optionsEnded = true;
      break;
    }
    if (std::string error = reader.read(index); !error.empty()) return usage(std::move(error));
    if (reader.ended()) return line;
  }
  if (index == arguments.size()) return line;
  const std::string& name = arguments[index];
  const auto command = std::find_if(tables.commands.begin(), tables.commands.end(),
                                    [&](const CommandRow& row) { return row.name == name; });
  if (command == tables.commands.end()) {
    return parseProgramOperands(std::move(line), arguments, index, tables, optionsEnded);
  }
  for (const GivenOption& option : reader.given()) {
    if (!standsIn(*option.row, command->name)) {
      return usage("option '" + option.written + "' does not apply to " + name);
    }
  }
  return parseCommand(std::move(line), *command, arguments, index + 1, tables);
}

}  // namespace lexibox
