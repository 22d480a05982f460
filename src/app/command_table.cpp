// SPDX-License-Identifier: MIT
#include "app/command_table.h"

#include <array>
#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <istream>

#include "app/command_line.h"
#include "app/edit_command.h"
#include "app/list_commands.h"

namespace lexibox {
namespace {

// A list to load at start, found as Open finds the name typed.
constexpr std::array PROGRAM_OPERANDS{
    Operand{.name = "LIST", .optional = true, .offer = Offer::Lists},
};

// The optional operand stands last because operands are matched by position: a single one is taken
// as LIST.
constexpr std::array EXPORT_OPERANDS{
    Operand{.name = "LIST", .offer = Offer::Lists},
    Operand{.name = "OUTPUT", .optional = true, .offer = Offer::Outputs},
};

// Both are required, so the parse accepts exactly two operands and the runner may index both
// without a check.
constexpr std::array IMPORT_OPERANDS{
    Operand{.name = "INPUT", .offer = Offer::Files},
    Operand{.name = "NAME", .offer = Offer::Lists},
};

constexpr std::array EDIT_OPERANDS{
    Operand{.name = "LIST", .offer = Offer::Lists},
};

// The commands in the order --help lists them; each runs a function of its
// own unit with the operands the parse has counted.
constexpr std::array COMMANDS{
    CommandRow{.name = "export",
               .operands = EXPORT_OPERANDS,
               .summary =
                   "write the list file LIST as UTF-8 text: headers that flashcard programs "
                   "read, '# ' and the comment, then one line per pair, word TAB definition; "
                   "OUTPUT - or absent: standard output",
               .run =
                   [](const CommandLine& line, std::ostream& out, std::ostream& err) {
                     // The parse lets one or two operands through, so operands[1] may be read only
                     // when there are two; "export deck" passes STANDARD_STREAM instead.
                     const bool toFile = line.operands.size() > 1;
                     return exportList(line.operands[0],
                                       toFile ? line.operands[1] : std::string(STANDARD_STREAM),
                                       line.settings.directory, out, err);
                   }},
    CommandRow{
        .name = "import",
        .operands = IMPORT_OPERANDS,
        .summary = "read text (INPUT - : standard input) and save it as the list file NAME.vcb",
        .run =
            [](const CommandLine& line, std::ostream& out, std::ostream& err) {
              return importList(line.operands[0], line.operands[1], line.importOptions,
                                line.settings.directory, out, err);
            }},
    CommandRow{.name = "edit",
               .operands = EDIT_OPERANDS,
               .summary =
                   "edit the list LIST (a new one if there is none) as export's text in VISUAL "
                   "or EDITOR, then see what changed and save it, or edit again",
               .run =
                   [](const CommandLine& line, std::ostream& out, std::ostream& err) {
                     // This buffer reads through C's stdin and keeps no read-ahead of its own, so
                     // input not yet consumed stays there for other readers of stdin. It is
                     // declared before the stream that points to it, and so outlives it.
                     __gnu_cxx::stdio_sync_filebuf<char> inBuffer{stdin};
                     std::istream in{&inBuffer};
                     return editList(line.operands[0], line.settings.directory, in, out, err);
                   }},
};

}  // namespace

// The span views a constant array that lives as long as the program, which lets a parsed
// CommandLine keep a plain pointer to its row.
std::span<const CommandRow> commandTable() {
  return COMMANDS;
}

// Because this span is not empty, the parser takes a first word that names no command as a list to
// load; with an empty one it would report an unknown command.
std::span<const Operand> programOperands() {
  return PROGRAM_OPERANDS;
}

std::string operandsText(std::span<const Operand> operands) {
  std::string text;
  for (const Operand& operand : operands) {
    // The space goes in before each operand except the first, so no operands give an empty text
    // and there is no trailing space.
    if (!text.empty()) text += ' ';
    text += operand.optional ? "[" + std::string(operand.name) + "]" : std::string(operand.name);
  }
  return text;
}

std::string operandsText(const CommandRow& command) {
  return operandsText(command.operands);
}

// Gives the lower bound of the parser's count check, with the span's size as the upper one: 1 to 2
// for export, exactly 2 for import, 0 to 1 for the program itself. It ignores positions, so a
// table with an optional operand before a required one would pass the check yet fill the wrong
// operand.
std::size_t requiredOperands(std::span<const Operand> operands) {
  std::size_t required = 0;
  for (const Operand& operand : operands) required += operand.optional ? 0 : 1;
  return required;
}

std::size_t requiredOperands(const CommandRow& command) {
  return requiredOperands(command.operands);
}

}  // namespace lexibox
