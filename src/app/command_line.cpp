// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>

namespace lexibox {
namespace {

constexpr std::string_view END_OF_OPTIONS = "--";
constexpr std::string_view COMMENT_OPTION = "--comment";

constexpr std::string_view HELP_TEXT =
    "Usage: lexibox\n"
    "       lexibox export LIST [OUTPUT]\n"
    "       lexibox import [--tsv | --csv] [--substitute] [--comment TEXT]\n"
    "                      INPUT NAME\n"
    "       lexibox --help | --version\n"
    "\n"
    "Without arguments, lexibox runs the vocabulary trainer on the terminal.\n"
    "\n"
    "  export LIST [OUTPUT]  write the list file LIST (.vcb added when missing) as\n"
    "                        UTF-8 text: '# ' and the comment, then one line per\n"
    "                        pair, word TAB definition; OUTPUT - or absent:\n"
    "                        standard output\n"
    "  import INPUT NAME     read UTF-8 text (INPUT - : standard input), TAB- or\n"
    "                        comma-separated, and save it as the list file NAME.vcb\n"
    "    --tsv, --csv        read TAB- or comma-separated text, instead of telling\n"
    "                        them apart by the first pair line\n"
    "    --substitute        store what code page 437 lacks as the nearest it has\n"
    "                        (oe for \xC5\x93, A for \xC3\x80, ' for \xE2\x80\x9C), each one "
    "reported\n"
    "    --comment TEXT      the list's comment, when the input has none\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 failed (standard error says why), 2 wrong usage.\n";

bool isHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

CommandLine only(CommandKind kind) {
  CommandLine line;
  line.kind = kind;
  return line;
}

CommandLine usage(std::string error) {
  CommandLine line = only(CommandKind::Usage);
  line.usageError = std::move(error);
  return line;
}

// Takes one option of import; false when `argument` is none of them.
bool takeImportOption(ImportOptions& options, const std::vector<std::string>& arguments,
                      std::size_t& index, std::string& error) {
  const std::string& argument = arguments[index];
  if (argument == "--tsv" || argument == "--csv") {
    const TextFormat format = argument == "--tsv" ? TextFormat::Tab : TextFormat::Comma;
    if (options.format != TextFormat::Detect && options.format != format) {
      error = "--tsv and --csv exclude each other";
    }
    options.format = format;
  } else if (argument == "--substitute") {
    options.substitute = true;
  } else if (argument == COMMENT_OPTION) {
    if (index + 1 == arguments.size()) {
      error = "--comment needs a text";
    } else {
      options.comment = arguments[++index];
    }
  } else if (argument.starts_with(std::string(COMMENT_OPTION) + "=")) {
    options.comment = argument.substr(COMMENT_OPTION.size() + 1);
  } else {
    return false;
  }
  return true;
}

// The operands and options after "export" or "import".
CommandLine parseCommand(CommandKind kind, const std::vector<std::string>& arguments) {
  CommandLine line = only(kind);
  const std::string_view name = kind == CommandKind::Export ? "export" : "import";
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == END_OF_OPTIONS) {
      optionsEnded = true;
      continue;
    }
    const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!isOption) {
      line.operands.push_back(argument);
      continue;
    }
    std::string error;
    if (kind != CommandKind::Import || !takeImportOption(line.importOptions, arguments, i, error)) {
      return usage("unknown option '" + argument + "' for " + std::string(name));
    }
    if (!error.empty()) return usage(error);
  }
  if (kind == CommandKind::Export && (line.operands.empty() || line.operands.size() > 2)) {
    return usage("export takes a list and at most an output file");
  }
  if (kind == CommandKind::Import && line.operands.size() != 2) {
    return usage("import takes an input and a list name");
  }
  return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const auto optionsEnd = std::find(arguments.begin(), arguments.end(), END_OF_OPTIONS);
  if (std::any_of(arguments.begin(), optionsEnd, isHelp)) return only(CommandKind::Help);
  const std::string& first = arguments.front();
  if (first == "-V" || first == "--version") {
    if (arguments.size() > 1) return usage("--version takes no arguments");
    return only(CommandKind::Version);
  }
  if (first == "export") return parseCommand(CommandKind::Export, arguments);
  if (first == "import") return parseCommand(CommandKind::Import, arguments);
  if (first.starts_with('-')) return usage("unknown option '" + first + "'");
  return usage("unknown command '" + first + "'");
}

std::string_view helpText() {
  return HELP_TEXT;
}

}  // namespace lexibox
