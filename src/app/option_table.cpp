// SPDX-License-Identifier: MIT
#include "app/option_table.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "app/command_line.h"
#include "app/named_list.h"
#include "convert/text_layout.h"

namespace lexibox {
namespace {

// The setters of the options that take no value and turn one field on.
template <bool ImportOptions::*field>
std::string importSwitch(CommandLine& line, std::string_view) {
  // The field is a template argument, so each instance is a plain function that needs no capture.
  // The empty string returned means the option was accepted; a setter that refuses returns the
  // text of its complaint instead.
  line.importOptions.*field = true;
  return {};
}

// A second template is needed because a member pointer's type names its class: one to a Settings
// field does not fit importSwitch.
template <bool Settings::*field>
std::string settingsSwitch(CommandLine& line, std::string_view) {
  line.settings.*field = true;
  return {};
}

// Replacing the Interactive kind makes main run the line as a command before it looks for a
// terminal, and makes takeListToOpen leave the operands alone.
std::string takes(CommandKind kind, CommandLine& line) {
  line.kind = kind;
  return {};
}

// A name that is no directory, or names nothing, is a wrong command line;
// one that cannot be looked at is left to entering the directory, which
// fails with the reason.
std::string directoryRefusal(std::string_view name) {
  // stat needs a terminated string, which a string_view does not promise, hence the copy.
  const std::string path(name);
  struct stat status {};
  // stat follows symbolic links, so a link to a directory is accepted as one. An empty name fails
  // with ENOENT and is refused below.
  if (::stat(path.c_str(), &status) == 0) {
    return S_ISDIR(status.st_mode) ? std::string() : "names '" + path + "', not a directory";
  }
  // Saved at once, because building the message allocates and may change errno.
  const int error = errno;
  // ENOTDIR comes from a path such as notes.txt/lists where notes.txt is a plain file. Other
  // errors, such as EACCES, give the empty string, so the option is accepted at this point.
  if (error != ENOENT && error != ENOTDIR) return {};
  return "names '" + path + "': " + std::strerror(error);
}

// Shared by --separator, --tsv and --csv, so that they cannot contradict each other whatever their
// order. After --tsv the field holds a tab: --csv is then refused and the tab stays, while a
// second --tsv passes because it names the same text.
std::string takeSeparator(CommandLine& line, std::string separator) {
  std::optional<std::string>& current = line.importOptions.separator;
  if (current && *current != separator) return "names a separator other than the one given before";
  current = std::move(separator);
  return {};
}

// The refusal of an option given with `other`, which says the opposite.
std::string notBoth(bool otherGiven, std::string_view other) {
  // Each option of such a pair sets its own flag before it asks about the other's, so the second
  // one given is refused in either order. With --header --no-header, the first finds noHeader
  // unset and passes; the second finds header set and returns "cannot stand with --header".
  return otherGiven ? "cannot stand with " + std::string(other) : std::string();
}

// Only words to offer: the setter of --encoding does not compare its value with them, so a name
// outside this list is stored as well.
std::vector<std::string_view> encodingChoices() {
  return {"UTF-8", "UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "windows-1252", "latin1", "cp437"};
}

// The rows in the order --help lists them. Captureless lambdas are the
// setters: what each option sets stands in its own row.
constexpr std::array OPTIONS = std::to_array<OptionRow>({
    {.longName = "quiet",
     .shortName = 'q',
     .help = "no key clicks and no tones (the terminal's bell stays)",
     .in = ON_TERMINAL,
     .set = settingsSwitch<&Settings::quiet>},
    {.longName = "reverse",
     .shortName = 'r',
     .help = "the quiz shows each word and asks its definition",
     .in = ON_TERMINAL,
     .set =
         [](CommandLine& line, std::string_view) {
           line.settings.quizDirection = QuizDirection::DefinitionFromWord;
           return std::string();
         }},
    {.longName = "directory",
     .shortName = 'C',
     .value = "DIR",
     .help = "list, open and save the lists in DIR, the commands' too (their INPUT and "
             "OUTPUT are named from where lexibox started)",
     .in = "lexibox export import edit",
     .set =
         [](CommandLine& line, std::string_view directory) {
           // A repeated option replaces the earlier directory rather than being resolved against
           // it. The name is stored even when the check on the next line refuses it, so only the
           // returned text tells a good value from a bad one.
           line.settings.directory = directory;
           return directoryRefusal(directory);
         },
     .offer = Offer::Directories},
    {.longName = "save-missed",
     .value = "NAME",
     .help = "a quiz saves the words answered wrong as the list NAME, after each first "
             "wrong answer, so that lexibox NAME drills them next",
     .in = ON_TERMINAL,
     .set =
         [](CommandLine& line, std::string_view name) {
           std::string error;
           const std::optional<std::string> typed = listNameToSave(name, error);
           // error is filled only when no name comes back, and it is worded to follow the quoted
           // name, as in "'NAME' holds a character that code page 437 lacks".
           if (!typed) return "takes a list's name: '" + std::string(name) + "' " + error;
           // Kept as code page 437 bytes without the suffix, the form in which takeListToOpen
           // compares it with the list to load.
           line.settings.missedList = *typed;
           return std::string();
         },
     .offer = Offer::Lists},
    {.longName = "encoding",
     .value = "NAME",
     .help = "the text's encoding, any iconv knows (windows-1252, latin1, ...); default "
             "UTF-8, or UTF-16/32 by its mark or its bytes 0",
     .in = "import",
     .set =
         [](CommandLine& line, std::string_view encoding) {
           line.importOptions.encoding = std::string(encoding);
           return std::string();
         },
     .offer = Offer::Words,
     .choices = encodingChoices},
    {.longName = "separator",
     .value = "SEP",
     .help = "what parts the fields: tab, comma, semicolon, pipe, colon, space, or any text "
             "(' - '); default: a #separator: header, or the one of tab ; , | that splits "
             "each of the first 200 rows alike, as a line on standard error says",
     .in = "import",
     .set =
         [](CommandLine& line, std::string_view name) {
           std::optional<std::string> separator = separatorNamed(name);
           if (!separator) {
             return std::string(
                 "takes a text without a double quote or a line end, or a name: tab, comma, pipe, "
                 "semicolon, colon or space");
           }
           // Goes through takeSeparator rather than straight into the field, so that a clash with
           // an earlier --tsv or --csv is noticed.
           return takeSeparator(line, std::move(*separator));
         },
     .offer = Offer::Words,
     .choices = separatorNames},
    {.longName = "record-separator",
     .value = "SEP",
     .help = "what stands between cards on one line, as --separator names it (the line's "
             "end parts them too)",
     .in = "import",
     .set =
         [](CommandLine& line, std::string_view name) {
           // The field itself serves as the test: a name that separatorNamed does not take leaves
           // it empty, even if an earlier option had filled it. Unlike --separator, a second,
           // different value simply replaces the first.
           line.importOptions.recordSeparator = separatorNamed(name);
           return std::string(line.importOptions.recordSeparator ? ""
                                                                 : "takes what --separator takes");
         },
     .offer = Offer::Words,
     .choices = separatorNames},
    {.longName = "tsv",
     .help = "the separator is TAB",
     .in = "import",
     .set = [](CommandLine& line, std::string_view) { return takeSeparator(line, "\t"); }},
    {.longName = "csv",
     .help = "the separator is the comma",
     .in = "import",
     .set = [](CommandLine& line, std::string_view) { return takeSeparator(line, ","); }},
    {.longName = "columns",
     .value = "W,D",
     .help = "the word's and the definition's columns (default 1,2)",
     .in = "import",
     .set =
         [](CommandLine& line, std::string_view columns) {
           // Stored before it is tested, so a refused value also clears columns given earlier on
           // the line.
           line.importOptions.columns = pairColumnsNamed(columns);
           if (line.importOptions.columns) return std::string();
           return std::string(
               "takes two different columns from 1, the word's and the definition's");
         }},
    {.longName = "header",
     .help = "the first row names the columns: skip it (default: skipped when it holds names "
             "such as Front, mot, English)",
     .in = "import",
     .set =
         [](CommandLine& line, std::string_view) {
           // Must be set before the check, since --no-header looks at this flag when it comes
           // later.
           line.importOptions.header = true;
           return notBoth(line.importOptions.noHeader, "--no-header");
         }},
    {.longName = "no-header",
     .help = "the first row is a pair, even when it looks like names of columns",
     .in = "import",
     .set =
         [](CommandLine& line, std::string_view) {
           line.importOptions.noHeader = true;
           return notBoth(line.importOptions.header, "--header");
         }},
    {.longName = "dry-run",
     .help = "save nothing: print the pairs as they would be stored, as export writes them, "
             "and the line that says what was guessed",
     .in = "import",
     .set = importSwitch<&ImportOptions::dryRun>},
    {.longName = "html",
     .help = "the fields are HTML (as #html:true says): the text it shows, tags dropped, "
             "entities decoded",
     .in = "import",
     .set = importSwitch<&ImportOptions::html>},
    {.longName = "glyphs",
     .help = "the text is an export of lexibox (one written before its #lexibox:glyphs "
             "header): every symbol is its byte",
     .in = "import",
     .set = importSwitch<&ImportOptions::glyphs>},
    {.longName = "substitute",
     .help = "store what code page 437 lacks as the nearest it has (oe for \xC5\x93, A for "
             "\xC3\x80, ' for \xE2\x80\x9C) and drop accents and emoji it cannot keep, each one "
             "reported",
     .in = "import",
     .set = importSwitch<&ImportOptions::substitute>},
    {.longName = "split",
     .help = "more than 500 pairs: save NAME1.vcb, NAME2.vcb, ...",
     .in = "import",
     .set = importSwitch<&ImportOptions::split>},
    {.longName = "comment",
     .value = "TEXT",
     .help = "the list's comment, when the input has none",
     .in = "import",
     .set =
         [](CommandLine& line, std::string_view comment) {
           line.importOptions.comment = std::string(comment);
           return std::string();
         }},
    {.longName = "help",
     .shortName = 'h',
     .help = "show this help and exit (the rest is not read)",
     .in = EVERYWHERE,
     .set = [](CommandLine& line, std::string_view) { return takes(CommandKind::Help, line); },
     .endsLine = true},
    {.longName = "version",
     .shortName = 'V',
     .help = "show the version and exit (the rest is not read)",
     .in = EVERYWHERE,
     .set = [](CommandLine& line, std::string_view) { return takes(CommandKind::Version, line); },
     .endsLine = true},
    // For the completion, which reads the options from the program itself.
    {.longName = "list-options",
     .in = ON_TERMINAL,
     .set = [](CommandLine& line,
               std::string_view) { return takes(CommandKind::OptionList, line); },
     .endsLine = true},
});

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it, and the
// rows' addresses stay the same.
std::span<const OptionRow> optionTable() {
  return OPTIONS;
}

// Splits the row's places at blanks: "lexibox export import edit" gives four. The views point into
// the row's own text, so nothing is copied and they last as long as that text does.
std::vector<std::string_view> placesOf(const OptionRow& row) {
  std::vector<std::string_view> places;
  std::string_view rest = row.in;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    // A blank at position 0, from a leading or doubled space, would give an empty place and is
    // skipped. Without any blank, find returns npos and substr takes all that is left.
    if (blank != 0) places.push_back(rest.substr(0, blank));
    // Must come before the cut below: npos + 1 wraps round to 0, so nothing would be removed and
    // the loop would never end.
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  return places;
}

// Compares whole names, so "port" does not match "export". EVERYWHERE is compared with single
// places, so it must not contain a blank or it would never match.
bool standsIn(const OptionRow& row, std::string_view place) {
  for (const std::string_view named : placesOf(row)) {
    if (named == place || named == EVERYWHERE) return true;
  }
  return false;
}

std::string longForm(const OptionRow& row) {
  return "--" + std::string(row.longName);
}

std::string shortForm(const OptionRow& row) {
  // The braces matter: they build a string of two characters, such as "-q". Parentheses would
  // choose the constructor taking a count and a character, and repeat the letter 45 times, the
  // code of '-'. A shortName of 0 gives an empty string, which callers can test for.
  return row.shortName == 0 ? std::string() : std::string{'-', row.shortName};
}

}  // namespace lexibox
