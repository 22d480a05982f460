// SPDX-License-Identifier: MIT
#include "app/help_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace lexibox {
namespace {

// Where the help of each entry starts, and the widest line: one that fills
// all 80 columns would leave some terminals' cursor past their edge.
constexpr std::size_t TEXT_COLUMN = 24;
constexpr std::size_t LINE_WIDTH = 79;

constexpr std::string_view ABOUT =
    "Without a command, lexibox runs the vocabulary trainer on the terminal, with\n"
    "the list LIST loaded when it is given (LIST.vcb for a list named as a command).\n";
constexpr std::string_view STATUSES =
    "Exit status: 0 done, 1 failed (standard error says why), 2 wrong usage.\n";

// Columns of UTF-8 text: every byte but a continuation byte starts one.
std::size_t columnsOf(std::string_view text) {
  // Counts code points, not bytes: "é" is two bytes and one column. A wide or combining character
  // also counts as one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Appends `label` indented by `indent` and `text` wrapped from TEXT_COLUMN,
// on the label's line while the label leaves room for it.
void appendEntry(std::string& out, std::size_t indent, const std::string& label,
                 std::string_view text) {
  std::string line = std::string(indent, ' ') + label;
  // Two blanks at least part the label from its text: a label that ends by column 22, indent
  // included, shares the line, and one of 23 columns gets a line to itself.
  if (columnsOf(line) + 2 > TEXT_COLUMN) {
    out += line + '\n';
    line.clear();
  }
  // The line is at most 22 columns here, or empty, so the subtraction cannot wrap around.
  line += std::string(TEXT_COLUMN - columnsOf(line), ' ');
  // Tells whether a word of the text is on the line yet; `line` itself is never empty here, since
  // it holds the label or the padding.
  bool lineEmpty = true;
  while (!text.empty()) {
    const std::string_view word = text.substr(0, text.find(' '));
    // The blank after the word goes too. The last word has none, and removing more than is left
    // would be undefined, hence the min.
    text.remove_prefix(std::min(text.size(), word.size() + 1));
    // Blanks in a row give empty words; skipping them leaves one blank between words.
    if (word.empty()) continue;
    // With 70 columns filled, a word of 8 still fits (70 + 1 + 8 = 79) and one of 9 wraps. The
    // first word of a line is placed without this test, so a word wider than the 55 columns of
    // text runs past the width rather than looping or being cut.
    if (!lineEmpty && columnsOf(line) + 1 + columnsOf(word) > LINE_WIDTH) {
      out += line + '\n';
      line = std::string(TEXT_COLUMN, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) line += ' ';
    line += word;
    lineEmpty = false;
  }
  out += line + '\n';
}

// An empty help text is what hides an option, from the help, the usage forms, the hint and the
// completion's listing alike.
bool isShown(const OptionRow& row) {
  return !row.help.empty();
}

bool namesPlace(const OptionRow& row, std::string_view place) {
  const std::vector<std::string_view> places = placesOf(row);
  return std::find(places.begin(), places.end(), place) != places.end();
}

// The place under which help lists a row: the program's, else that of the
// rows that stand everywhere, else the first command it names.
std::string_view groupOf(const OptionRow& row) {
  // The order of these tests gives each row a single group, so an option that names two commands
  // is described under the first alone.
  if (namesPlace(row, ON_TERMINAL)) return ON_TERMINAL;
  if (namesPlace(row, EVERYWHERE)) return EVERYWHERE;
  const std::vector<std::string_view> places = placesOf(row);
  return places.empty() ? std::string_view() : places.front();
}

// The pointers lead into `tables.options`, whose order they keep, and are good only as long as
// those rows are.
std::vector<const OptionRow*> groupRows(const CommandTables& tables, std::string_view group) {
  std::vector<const OptionRow*> rows;
  for (const OptionRow& row : tables.options) {
    if (isShown(row) && groupOf(row) == group) rows.push_back(&row);
  }
  return rows;
}

// Brings its own leading blank, so callers can append it to a name without asking whether there is
// a value.
std::string valueText(const OptionRow& row) {
  return row.value.empty() ? std::string() : " " + std::string(row.value);
}

void appendGroup(std::string& out, const CommandTables& tables, std::string_view group,
                 std::size_t indent) {
  const std::vector<const OptionRow*> rows = groupRows(tables, group);
  const bool anyShort =
      std::any_of(rows.begin(), rows.end(), [](const OptionRow* row) { return row->shortName; });
  for (const OptionRow* row : rows) {
    // When some row of the group has a short name, four blanks stand in for it and its ", " on the
    // rows without one, which keeps the long names in line. A group with no short names is not
    // indented.
    const std::string names = row->shortName != 0 ? shortForm(*row) + ", " + longForm(*row)
                              : anyShort          ? "    " + longForm(*row)
                                                  : longForm(*row);
    appendEntry(out, indent, names + valueText(*row), row->help);
  }
}

// Asks for the places a row names, not for groupOf: a command whose only option is described under
// another command still shows [OPTION]. Options that stand everywhere do not count.
bool hasOwnOptions(const CommandTables& tables, const CommandRow& command) {
  return std::any_of(tables.options.begin(), tables.options.end(), [&](const OptionRow& row) {
    return isShown(row) && namesPlace(row, command.name);
  });
}

std::string usageForms(const CommandTables& tables) {
  std::string out = "Usage: lexibox";
  for (const OptionRow* row : groupRows(tables, ON_TERMINAL)) {
    out += " [" + (row->shortName != 0 ? shortForm(*row) : longForm(*row)) + valueText(*row) + "]";
  }
  if (!tables.programOperands.empty()) out += " " + operandsText(tables.programOperands);
  out += '\n';
  for (const CommandRow& command : tables.commands) {
    out += "       lexibox " + std::string(command.name);
    if (hasOwnOptions(tables, command)) out += " [OPTION]...";
    if (!command.operands.empty()) out += " " + operandsText(command);
    out += '\n';
  }
  // The options that end the command line share one usage form, their long names joined by " | ".
  std::string deciding;
  for (const OptionRow& row : tables.options) {
    if (!row.endsLine || !isShown(row)) continue;
    deciding += (deciding.empty() ? "" : " | ") + longForm(row);
  }
  if (!deciding.empty()) out += "       lexibox " + deciding + '\n';
  return out;
}

std::string_view offerName(Offer offer) {
  switch (offer) {
    case Offer::Nothing:
      return "nothing";
    case Offer::Words:
      return "words";
    case Offer::Directories:
      return "directories";
    case Offer::Files:
      return "files";
    case Offer::Lists:
      return "lists";
    case Offer::Outputs:
      return "outputs";
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, so
  // compilers can warn when a new enumerator is not handled.
  return "nothing";
}

std::string listingLine(std::string_view place, const std::string& name, const OptionRow& row) {
  std::string line = "option " + std::string(place) + " " + name + " ";
  // An option without a value gives "-" and no choices; one that takes words and has the choices a
  // and b ends in "words a b".
  line += row.value.empty() ? "-" : offerName(row.offer);
  if (!row.value.empty() && row.choices != nullptr) {
    for (const std::string_view choice : row.choices()) line += " " + std::string(choice);
  }
  return line + '\n';
}

}  // namespace

std::string helpText(const CommandTables& tables, std::string_view bugUrl) {
  std::string out = usageForms(tables) + "\n" + std::string(ABOUT) + "\n";
  appendGroup(out, tables, ON_TERMINAL, 2);
  // Each command is followed by its own options, indented two columns deeper; those that stand
  // everywhere come after the last command.
  for (const CommandRow& command : tables.commands) {
    const std::string operands = command.operands.empty() ? "" : " " + operandsText(command);
    appendEntry(out, 2, std::string(command.name) + operands, command.summary);
    appendGroup(out, tables, command.name, 4);
  }
  appendGroup(out, tables, EVERYWHERE, 2);
  out += "\n" + std::string(STATUSES);
  if (!bugUrl.empty()) out += "Report bugs at " + std::string(bugUrl) + "\n";
  return out;
}

std::string usageHint(const CommandTables& tables) {
  for (const OptionRow& row : tables.options) {
    if (!row.endsLine || !isShown(row)) continue;
    // The row is tried on a fresh command line to see whether it asks for help, so the hint
    // follows the table and needs no option name of its own. A line shared between rows would
    // carry over what an earlier one set.
    CommandLine asked;
    row.set(asked, {});
    if (asked.kind == CommandKind::Help) {
      return "Try 'lexibox " + longForm(row) + "' for more information.";
    }
  }
  return {};
}

std::string optionListing(const CommandTables& tables) {
  std::vector<std::string_view> places{ON_TERMINAL};
  for (const CommandRow& command : tables.commands) places.push_back(command.name);
  std::string out;
  for (const std::string_view place : places) {
    for (const OptionRow& row : tables.options) {
      // Unlike the help, which describes a row once, the listing repeats it for each place it
      // stands in, because the completion looks options up by place.
      if (!isShown(row) || !standsIn(row, place)) continue;
      if (row.shortName != 0) out += listingLine(place, shortForm(row), row);
      out += listingLine(place, longForm(row), row);
    }
  }
  // The program's operands get a line only when there are some, whereas a command below gets its
  // line even without operands, since that line also makes its name known.
  if (!tables.programOperands.empty()) {
    out += "operands " + std::string(ON_TERMINAL);
    for (const Operand& operand : tables.programOperands)
      out += " " + std::string(offerName(operand.offer));
    out += '\n';
  }
  for (const CommandRow& command : tables.commands) {
    out += "command " + std::string(command.name);
    for (const Operand& operand : command.operands)
      out += " " + std::string(offerName(operand.offer));
    out += '\n';
  }
  return out;
}

}  // namespace lexibox
