// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexibox {
namespace {

// Tests how parseCommandLine turns arguments into a command kind, operands, settings and import
// options. Rows of ParseCase go through one parameterized test that compares kind, operands and
// settings. What those rows do not compare, the import options and the exact wording of errors, is
// checked by the plain tests after the table. A wrong command line is expected to come back as an
// ordinary result of kind Usage with its reason in usageError, so the tests look at values and not
// at exceptions.
struct ParseCase {
  const char* name;
  // Starts with the first real argument; the program's own name is not part of the list.
  std::vector<std::string> arguments;
  CommandKind kind;
  // The fields from here on have defaults, so a row names only what differs. A field left out is
  // still compared: without operands in the row, the parser must return none.
  std::vector<std::string> operands = {};
  bool quiet = false;  // the settings of the program on the terminal
  std::string directory = {};
  bool reverse = false;  // the quiz asks definitions
};

// GoogleTest calls this to describe a row in its messages, in place of a dump of the struct's
// bytes.
void PrintTo(const ParseCase& example, std::ostream* out) {
  *out << example.name;
}

class ParseCommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, FindsTheCommandAndItsOperands) {
  const ParseCase& example = GetParam();
  const CommandLine line = parseCommandLine(example.arguments);
  // The parser's own reason is added to the message, which explains a row that unexpectedly ends
  // as Usage.
  EXPECT_EQ(line.kind, example.kind) << line.usageError;
  EXPECT_EQ(line.operands, example.operands);
  // Settings read before the outcome is known must not show in a result that does not use them.
  // For -qV the row expects Version with quiet false, and for -q export verbs it expects Usage,
  // again with quiet false.
  EXPECT_EQ(line.settings.quiet, example.quiet);
  EXPECT_EQ(line.settings.directory, example.directory);
  // Reduces the direction to a yes or no, so a row without `reverse` demands that the direction is
  // anything but DefinitionFromWord.
  EXPECT_EQ(line.settings.quizDirection == QuizDirection::DefinitionFromWord, example.reverse);
}

// An option that needs a value takes the next argument whole, whatever it looks like. In -qC -dir-
// -- the q sets quiet, C ends its bundle without text and so takes -dir- as the directory, and --
// then ends the options. Likewise --comment takes --tsv as its text, leaving in and verbs as
// operands. Help and version end the parsing, so the unknown --frob after them is no error, but
// after -- a -h is a plain operand. The names become parts of test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseCommandLine,
    ::testing::Values(
        ParseCase{.name = "nothing", .arguments = {}, .kind = CommandKind::Interactive},
        ParseCase{.name = "end_of_options_alone_starts_the_program",
                  .arguments = {"--"},
                  .kind = CommandKind::Interactive},
        ParseCase{
            .name = "quiet", .arguments = {"-q"}, .kind = CommandKind::Interactive, .quiet = true},
        ParseCase{.name = "quiet_long_and_cut_short",
                  .arguments = {"--qui"},
                  .kind = CommandKind::Interactive,
                  .quiet = true},
        ParseCase{.name = "reverse",
                  .arguments = {"-r"},
                  .kind = CommandKind::Interactive,
                  .reverse = true},
        ParseCase{.name = "reverse_long_bundled_and_cut_short",
                  .arguments = {"--rev", "-qr"},
                  .kind = CommandKind::Interactive,
                  .quiet = true,
                  .reverse = true},
        ParseCase{.name = "directory_as_the_next_argument",
                  .arguments = {"-C", "lists"},
                  .kind = CommandKind::Interactive,
                  .directory = "lists"},
        ParseCase{.name = "directory_joined",
                  .arguments = {"-Clists"},
                  .kind = CommandKind::Interactive,
                  .directory = "lists"},
        ParseCase{.name = "directory_long_with_equals",
                  .arguments = {"--directory=my lists"},
                  .kind = CommandKind::Interactive,
                  .directory = "my lists"},
        ParseCase{.name = "bundled_options_then_end_of_options",
                  .arguments = {"-qC", "-dir-", "--"},
                  .kind = CommandKind::Interactive,
                  .quiet = true,
                  .directory = "-dir-"},
        ParseCase{.name = "help", .arguments = {"--help"}, .kind = CommandKind::Help},
        ParseCase{.name = "help_after_a_command",
                  .arguments = {"export", "-h"},
                  .kind = CommandKind::Help},
        ParseCase{.name = "help_after_the_end_of_options_is_an_operand",
                  .arguments = {"import", "--", "-h", "name"},
                  .kind = CommandKind::Import,
                  .operands = {"-h", "name"}},
        ParseCase{.name = "help_ignores_what_follows",
                  .arguments = {"--help", "now", "--frob"},
                  .kind = CommandKind::Help},
        ParseCase{.name = "version", .arguments = {"-V"}, .kind = CommandKind::Version},
        ParseCase{.name = "version_ignores_what_follows",
                  .arguments = {"--version", "now", "--frob"},
                  .kind = CommandKind::Version},
        ParseCase{.name = "version_bundled_after_quiet",
                  .arguments = {"-qV"},
                  .kind = CommandKind::Version},
        ParseCase{.name = "export_to_standard_output",
                  .arguments = {"export", "verbs"},
                  .kind = CommandKind::Export,
                  .operands = {"verbs"}},
        ParseCase{.name = "export_after_the_end_of_options",
                  .arguments = {"--", "export", "verbs"},
                  .kind = CommandKind::Export,
                  .operands = {"verbs"}},
        ParseCase{.name = "export_to_a_file",
                  .arguments = {"export", "verbs", "out.txt"},
                  .kind = CommandKind::Export,
                  .operands = {"verbs", "out.txt"}},
        ParseCase{.name = "import_from_standard_input",
                  .arguments = {"import", "-", "verbs"},
                  .kind = CommandKind::Import,
                  .operands = {"-", "verbs"}},
        ParseCase{.name = "import_options_anywhere",
                  .arguments = {"import", "in.csv", "--csv", "verbs", "--substitute"},
                  .kind = CommandKind::Import,
                  .operands = {"in.csv", "verbs"}},
        ParseCase{.name = "comment_takes_the_next_argument",
                  .arguments = {"import", "--comment", "--tsv", "in", "verbs"},
                  .kind = CommandKind::Import,
                  .operands = {"in", "verbs"}},
        ParseCase{.name = "unknown_command", .arguments = {"quiz"}, .kind = CommandKind::Usage},
        ParseCase{.name = "program_option_before_a_command",
                  .arguments = {"-q", "export", "verbs"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "directory_missing", .arguments = {"-C"}, .kind = CommandKind::Usage},
        ParseCase{
            .name = "export_without_a_list", .arguments = {"export"}, .kind = CommandKind::Usage},
        ParseCase{.name = "export_with_an_import_option",
                  .arguments = {"export", "--csv", "l"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "import_with_one_operand",
                  .arguments = {"import", "in"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "both_formats",
                  .arguments = {"import", "--csv", "--tsv", "in", "n"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "two_separators",
                  .arguments = {"import", "--separator", "semicolon", "--csv", "in", "n"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "separator_of_two_characters",
                  .arguments = {"import", "--separator", ";;", "in", "n"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "columns_the_same",
                  .arguments = {"import", "--columns", "2,2", "in", "n"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "columns_from_zero",
                  .arguments = {"import", "--columns", "0,1", "in", "n"},
                  .kind = CommandKind::Usage},
        ParseCase{.name = "comment_without_text",
                  .arguments = {"import", "in", "n", "--comment"},
                  .kind = CommandKind::Usage}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The plain tests belong to the suite ParseCommandLine, while the rows above run as
// Forms/ParseCommandLine, so a filter of ParseCommandLine.* selects only the plain ones.
TEST(ParseCommandLine, TakesImportsOptions) {
  const CommandLine line =
      parseCommandLine({"import", "--csv", "--substitute", "--comment=Mes mots", "in", "n"});
  // Stops here on another kind, since the import options checked below would then say nothing
  // useful.
  ASSERT_EQ(line.kind, CommandKind::Import);
  EXPECT_EQ(line.importOptions.separator, ",");
  EXPECT_TRUE(line.importOptions.substitute);
  EXPECT_EQ(line.importOptions.comment, "Mes mots");
  // A second line without the optional parts shows their defaults, and that --tsv stands for a tab
  // as --csv does for a comma.
  const CommandLine plain = parseCommandLine({"import", "--tsv", "in", "n"});
  EXPECT_EQ(plain.importOptions.separator, "\t");
  EXPECT_FALSE(plain.importOptions.substitute);
  // An absent comment is kept apart from an empty one, so the check is for no value and not for
  // empty text.
  EXPECT_FALSE(plain.importOptions.comment.has_value());
}

TEST(ParseCommandLine, TakesTheLayoutOfForeignText) {
  // The separator can be given by name, and the capital in Semicolon does not matter: the result
  // is the character itself.
  const CommandLine line =
      parseCommandLine({"import", "--separator", "Semicolon", "--columns", "3,1", "--header",
                        "--encoding", "windows-1252", "--glyphs", "in", "n"});
  ASSERT_EQ(line.kind, CommandKind::Import);
  EXPECT_EQ(line.importOptions.separator, ";");
  // Columns count from 1 and keep the order given, so 3,1 must not come back as 1,3. The extra
  // parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(line.importOptions.columns, (PairColumns{3, 1}));
  EXPECT_TRUE(line.importOptions.header);
  EXPECT_EQ(line.importOptions.encoding, "windows-1252");
  EXPECT_TRUE(line.importOptions.glyphs);
  // The limit on a separator is one character, not one byte. This one is accepted with its two
  // bytes, while ;; in the table above, also two bytes, is refused.
  EXPECT_EQ(
      parseCommandLine({"import", "--separator", "\xC2\xB7", "in", "n"}).importOptions.separator,
      "\xC2\xB7");  // one character of two bytes
}

TEST(ParseCommandLine, UsageErrorsNameWhatWasWrong) {
  // Each entry pairs arguments with the exact error text. The message names the option as typed,
  // so -C and --directory differ, but without what follows an equals sign: --frob=1 is reported as
  // --frob. From a bundle only the wrong letter is named, so -qx gives -x. The place of -q matters
  // too: before a command it is a program option that does not apply, after export it is unknown
  // to that command.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"--frob=1"}, "unknown option '--frob'"},
      {{"-qx"}, "unknown option '-x'"},
      {{"-C"}, "option '-C' needs a directory"},
      {{"--directory"}, "option '--directory' needs a directory"},
      {{"-q", "import", "i", "n"},
       "the options of the program on the terminal do not apply to import"},
      {{"-r", "export", "l"}, "the options of the program on the terminal do not apply to export"},
      {{"frob"}, "unknown command 'frob'"},
      {{"export", "-q", "l"}, "unknown option '-q' for export"},
      {{"import", "--tsv", "--csv", "i", "n"}, "--tsv, --csv and --separator name one separator"},
  };
  for (const auto& [arguments, error] : cases) {
    // The first argument labels a failure, so an entry's argument list must not be empty.
    EXPECT_EQ(parseCommandLine(arguments).usageError, error) << arguments.front();
  }
}

}  // namespace
}  // namespace lexibox
