// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexibox {
namespace {

struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  CommandKind kind;
  std::vector<std::string> operands;
};

void PrintTo(const ParseCase& example, std::ostream* out) {
  *out << example.name;
}

class ParseCommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, FindsTheCommandAndItsOperands) {
  const ParseCase& example = GetParam();
  const CommandLine line = parseCommandLine(example.arguments);
  EXPECT_EQ(line.kind, example.kind) << line.usageError;
  EXPECT_EQ(line.operands, example.operands);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseCommandLine,
    ::testing::Values(
        ParseCase{"nothing", {}, CommandKind::Interactive, {}},
        ParseCase{"help", {"--help"}, CommandKind::Help, {}},
        ParseCase{"help_after_a_command", {"export", "-h"}, CommandKind::Help, {}},
        ParseCase{"help_after_the_end_of_options_is_an_operand",
                  {"import", "--", "-h", "name"},
                  CommandKind::Import,
                  {"-h", "name"}},
        ParseCase{"version", {"-V"}, CommandKind::Version, {}},
        ParseCase{"export_to_standard_output", {"export", "verbs"}, CommandKind::Export, {"verbs"}},
        ParseCase{"export_to_a_file",
                  {"export", "verbs", "out.txt"},
                  CommandKind::Export,
                  {"verbs", "out.txt"}},
        ParseCase{"import_from_standard_input",
                  {"import", "-", "verbs"},
                  CommandKind::Import,
                  {"-", "verbs"}},
        ParseCase{"import_options_anywhere",
                  {"import", "in.csv", "--csv", "verbs", "--substitute"},
                  CommandKind::Import,
                  {"in.csv", "verbs"}},
        ParseCase{"comment_takes_the_next_argument",
                  {"import", "--comment", "--tsv", "in", "verbs"},
                  CommandKind::Import,
                  {"in", "verbs"}},
        ParseCase{"unknown_command", {"quiz"}, CommandKind::Usage, {}},
        ParseCase{"version_with_more", {"--version", "now"}, CommandKind::Usage, {}},
        ParseCase{"export_without_a_list", {"export"}, CommandKind::Usage, {}},
        ParseCase{"export_with_an_import_option", {"export", "--csv", "l"}, CommandKind::Usage, {}},
        ParseCase{"import_with_one_operand", {"import", "in"}, CommandKind::Usage, {}},
        ParseCase{"both_formats", {"import", "--csv", "--tsv", "in", "n"}, CommandKind::Usage, {}},
        ParseCase{
            "comment_without_text", {"import", "in", "n", "--comment"}, CommandKind::Usage, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ParseCommandLine, TakesImportsOptions) {
  const CommandLine line =
      parseCommandLine({"import", "--csv", "--substitute", "--comment=Mes mots", "in", "n"});
  ASSERT_EQ(line.kind, CommandKind::Import);
  EXPECT_EQ(line.importOptions.format, TextFormat::Comma);
  EXPECT_TRUE(line.importOptions.substitute);
  EXPECT_EQ(line.importOptions.comment, "Mes mots");
  const CommandLine plain = parseCommandLine({"import", "--tsv", "in", "n"});
  EXPECT_EQ(plain.importOptions.format, TextFormat::Tab);
  EXPECT_FALSE(plain.importOptions.substitute);
  EXPECT_FALSE(plain.importOptions.comment.has_value());
}

TEST(ParseCommandLine, UsageErrorsNameWhatWasWrong) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"frob"}, "unknown command 'frob'"},
      {{"export", "-q", "l"}, "unknown option '-q' for export"},
      {{"import", "--tsv", "--csv", "i", "n"}, "--tsv and --csv exclude each other"},
  };
  for (const auto& [arguments, error] : cases) {
    EXPECT_EQ(parseCommandLine(arguments).usageError, error) << arguments.front();
  }
}

}  // namespace
}  // namespace lexibox
