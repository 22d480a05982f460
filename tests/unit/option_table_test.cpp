// SPDX-License-Identifier: MIT
// The program's own option and command tables: every row is sound, and the
// options of the program and of import set what they say.
#include "app/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_table.h"

namespace lexibox {
namespace {

// Most checks here walk optionTable() and commandTable() themselves, so a new row is tested
// without a new test being written. places() lists where an option can stand: the terminal, which
// has no command word, and then each command by name. For each pairing of row and place, givenIn()
// builds an argument list that is complete apart from the question of whether the option belongs
// there, and parseCommandLine() answers it, with the kind Usage meaning refusal. The later tests
// pass literal arguments instead, to check the fields that are set and the exact wording of
// errors.
std::vector<std::string_view> places() {
  std::vector<std::string_view> names{ON_TERMINAL};
  for (const CommandRow& command : commandTable()) names.push_back(command.name);
  return names;
}

// A value each row takes: a choice of its own, a directory that is there,
// or two columns, which every other value row takes as text.
std::string acceptedValue(const OptionRow& row) {
  // choices is a function that returns the words on offer, and a row that has one must offer at
  // least one word for front() to be valid.
  if (row.choices != nullptr) return std::string(row.choices().front());
  // "." is a directory wherever the tests are run.
  return row.offer == Offer::Directories ? "." : "2,1";
}

// The words that give `row` in `place`, with a command's operands after it.
std::vector<std::string> givenIn(std::string_view place, const std::string& option,
                                 const OptionRow& row) {
  std::vector<std::string> words;
  if (place != ON_TERMINAL) words.emplace_back(place);
  words.push_back(option);
  // The value is a word of its own right after the option. The check of the "=" form relies on
  // finding it there.
  if (!row.value.empty()) words.push_back(acceptedValue(row));
  if (place == ON_TERMINAL) return words;
  // place must be ON_TERMINAL or the name of a command in the table, as everything from places()
  // is, because the row found is used directly.
  const auto command =
      std::find_if(commandTable().begin(), commandTable().end(),
                   [&](const CommandRow& candidate) { return candidate.name == place; });
  // Required operands are filled in so that a refusal speaks of the option and not of a missing
  // operand. For import with --columns the result has the shape: import --columns 2,1 operand
  // operand.
  for (std::size_t i = 0; i < requiredOperands(*command); ++i) words.emplace_back("operand");
  return words;
}

TEST(OptionTable, EveryRowNamesPlacesThatExistAndClashesWithNone) {
  const std::vector<std::string_view> known = places();
  for (const OptionRow& row : optionTable()) {
    EXPECT_FALSE(placesOf(row).empty()) << row.longName;
    for (const std::string_view place : placesOf(row)) {
      // EVERYWHERE is not among the known places and so is let through by itself. Asking for a
      // count of exactly 1 also catches two commands with the same name.
      const bool exists = place == EVERYWHERE || std::ranges::count(known, place) == 1;
      EXPECT_TRUE(exists) << row.longName << " stands in '" << place << "'";
    }
    EXPECT_NE(row.set, nullptr) << row.longName;
    // Holds in both directions: a row with a list of choices must offer Words, and a row that
    // offers Words must have the list that acceptedValue() draws from.
    EXPECT_EQ(row.choices != nullptr, row.offer == Offer::Words) << row.longName;
    if (row.value.empty()) {
      EXPECT_EQ(row.offer, Offer::Nothing) << row.longName;
    }
  }
  // Names need to be unique only within one place, so two commands may each have their own option
  // of the same name. The sets therefore start afresh for each place, and insert() reports a
  // repeat through its second member.
  for (const std::string_view place : known) {
    std::set<std::string_view> longNames;
    std::set<char> shortNames;
    for (const OptionRow& row : optionTable()) {
      if (!standsIn(row, place)) continue;
      EXPECT_TRUE(longNames.insert(row.longName).second) << place << ": " << row.longName;
      // A short name of 0 means the option has none, so several such rows in one place are no
      // clash.
      if (row.shortName != 0) {
        EXPECT_TRUE(shortNames.insert(row.shortName).second) << place << ": " << row.shortName;
      }
    }
  }
}

TEST(OptionTable, EveryCommandRunsAndNamesItsOperands) {
  for (const CommandRow& command : commandTable()) {
    EXPECT_NE(command.run, nullptr) << command.name;
    EXPECT_FALSE(command.summary.empty()) << command.name;
    const auto optional = [](const Operand& operand) { return operand.optional; };
    const auto firstOptional = std::ranges::find_if(command.operands, optional);
    // From the first optional operand to the end, each must be optional. A command without
    // optional operands gives an empty range, for which all_of is true.
    EXPECT_TRUE(std::all_of(firstOptional, command.operands.end(), optional))
        << command.name << ": a required operand after an optional one";
  }
}

// Each option is taken by each of its names, and with "=", in every place it
// stands, and refused in every other.
TEST(OptionTable, EveryOptionIsTakenWhereItStandsAndNowhereElse) {
  for (const OptionRow& row : optionTable()) {
    for (const std::string_view place : places()) {
      std::vector<std::string> forms{longForm(row)};
      if (row.shortName != 0) forms.push_back(shortForm(row));
      for (const std::string& form : forms) {
        const CommandLine line = parseCommandLine(givenIn(place, form, row));
        // One comparison covers both directions: the line must be refused where the option does
        // not stand and accepted where it does.
        EXPECT_EQ(line.kind == CommandKind::Usage, !standsIn(row, place))
            << form << " in " << place << ": " << line.usageError;
      }
      if (row.value.empty() || !standsIn(row, place)) continue;
      std::vector<std::string> joined = givenIn(place, longForm(row), row);
      // Joins the two words into one, so "--columns" and "2,1" become "--columns=2,1". The value
      // has to be copied before its own word is erased, and the iterator to the option stays valid
      // because the erased word comes after it.
      const auto option = std::ranges::find(joined, longForm(row));
      *option += "=" + *std::next(option);
      joined.erase(std::next(option));
      EXPECT_NE(parseCommandLine(joined).kind, CommandKind::Usage) << *option << " in " << place;
    }
  }
}

TEST(OptionTable, ImportTakesEveryFormOfItsOptions) {
  // The first form joins values with "=" and puts the options before the operands. The second
  // shortens the option names, gives values as separate words and mixes options with operands.
  // "semicolon" and ";" must end up as the same separator.
  const std::vector<std::vector<std::string>> forms = {
      {"import", "--encoding=windows-1252", "--separator=semicolon", "--columns=2,1", "IN", "NAME"},
      {"import", "IN", "--enc", "windows-1252", "--sep", ";", "NAME", "--col", "2,1"},
  };
  for (const auto& arguments : forms) {
    const CommandLine line = parseCommandLine(arguments);
    // An ASSERT, because the next line follows line.command, which is of use only if the parse
    // found a command.
    ASSERT_EQ(line.kind, CommandKind::Command) << line.usageError;
    EXPECT_EQ(line.command->name, "import");
    EXPECT_EQ(line.operands, (std::vector<std::string>{"IN", "NAME"}));
    EXPECT_EQ(line.importOptions.encoding, "windows-1252");
    EXPECT_EQ(line.importOptions.separator, ";");
    // The word's column comes first, so the word is read from column 2 and the definition from
    // column 1.
    EXPECT_EQ(line.importOptions.columns, (PairColumns{2, 1}));
    EXPECT_FALSE(line.importOptions.header);
  }
}

TEST(OptionTable, ImportsSwitchesAndTextsSetTheirOwnField) {
  const CommandLine line =
      parseCommandLine({"import", "--tsv", "--substitute", "--header", "--html", "--glyphs",
                        "--split", "--comment=Mes mots", "in", "n"});
  ASSERT_EQ(line.kind, CommandKind::Command) << line.usageError;
  const ImportOptions& options = line.importOptions;
  EXPECT_EQ(options.separator, "\t");
  EXPECT_TRUE(options.substitute && options.header && options.html && options.glyphs &&
              options.split);
  EXPECT_EQ(options.comment, "Mes mots");
  // The same switches left out must stay off, which shows that the values above came from the
  // options and not from the defaults.
  const CommandLine plain = parseCommandLine({"import", "--csv", "in", "n"});
  EXPECT_EQ(plain.importOptions.separator, ",");
  EXPECT_FALSE(plain.importOptions.substitute || plain.importOptions.header ||
               plain.importOptions.html || plain.importOptions.glyphs || plain.importOptions.split);
  // Having no comment at all is kept apart from an empty one, hence has_value() and not a
  // comparison with "".
  EXPECT_FALSE(plain.importOptions.comment.has_value());
  EXPECT_EQ(
      parseCommandLine({"import", "--separator", "\xC2\xB7", "in", "n"}).importOptions.separator,
      "\xC2\xB7");  // one character of two bytes
}

TEST(OptionTable, TheProgramsOptionsSetItsSettings) {
  // Two short options share one dash: q sets quiet and r turns the quiz direction round from the
  // default checked below.
  const CommandLine line = parseCommandLine({"-qr", "--directory=."});
  ASSERT_EQ(line.kind, CommandKind::Interactive) << line.usageError;
  EXPECT_TRUE(line.settings.quiet);
  EXPECT_EQ(line.settings.quizDirection, QuizDirection::DefinitionFromWord);
  EXPECT_EQ(line.settings.directory, ".");
  // No arguments at all is a valid line that leaves each setting at its default, with an empty
  // directory when none was named.
  const CommandLine plain = parseCommandLine({});
  EXPECT_FALSE(plain.settings.quiet);
  EXPECT_EQ(plain.settings.quizDirection, QuizDirection::WordFromDefinition);
  EXPECT_EQ(plain.settings.directory, "");
}

TEST(OptionTable, ValuesThatMeanNothingAreUsageErrors) {
  // Messages quote the option as it was typed, so the shortened "--dir" is not spelled out.
  // /dev/null exists but is no directory, while a path that does not exist gets the system's own
  // error text. Columns count from 1, which rules out "0,1", and "2,2" would take word and
  // definition from the same column.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--reverse=x"}, "option '--reverse' takes no value"},
      {{"--quiet=1"}, "option '--quiet' takes no value"},
      {{"-C"}, "option '-C' needs a value: DIR"},
      {{"-C", "/dev/null"}, "option '-C' names '/dev/null', not a directory"},
      {{"--dir=/no/such/place"},
       "option '--dir' names '/no/such/place': No such file or directory"},
      {{"-q", "import", "i", "n"}, "option '-q' does not apply to import"},
      {{"import", "--tsv", "--csv", "i", "n"},
       "option '--csv' names a separator other than the one given before"},
      {{"import", "--separator", "a\"b", "i", "n"},
       "option '--separator' takes a text without a double quote or a line end, or a name: tab, "
       "comma, pipe, semicolon, colon or space"},
      {{"import", "--record-separator=", "i", "n"},
       "option '--record-separator' takes what --separator takes"},
      {{"import", "--header", "--no-header", "i", "n"},
       "option '--no-header' cannot stand with --header"},
      {{"import", "--columns", "2,2", "i", "n"},
       "option '--columns' takes two different columns from 1, the word's and the definition's"},
      {{"import", "--columns=0,1", "i", "n"},
       "option '--columns' takes two different columns from 1, the word's and the definition's"},
      {{"import", "i", "n", "--comment"}, "option '--comment' needs a value: TEXT"},
      {{"export", "--csv", "l"}, "unknown option '--csv' for export"},
  };
  for (const auto& [arguments, error] : cases) {
    const CommandLine line = parseCommandLine(arguments);
    EXPECT_EQ(line.kind, CommandKind::Usage) << arguments.front();
    EXPECT_EQ(line.usageError, error) << arguments.front();
  }
  // The same separator twice is one separator.
  EXPECT_EQ(parseCommandLine({"import", "--csv", "--separator=comma", "i", "n"}).kind,
            CommandKind::Command);
}

}  // namespace
}  // namespace lexibox
