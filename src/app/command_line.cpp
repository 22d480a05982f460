// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>

namespace lexibox {
namespace {

constexpr std::string_view END_OF_OPTIONS = "--";
constexpr std::string_view COMMENT_OPTION = "--comment";

constexpr std::string_view HELP_TEXT =
    "Usage: lexibox [-q] [-r] [-C DIR]\n"
    "       lexibox export LIST [OUTPUT]\n"
    "       lexibox import [OPTION]... INPUT NAME\n"
    "       lexibox --help | --version\n"
    "\n"
    "Without a command, lexibox runs the vocabulary trainer on the terminal.\n"
    "\n"
    "  -q, --quiet           no key clicks and no tones (the terminal's bell stays)\n"
    "  -r, --reverse         the quiz shows each word and asks its definition\n"
    "  -C, --directory DIR   list, open and save the lists in DIR\n"
    "  export LIST [OUTPUT]  write the list file LIST as UTF-8 text: headers that\n"
    "                        flashcard programs read, '# ' and the comment, then\n"
    "                        one line per pair, word TAB definition; OUTPUT - or\n"
    "                        absent: standard output\n"
    "  import INPUT NAME     read text (INPUT - : standard input) and save it as\n"
    "                        the list file NAME.vcb\n"
    "    --encoding NAME     the text's encoding, any iconv knows (windows-1252,\n"
    "                        latin1, ...); default UTF-8, or UTF-16/32 by its mark\n"
    "    --separator SEP     one character, or tab, comma, semicolon, pipe, colon,\n"
    "                        space; default: a #separator: header, or the first\n"
    "                        lines tell (--tsv, --csv: tab, comma)\n"
    "    --columns W,D       the word's and the definition's columns (default 1,2)\n"
    "    --header            the first row names the columns: skip it\n"
    "    --html              the fields are HTML (as #html:true says): the text it\n"
    "                        shows, tags dropped, entities decoded\n"
    "    --glyphs            the text is an export of lexibox (one written before\n"
    "                        its #lexibox:glyphs header): every symbol is its byte\n"
    "    --substitute        store what code page 437 lacks as the nearest it has\n"
    "                        (oe for \xC5\x93, A for \xC3\x80, ' for \xE2\x80\x9C) and drop "
    "accents\n"
    "                        and emoji it cannot keep, each one reported\n"
    "    --split             more than 500 pairs: save NAME1.vcb, NAME2.vcb, ...\n"
    "    --comment TEXT      the list's comment, when the input has none\n"
    "  -h, --help            show this help and exit (the rest is not read)\n"
    "  -V, --version         show the version and exit (the rest is not read)\n"
    "\n"
    "Exit status: 0 done, 1 failed (standard error says why), 2 wrong usage.\n";

bool isHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

bool isVersion(std::string_view argument) {
  return argument == "-V" || argument == "--version";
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
  if (argument == "--tsv" || argument == "--csv" || argument == "--separator") {
    std::optional<std::string> separator = argument == "--tsv"   ? std::optional<std::string>("\t")
                                           : argument == "--csv" ? std::optional<std::string>(",")
                                                                 : std::nullopt;
    if (argument == "--separator") {
      if (index + 1 == arguments.size()) {
        error = "--separator needs a character or its name";
        return true;
      }
      separator = separatorNamed(arguments[++index]);
      if (!separator) {
        error = "--separator takes one character, or tab, comma, semicolon, pipe, colon or space";
        return true;
      }
    }
    if (options.separator && options.separator != separator) {
      error = "--tsv, --csv and --separator name one separator";
    }
    options.separator = separator;
  } else if (argument == "--columns") {
    const auto columns =
        index + 1 < arguments.size() ? pairColumnsNamed(arguments[++index]) : std::nullopt;
    if (!columns) {
      error =
          "--columns takes two different columns from 1, the word's and the definition's: "
          "--columns 1,2";
    }
    options.columns = columns;
  } else if (argument == "--header") {
    options.header = true;
  } else if (argument == "--split") {
    options.split = true;
  } else if (argument == "--html") {
    options.html = true;
  } else if (argument == "--substitute") {
    options.substitute = true;
  } else if (argument == "--glyphs") {
    options.glyphs = true;
  } else if (argument == "--encoding") {
    if (index + 1 == arguments.size()) {
      error = "--encoding needs the name of an encoding";
    } else {
      options.encoding = arguments[++index];
    }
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

// The options that may come before a command, read by getopt_long under the
// usual rules: "--" ends them, "--directory=DIR" and "-CDIR" work, "-qC DIR"
// bundles, a long name may be cut short while it stays unambiguous. The
// leading "+" stops at the first operand, so a command's own options are
// left to it. The short options are a C string: getopt_long reads them up to
// their terminating zero.
constexpr char PROGRAM_SHORT_OPTIONS[] = "+:hVqrC:";
constexpr auto PROGRAM_OPTIONS = std::to_array<option>({
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"quiet", no_argument, nullptr, 'q'},
    {"reverse", no_argument, nullptr, 'r'},
    {"directory", required_argument, nullptr, 'C'},
    {nullptr, 0, nullptr, 0},
});

// The name of the option getopt_long just refused: getopt_long gives a short
// option's letter in optopt, a long option only in the word it has passed.
std::string refusedOption(char* const* words, bool missingArgument) {
  const std::string_view passed = optind > 0 ? words[optind - 1] : "";
  const bool longOption = passed.starts_with("--") && (missingArgument || optopt == 0);
  if (longOption) return std::string(passed.substr(0, passed.find('=')));
  return std::string{'-', static_cast<char>(optopt)};
}

// Reads the program's options into `line` (its kind becomes Usage on an
// error) and returns the operands after them.
std::vector<std::string> takeProgramOptions(const std::vector<std::string>& arguments,
                                            CommandLine& line) {
  std::vector<std::string> words{"lexibox"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());
  optind = 0;  // glibc: start afresh, as the parse may run more than once
  opterr = 0;  // errors are reported as usage errors, in the program's words
  for (;;) {
    const int found =
        getopt_long(argc, argv.data(), PROGRAM_SHORT_OPTIONS, PROGRAM_OPTIONS.data(), nullptr);
    if (found == -1) break;
    if (found == 'h' || found == 'V') {
      line = only(found == 'h' ? CommandKind::Help : CommandKind::Version);
      return {};
    }
    if (found == 'q') {
      line.settings.quiet = true;
    } else if (found == 'r') {
      line.settings.quizDirection = QuizDirection::DefinitionFromWord;
    } else if (found == 'C') {
      line.settings.directory = optarg;
    } else {
      const std::string option = refusedOption(argv.data(), found == ':');
      line = usage(found == ':' ? "option '" + option + "' needs a directory"
                                : "unknown option '" + option + "'");
      return {};
    }
  }
  return {words.begin() + optind, words.end()};
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  const auto optionsEnd = std::find(arguments.begin(), arguments.end(), END_OF_OPTIONS);
  if (std::any_of(arguments.begin(), optionsEnd, isHelp)) return only(CommandKind::Help);
  if (std::any_of(arguments.begin(), optionsEnd, isVersion)) return only(CommandKind::Version);
  CommandLine line;
  const std::vector<std::string> operands = takeProgramOptions(arguments, line);
  if (line.kind == CommandKind::Usage || operands.empty()) return line;
  const std::string& first = operands.front();
  const bool isCommand = first == "export" || first == "import";
  if (isCommand && line.settings != Settings{}) {
    return usage("the options of the program on the terminal do not apply to " + first);
  }
  if (first == "export") return parseCommand(CommandKind::Export, operands);
  if (first == "import") return parseCommand(CommandKind::Import, operands);
  return usage("unknown command '" + first + "'");
}

std::string_view helpText() {
  return HELP_TEXT;
}

}  // namespace lexibox
