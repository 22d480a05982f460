// SPDX-License-Identifier: MIT
// The rules of the command line, read against a small table of this test's
// own, so that each rule holds for any option a row may describe.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace lexibox {
namespace {

// The rows write what they took into a log the cases compare.
std::string logged(CommandLine& line, std::string_view entry) {
  // The directory setting serves as the log. Each entry ends in a semicolon, so order and repeats
  // both show: -ap x leaves "apple;apricot=x;".
  line.settings.directory += std::string(entry) + ";";
  // An empty string means that the row accepted what it was given; any other text is a refusal.
  return {};
}

// One required and one optional operand let peel take one or two words, which usage errors write
// as FRUIT [KNIFE].
constexpr std::array PEEL_OPERANDS{
    Operand{.name = "FRUIT"},
    Operand{.name = "KNIFE", .optional = true},
};

constexpr std::array COMMANDS{
    CommandRow{.name = "peel", .operands = PEEL_OPERANDS, .summary = "peels the FRUIT"},
};

// The long names overlap on purpose. --ap fits apple and apricot, while --app and --apr each fit
// one; --ban fits banana and bandana. The `in` field separates the scopes: apricot stands both
// before and after peel, banana only after it. The secret row has no help text, and the cases
// expect it to be found by its full name alone.
constexpr auto OPTIONS = std::to_array<OptionRow>({
    {.longName = "apple",
     .shortName = 'a',
     .help = "an apple",
     .in = ON_TERMINAL,
     .set = [](CommandLine& line, std::string_view) { return logged(line, "apple"); }},
    {.longName = "apricot",
     .shortName = 'p',
     .value = "FRUIT",
     .help = "an apricot",
     .in = "lexibox peel",
     .set =
         [](CommandLine& line, std::string_view value) {
           // The text continues a message that starts with the option as typed, giving "option
           // '--apricot' refuses a bad one". Nothing is logged for a refused value.
           if (value == "bad") return std::string("refuses a bad one");
           return logged(line, "apricot=" + std::string(value));
         }},
    {.longName = "banana",
     .help = "a banana",
     .in = "peel",
     .set = [](CommandLine& line, std::string_view) { return logged(line, "banana"); }},
    {.longName = "bandana",
     .help = "a bandana",
     .in = "peel",
     .set = [](CommandLine& line, std::string_view) { return logged(line, "bandana"); }},
    {.longName = "secret",
     .in = ON_TERMINAL,
     .set = [](CommandLine& line, std::string_view) { return logged(line, "secret"); }},
    {.longName = "help",
     .shortName = 'h',
     .help = "help",
     .in = EVERYWHERE,
     .set =
         [](CommandLine& line, std::string_view) {
           // The row sets the kind itself, and endsLine lets it settle the whole line: --cherry
           // peel --help is expected to give Help although --cherry is unknown.
           line.kind = CommandKind::Help;
           return std::string();
         },
     .endsLine = true},
});

// With one optional operand the program accepts a word that names no command, such as cut, but not
// a second one after it.
constexpr std::array PROGRAM_OPERANDS{Operand{.name = "BASKET", .optional = true}};

const CommandTables TABLES{OPTIONS, COMMANDS, PROGRAM_OPERANDS};

struct RuleCase {
  const char* name;
  // The words after the program's own name, so an empty vector is the program started with nothing
  // else.
  std::vector<std::string> arguments;
  CommandKind kind;
  std::string log = {};  // what the rows took, in order
  std::vector<std::string> operands = {};
  std::string error = {};  // for Usage
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const RuleCase& example, std::ostream* out) {
  *out << example.name;
}

class CommandLineRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CommandLineRules, HoldForEveryRow) {
  const RuleCase& example = GetParam();
  const CommandLine line = parseCommandLine(example.arguments, TABLES);
  // Streaming the usage error shows why a line was refused when another kind was expected.
  EXPECT_EQ(line.kind, example.kind) << line.usageError;
  // Compared for every kind, so a line that is accepted must also leave the error empty.
  EXPECT_EQ(line.usageError, example.error);
  // A refused line is judged by its message alone; what rows logged before the error, or which
  // operands were gathered, is left open.
  if (line.kind == CommandKind::Usage) return;
  // Help lines get here too, and their cases expect an empty log: -ah must not leave "apple;"
  // behind.
  EXPECT_EQ(line.settings.directory, example.log);
  EXPECT_EQ(line.operands, example.operands);
  // Compares addresses, so the result has to point at the row in COMMANDS itself and not at a
  // copy. It must do so for Command lines only; peel with --help must not point there.
  EXPECT_EQ(line.command == &COMMANDS[0], line.kind == CommandKind::Command);
}

constexpr auto INTERACTIVE = CommandKind::Interactive;
constexpr auto COMMAND = CommandKind::Command;
constexpr auto USAGE = CommandKind::Usage;
constexpr auto HELP = CommandKind::Help;

// Each case gives a name, the words, the kind, then the log, operands and error where they are not
// empty. In -apax, a takes no value and p does, so the rest of the word is its value:
// "apple;apricot=ax;". A value in the next word is taken even if it starts with dashes, as in
// --apr --apple. After -- every word is an operand, yet a command may still follow it when none
// was named before. The names become parts of test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRules,
    ::testing::Values(
        RuleCase{"nothing", {}, INTERACTIVE}, RuleCase{"end_of_options_alone", {"--"}, INTERACTIVE},
        RuleCase{"long", {"--apple"}, INTERACTIVE, "apple;"},
        RuleCase{"long_cut_short", {"--app"}, INTERACTIVE, "apple;"},
        RuleCase{"short", {"-a"}, INTERACTIVE, "apple;"},
        RuleCase{"value_as_next_word", {"--apricot", "x"}, INTERACTIVE, "apricot=x;"},
        RuleCase{"value_after_equals", {"--apricot=x y"}, INTERACTIVE, "apricot=x y;"},
        RuleCase{"empty_value_after_equals", {"--apricot="}, INTERACTIVE, "apricot=;"},
        RuleCase{"value_of_a_name_cut_short", {"--apr=x"}, INTERACTIVE, "apricot=x;"},
        RuleCase{"value_that_looks_like_an_option",
                 {"--apr", "--apple"},
                 INTERACTIVE,
                 "apricot=--apple;"},
        RuleCase{"short_value_joined", {"-px"}, INTERACTIVE, "apricot=x;"},
        RuleCase{"short_value_as_next_word", {"-p", "x"}, INTERACTIVE, "apricot=x;"},
        RuleCase{"bundle_then_value", {"-ap", "x"}, INTERACTIVE, "apple;apricot=x;"},
        RuleCase{"bundle_with_joined_value", {"-apax"}, INTERACTIVE, "apple;apricot=ax;"},
        RuleCase{"hidden_in_full", {"--secret"}, INTERACTIVE, "secret;"},
        RuleCase{"hidden_cut_short", {"--secr"}, USAGE, "", {}, "unknown option '--secr'"},
        RuleCase{
            "ambiguous", {"--ap"}, USAGE, "", {}, "option '--ap' is ambiguous: --apple, --apricot"},
        RuleCase{"value_to_one_that_takes_none",
                 {"--apple=x"},
                 USAGE,
                 "",
                 {},
                 "option '--apple' takes no value"},
        RuleCase{
            "value_to_one_cut_short", {"--app=x"}, USAGE, "", {}, "option '--app' takes no value"},
        RuleCase{"missing_long_value",
                 {"--apri"},
                 USAGE,
                 "",
                 {},
                 "option '--apri' needs a value: FRUIT"},
        RuleCase{"missing_short_value", {"-ap"}, USAGE, "", {}, "option '-p' needs a value: FRUIT"},
        RuleCase{"refused_value",
                 {"--apricot=bad"},
                 USAGE,
                 "",
                 {},
                 "option '--apricot' refuses a bad one"},
        RuleCase{"unknown_long", {"--cherry=1"}, USAGE, "", {}, "unknown option '--cherry'"},
        RuleCase{"unknown_short_in_a_bundle", {"-ax"}, USAGE, "", {}, "unknown option '-x'"},
        RuleCase{"only_dashes_and_equals", {"--=x"}, USAGE, "", {}, "unknown option '--'"},
        RuleCase{"a_command_option_before_its_command",
                 {"--banana", "peel", "f"},
                 USAGE,
                 "",
                 {},
                 "unknown option '--banana'"},
        RuleCase{"command", {"peel", "f"}, COMMAND, "", {"f"}},
        RuleCase{"command_after_end_of_options", {"--", "peel", "f"}, COMMAND, "", {"f"}},
        RuleCase{"options_anywhere_among_operands",
                 {"peel", "--banana", "f", "--apr=x", "k", "--band"},
                 COMMAND,
                 "banana;apricot=x;bandana;",
                 {"f", "k"}},
        RuleCase{"dash_alone_is_an_operand", {"peel", "-", "-"}, COMMAND, "", {"-", "-"}},
        RuleCase{"end_of_the_commands_options",
                 {"peel", "--", "--banana", "-h"},
                 COMMAND,
                 "",
                 {"--banana", "-h"}},
        RuleCase{"program_option_that_stands_in_the_command",
                 {"-p", "x", "peel", "f"},
                 COMMAND,
                 "apricot=x;",
                 {"f"}},
        RuleCase{"program_option_that_does_not",
                 {"--app", "peel", "f"},
                 USAGE,
                 "",
                 {},
                 "option '--app' does not apply to peel"},
        RuleCase{"ambiguous_in_the_command",
                 {"peel", "f", "--ban"},
                 USAGE,
                 "",
                 {},
                 "option '--ban' is ambiguous: --banana, --bandana"},
        RuleCase{"program_only_option_after_the_command",
                 {"peel", "f", "-a"},
                 USAGE,
                 "",
                 {},
                 "unknown option '-a' for peel"},
        RuleCase{"too_few_operands", {"peel"}, USAGE, "", {}, "peel takes FRUIT [KNIFE]"},
        RuleCase{"too_many_operands",
                 {"peel", "f", "k", "x"},
                 USAGE,
                 "",
                 {},
                 "peel takes FRUIT [KNIFE]"},
        RuleCase{"program_operand", {"-a", "cut"}, INTERACTIVE, "apple;", {"cut"}},
        RuleCase{"program_operand_then_its_options",
                 {"cut", "-a", "--apr=x"},
                 INTERACTIVE,
                 "apple;apricot=x;",
                 {"cut"}},
        RuleCase{"program_operand_after_end_of_options", {"--", "-a"}, INTERACTIVE, "", {"-a"}},
        RuleCase{"too_many_program_operands",
                 {"cut", "peel"},
                 USAGE,
                 "",
                 {},
                 "unknown command 'cut', or more operands than [BASKET]"},
        RuleCase{"command_option_after_the_program_operand",
                 {"cut", "--banana"},
                 USAGE,
                 "",
                 {},
                 "unknown option '--banana'"},
        RuleCase{"deciding_option_anywhere", {"--cherry", "peel", "--help"}, HELP},
        RuleCase{"deciding_option_cut_short", {"--he"}, HELP},
        RuleCase{"deciding_option_in_a_bundle", {"-ah", "--cherry"}, HELP},
        RuleCase{"deciding_option_given_a_value",
                 {"--help=x"},
                 USAGE,
                 "",
                 {},
                 "option '--help' takes no value"},
        RuleCase{
            "deciding_option_after_end_of_options", {"peel", "--", "-h"}, COMMAND, "", {"-h"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Leaving out the third table gives the program no operands of its own, so the message names only
// the unknown command and drops the part about [BASKET]. The leading -a shows that a valid option
// before the word does not change this.
TEST(CommandLine, WordThatNamesNoCommandIsAnErrorWhereTheProgramTakesNoOperand) {
  const CommandLine line = parseCommandLine({"-a", "cut"}, CommandTables{OPTIONS, COMMANDS});
  EXPECT_EQ(line.kind, CommandKind::Usage);
  EXPECT_EQ(line.usageError, "unknown command 'cut'");
}

}  // namespace
}  // namespace lexibox
