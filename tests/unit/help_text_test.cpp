// SPDX-License-Identifier: MIT
// --help and the completion's listing, made from the program's tables: every
// shown row is in both, the hidden ones in neither, and help fits the screen.
#include "app/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace lexibox {
namespace {

// A line end at the text's end adds no empty line, so back() is the last line that holds text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text with every run of blanks and line ends made one blank, so that a
// paragraph can be found whatever its wrapping.
std::string flowed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    // Blanks at the beginning are dropped altogether, but a run at the end leaves one: "  a\n
    // b\n" becomes "a b ".
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The leading blank is part of the result, so callers append it directly and an option without a
// value leaves no gap.
std::string valueText(const OptionRow& row) {
  return row.value.empty() ? "" : " " + std::string(row.value);
}

TEST(HelpText, ListsEveryShownOptionWithItsValueAndHelp) {
  const std::string help = flowed(helpText(programTables()));
  for (const OptionRow& row : optionTable()) {
    const std::string names =
        row.shortName != 0 ? shortForm(row) + ", " + longForm(row) : longForm(row);
    const std::string entry = names + valueText(row) + " " + std::string(row.help);
    // An empty help text marks a hidden option. Its long form is sought anywhere in the help, so
    // it must not even occur as the beginning of a shown option's name.
    if (row.help.empty()) {
      EXPECT_EQ(help.find(longForm(row)), std::string::npos) << "hidden " << row.longName;
    } else {
      // The entry is flowed like the help, or a line end or double blank in the table's text would
      // keep it from being found.
      EXPECT_NE(help.find(flowed(entry)), std::string::npos) << entry;
    }
  }
}

// A distribution's address for bug reports is the last line, and without one
// the exit statuses are.
TEST(HelpText, EndsWithWhereToReportABugOnlyWhenTheBuildNamesIt) {
  const std::vector<std::string> plain = linesOf(helpText(programTables()));
  ASSERT_FALSE(plain.empty());
  EXPECT_TRUE(plain.back().starts_with("Exit status: ")) << plain.back();
  const std::string url = "https://bugs.example.org/lexibox";
  const std::vector<std::string> named = linesOf(helpText(programTables(), url));
  // Must hold before the comparison below, which reads as many lines from `named` as `plain` has.
  ASSERT_EQ(named.size(), plain.size() + 1);
  EXPECT_EQ(named.back(), "Report bugs at " + url);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), named.begin()));
}

TEST(HelpText, GivesEveryCommandItsFormAndSummary) {
  const std::string raw = helpText(programTables());
  const std::string help = flowed(raw);
  // The first form gives each option of the program on the terminal, in the
  // table's order ("[-C DIR]"), and nothing else.
  const std::string first = raw.substr(0, raw.find('\n'));
  std::string forms = "Usage: lexibox";
  for (const OptionRow& row : optionTable()) {
    // Left out are hidden options, those marked endsLine and those that do not stand on the
    // terminal.
    if (row.help.empty() || row.endsLine || !standsIn(row, ON_TERMINAL)) continue;
    const std::string shown = row.shortName != 0 ? shortForm(row) : longForm(row);
    forms += " [" + shown + valueText(row) + "]";
  }
  forms += " " + operandsText(programOperands());
  EXPECT_EQ(first, forms);
  // This and the next check use fixed text, because `forms` is built with the program's own
  // helpers and would share a mistake made in them.
  EXPECT_TRUE(first.ends_with(" [LIST]")) << first;
  EXPECT_NE(first.find(" [-C DIR]"), std::string::npos) << first;
  for (const CommandRow& command : commandTable()) {
    const std::string name(command.name);
    // Sought in the unflowed text, since flowing would fold the seven blanks of the indent. The
    // blank after the name keeps a longer command name from matching.
    EXPECT_NE(raw.find("       lexibox " + name + " "), std::string::npos) << name;
    EXPECT_NE(help.find(name + " " + operandsText(command) + " " + flowed(command.summary)),
              std::string::npos)
        << name;
  }
  EXPECT_NE(raw.find("       lexibox import [OPTION]... INPUT NAME\n"), std::string::npos);
  EXPECT_NE(raw.find("       lexibox export [OPTION]... LIST [OUTPUT]\n"), std::string::npos);
  EXPECT_NE(raw.find("       lexibox --help | --version\n"), std::string::npos);
}

TEST(HelpText, EveryLineFitsTheScreen) {
  for (const std::string& line : linesOf(helpText(programTables()))) {
    // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and are
    // passed over, so \xC3\xA9 counts once. The longest line allowed is 79.
    const auto columns =
        std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LT(columns, 80) << line;
  }
}

TEST(HelpText, UsageHintNamesTheOptionThatShowsHelp) {
  const std::string hint = usageHint(programTables());
  EXPECT_EQ(hint, "Try 'lexibox --help' for more information.");
  // Skips the quote and "lexibox ", 1 + 8 characters, so that `named` begins at "--help"; the text
  // up to the next quote is then parsed as a user would give it.
  const std::string named = hint.substr(hint.find('\'') + 9);
  const CommandLine asked = parseCommandLine({std::string(named.substr(0, named.find('\'')))});
  EXPECT_EQ(asked.kind, CommandKind::Help);
}

TEST(OptionListing, NamesEveryShownOptionInEveryPlaceItStands) {
  const std::vector<std::string> lines = linesOf(optionListing(programTables()));
  std::vector<std::string_view> places{ON_TERMINAL};
  for (const CommandRow& command : commandTable()) places.push_back(command.name);
  std::size_t options = 0;
  for (const OptionRow& row : optionTable()) {
    for (const std::string_view place : places) {
      // The blank at the end keeps an option from matching the line of another whose name merely
      // begins with its own.
      const std::string prefix = "option " + std::string(place) + " " + longForm(row) + " ";
      const auto found = std::ranges::find_if(
          lines, [&](const std::string& line) { return line.starts_with(prefix); });
      const bool listed = !row.help.empty() && standsIn(row, place);
      // Fatal on a mismatch, because `found` is dereferenced below and must not be the end there.
      ASSERT_EQ(found != lines.end(), listed) << prefix;
      // An option with a short form has a second line for it, like "option lexibox -C
      // directories", so it counts twice in each place.
      options += listed ? (row.shortName != 0 ? 2 : 1) : 0;
      if (!listed) continue;
      // What it takes: nothing ("-"), or what the completion offers.
      EXPECT_EQ(found->substr(prefix.size()) == "-", row.value.empty()) << *found;
      if (row.choices != nullptr) {
        EXPECT_TRUE(found->ends_with(" " + std::string(row.choices().back()))) << *found;
      }
    }
  }
  // The loop looks up long forms alone; the total also catches a missing short form or an option
  // line that no row of the table accounts for.
  EXPECT_EQ(std::ranges::count_if(
                lines, [](const std::string& line) { return line.starts_with("option "); }),
            static_cast<std::ptrdiff_t>(options));
  EXPECT_NE(std::ranges::find(lines, "option lexibox -C directories"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "command export lists outputs"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "command import files lists"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "operands lexibox lists"), lines.end());
}

}  // namespace
}  // namespace lexibox
