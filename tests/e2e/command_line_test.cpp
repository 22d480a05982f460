// SPDX-License-Identifier: MIT
// The real program run with arguments and no terminal: help, version, usage
// errors, export of list files as UTF-8 text and import of text as list files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty/file_bytes.h"
#include "support/pty/menu_screen.h"
#include "support/pty/plain_run.h"
#include "support/pty/pty_session.h"
#include "support/scoped_locale_environment.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;
using test_support::entriesOf;

// Generous: a run is killed only if it hangs; no test waits this long.
constexpr std::chrono::seconds RUN_LIMIT{60};

// A directory of the test's own, where the program runs; removed at the end.
class CommandLineTest : public ::testing::Test {
 protected:
  // Runs lexibox with `arguments`, standard input read from `input` (a file
  // of the directory, or /dev/null).
  // Runs lexibox import with `options`, from in.txt to the list mots.
  PlainRunResult importMots(const std::vector<std::string>& options) {
    // The options go between the command word and the two names, so {"--tsv"} runs "lexibox import
    // --tsv in.txt mots". The calling test must have written in.txt first. Because the names are
    // fixed here, the tables below can spell out whole reports, which begin with "in.txt:" for a
    // place in the text and name mots.vcb when nothing is saved.
    std::vector<std::string> arguments = {"import"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"in.txt", "mots"});
    return lexibox(arguments);
  }

  // The arguments are taken by value, so putting the program's path in front as argument 0 changes
  // this copy alone; callers that loop over a table still print their own rows in failure
  // messages. Without an input name, standard input is /dev/null, so a run that reads it meets the
  // end at once and does not wait for text until RUN_LIMIT.
  PlainRunResult lexibox(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), programUnderTest());
    const fs::path in = input.empty() ? fs::path("/dev/null") : directory_ / input;
    return runWithoutTerminal(arguments, directory_, in, RUN_LIMIT);
  }

  // Runs a shell command line in the directory, with $0 the program.
  PlainRunResult shell(const std::string& commandLine) {
    // The word after the command line in "sh -c" becomes $0, so commands write "$0" in quotes and
    // a program path holding blanks stays one word. Tests come here for what a plain argument list
    // cannot express: redirections, pipelines and ulimit. The status is the shell's own, which is
    // that of the last command in a pipeline; commands that start with exec replace the shell, so
    // status and signals are then the program's.
    return runWithoutTerminal({"/bin/sh", "-c", commandLine, programUnderTest()}, directory_,
                              "/dev/null", RUN_LIMIT);
  }

  // Give a relative name: joined to a path, an absolute one would replace directory_ and land
  // outside the scratch directory. The text is a std::string, so it can hold bytes 0 when its
  // length is given, as the UTF-16 cases need.
  void write(const std::string& name, const std::string& bytes) {
    writeBytes(directory_ / name, bytes);
  }
  std::string read(const std::string& name) { return readBytes(directory_ / name); }

  // Tests compare this set for equality, not for the presence of one name. That way a temporary
  // file, a kept old list ending in "~" or a part number too many makes the test fail, even when
  // the file it looked for is right.
  std::set<std::string> entries() const { return entriesOf(directory_); }

  // Must stay declared before directory_: members are initialised in the order of their
  // declaration, and directory_ takes its path from this one. The helpers above pass directory_ on
  // for each file and each run, so none of them depends on the test process's own working
  // directory.
  const test_support::ScratchDirectory scratch_{test_support::ScratchDirectory::Entered::No};
  const fs::path directory_ = scratch_.path();
};

// --- help, version and usage errors ---

// The words of each line of `text`.
std::vector<std::vector<std::string>> wordsOfLines(const std::string& text) {
  // Words are parted by any run of white space, so "a   b" and "a b" give the same two words and
  // the alignment of columns does not matter. An empty line gives an empty vector, which the help
  // test then refuses by its check of the size. A line feed at the end of the text adds no further
  // line.
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    // The vector is built from a pair of iterators; the default-constructed one stands for the end
    // of the stream.
    lines.emplace_back(std::istream_iterator<std::string>(words),
                       std::istream_iterator<std::string>());
  }
  return lines;
}

// Help shows every option and command the program lists for the completion,
// and the program takes each option it lists.
TEST_F(CommandLineTest, HelpShowsEveryOptionAndCommandTheProgramTakes) {
  // The program's own listing is the reference here. The test keeps no second list of options, so
  // one added to the program is checked without a change to this test, and one that the help
  // forgets is found.
  const PlainRunResult listing = lexibox({"--list-options"});
  ASSERT_EQ(listing.exitCode(), 0);
  const auto lines = wordsOfLines(listing.standardOutput);
  // An empty listing must stop the test, since both loops over the lines would then run zero times
  // and check nothing.
  ASSERT_FALSE(lines.empty());
  for (const std::string option : {"--help", "-h"}) {
    const PlainRunResult result = lexibox({option});
    EXPECT_EQ(result.exitCode(), 0) << option;
    EXPECT_EQ(result.standardError, "") << option;
    const std::string& help = result.standardOutput;
    EXPECT_TRUE(help.starts_with("Usage: lexibox ")) << option;
    EXPECT_NE(help.find("Exit status"), std::string::npos) << option;
    for (const auto& words : lines) {
      ASSERT_GE(words.size(), 2U) << listing.standardOutput;
      // The first word tells how to read the line. After "command" the second word is the name,
      // and it is looked for as "lexibox import", say, so that the bare word in some sentence of
      // the help does not count. In other lines the third word is the option as the user types it.
      const std::string& shown = words[0] == "command" ? "lexibox " + words[1] : words[2];
      EXPECT_NE(help.find(shown), std::string::npos) << option << ": " << shown;
    }
  }
  // Each of the program's options, with a value it takes, then the listing
  // (which help and version leave unread): none is refused.
  for (const auto& words : lines) {
    // The second word says whom an option belongs to. Those listed under another name than lexibox
    // are passed over, because the run built below names no command they could follow.
    if (words[0] != "option" || words[1] != "lexibox") continue;
    std::vector<std::string> arguments{words[2]};
    // The fourth word tells what value the option takes. "directories" gets ".", which exists
    // wherever the program runs; "words" gets the first of the values listed from the fifth word
    // on, and at() throws if there is none, which fails the test; "-" means no value. Anything
    // else gets "value", whose five letters also fit the limit of eight for a list name.
    if (words[3] == "directories") {
      arguments.push_back(".");
    } else if (words[3] == "words") {
      arguments.push_back(words.at(4));
    } else if (words[3] != "-") {
      arguments.push_back("value");
    }
    // Ending with the listing gives a run with an accepted option something to print and a reason
    // to end, though there is no terminal. The two checks below rest on that: status 0 and an
    // output that is not empty.
    arguments.push_back("--list-options");
    const PlainRunResult result = lexibox(arguments);
    EXPECT_EQ(result.exitCode(), 0) << words[2] << ": " << result.standardError;
    EXPECT_NE(result.standardOutput, "") << words[2];
  }
  // After a command too, help is what is asked for.
  EXPECT_EQ(lexibox({"import", "--help"}).standardOutput, lexibox({"-h"}).standardOutput);
}

TEST_F(CommandLineTest, VersionNamesTheProgramAndItsVersion) {
  for (const std::string option : {"--version", "-V"}) {
    const PlainRunResult result = lexibox({option});
    EXPECT_EQ(result.exitCode(), 0) << option;
    // The whole output is compared, so a new version number or year in the program has to be
    // changed here as well.
    EXPECT_EQ(result.standardOutput,
              "lexibox 1.1\n"
              "Copyright (c) 2026 The LEXIBOX developers\n"
              "License: MIT <https://spdx.org/licenses/MIT.html>\n")
        << option;
    EXPECT_EQ(result.standardError, "") << option;
  }
}

TEST_F(CommandLineTest, HelpAndVersionAlikeIgnoreWhatFollowsThem) {
  for (const std::string option : {"--help", "--version"}) {
    // The reference is the same option run alone, so this test holds whatever the help or version
    // text says. The word "--bogus" is chosen because by itself it ends with status 2, as the
    // table of wrong usage shows; after help or version it must go unnoticed.
    const PlainRunResult alone = lexibox({option});
    const PlainRunResult followed = lexibox({option, "extra", "--bogus"});
    EXPECT_EQ(followed.exitCode(), 0) << option;
    EXPECT_EQ(followed.standardOutput, alone.standardOutput) << option;
    EXPECT_EQ(followed.standardError, "") << option;
  }
}

TEST_F(CommandLineTest, OutputThatCannotBeWrittenIsReportedWithStatusOne) {
  for (const std::string option : {"--help", "--version"}) {
    // On Linux a write to /dev/full fails with "No space left on device", which plays a full disk.
    // Short output may sit in a buffer until the program ends, so status 1 shows that the last
    // flush is checked as well. Standard error is not redirected and still carries the message.
    const PlainRunResult result = shell("\"$0\" " + option + " >/dev/full");
    EXPECT_EQ(result.exitCode(), 1) << option;
    EXPECT_EQ(result.standardError, "lexibox: write error: No space left on device\n") << option;
  }
}

TEST_F(CommandLineTest, WrongUsageIsOneLineAndTheHintWithStatusTwo) {
  // The rows break different rules: unknown options, words too many or too few, a missing value,
  // an unusable list name, options that contradict each other, and a value given to an option that
  // takes none. "--h" after import is refused because --help, --header and --html all begin with
  // it; an abbreviation that fits a single option is understood, as "--rev" is in the next test.
  const std::vector<std::vector<std::string>> wrong = {
      {"--bogus"},
      {"-x"},
      {"foo", "bar"},
      {"--save-missed", "oubli", "oubli.vcb"},
      {"--save-missed=ninechars"},
      {"--save-missed", "a/b", "x"},
      {"-C"},
      {"-q", "export", "a"},
      {"export"},
      {"export", "a", "b", "c"},
      {"export", "--tsv", "a"},
      {"import", "in.txt"},
      {"import", "in.txt", "name", "more"},
      {"import", "--frobnicate", "in.txt", "name"},
      {"import", "--tsv", "--csv", "in.txt", "name"},
      {"import", "in.txt", "name", "--comment"},
      {"--reverse=x"},
      {"--help=x"},
      {"import", "--h", "in.txt", "name"},
      {"import", "--tsv=1", "in.txt", "name"},
  };
  // The import rows get an input that exists and holds a good pair, so that nothing but their
  // arguments can be wrong. Without it they could fail for the missing file, which ends with
  // status 1 and not 2.
  write("in.txt", "a\tb\n");
  for (const auto& arguments : wrong) {
    const PlainRunResult result = lexibox(arguments);
    // For failure messages, at most the first two arguments are shown. Taking front() needs a row
    // with at least one argument, which the table keeps to.
    const std::string shown = arguments.front() + (arguments.size() > 1 ? " " + arguments[1] : "");
    EXPECT_EQ(result.exitCode(), 2) << shown;
    EXPECT_EQ(result.standardOutput, "") << shown;
    const std::string& err = result.standardError;
    EXPECT_TRUE(err.starts_with("lexibox: ")) << shown << ": " << err;
    EXPECT_TRUE(err.ends_with("\nTry 'lexibox --help' for more information.\n")) << err;
    // Two line feeds, one for the error and one for the hint. Together with the checks of the
    // beginning and the end, this leaves no room for a second error line between them.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  }
  // Usage is judged before anything is saved: a row that got as far as importing would have left a
  // list beside in.txt.
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
}

TEST_F(CommandLineTest, TheOptionIsNamedAsWrittenInTheError) {
  // The message repeats the option up to the "=", and does not complete an abbreviation: "--rev=x"
  // is reported as '--rev', not as '--reverse'. An option that lacks its value names the kind of
  // value it wants after the colon.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--reverse=x", "option '--reverse' takes no value"},
      {"--rev=x", "option '--rev' takes no value"},
      {"--dir", "option '--dir' needs a value: DIR"},
  };
  for (const auto& [argument, error] : cases) {
    const PlainRunResult result = lexibox({argument});
    EXPECT_EQ(result.exitCode(), 2) << argument;
    EXPECT_EQ(result.standardError,
              "lexibox: " + error + "\nTry 'lexibox --help' for more information.\n");
  }
}

// --- export ---

// A list whose comment and texts hold accents, a TAB, a line feed, a carriage
// return and other bytes that show as symbols, and texts that begin with
// "#", which go in double quotes, so that no importer takes them for a
// comment.
const std::string GLYPH_LIST =
    "Verbes \x82t\x82\r\n"
    "\"\x88tre\",\"to be\"\r\n"
    "\"a\tb\",\"c\nd\"\r\n"
    "\"x\ry\",\"\x01\x7f\xdb\x1f\"\r\n"
    "\"#1\",\"# un\"\r\n"
    "\"#html:true\",\"a#\"\r\n";
// What export makes of GLYPH_LIST: three header lines, the comment after "# ", then a line for
// each pair with a tab between its texts. A byte that would act as a control becomes the symbol
// code page 437 shows for it: 9 is U+25CB, 10 is U+25D9, 13 is U+266A, 1 is U+263A. So a raw tab
// or line feed always parts fields or lines. "a#" stays bare, since only a "#" at the beginning of
// a text needs the quotes.
const std::string GLYPH_TEXT =
    "#separator:tab\n#html:false\n#lexibox:glyphs\n"
    "# Verbes \u00e9t\u00e9\n"
    "\u00eatre\tto be\n"
    "a\u25cbb\tc\u25d9d\n"
    "x\u266ay\t\u263a\u2302\u2588\u25bc\n"
    "\"#1\"\t\"# un\"\n"
    "\"#html:true\"\ta#\n";

TEST_F(CommandLineTest, ExportWritesTheScreensCharactersAsUtf8) {
  write("verbes.vcb", GLYPH_LIST);
  // Two spellings of one request: the list named without and with its suffix, and the output left
  // out or given as "-". Both must print to standard output and say nothing on standard error.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"export", "verbes"}, {"export", "verbes.vcb", "-"}}) {
    const PlainRunResult result = lexibox(arguments);
    EXPECT_EQ(result.exitCode(), 0) << arguments[1];
    EXPECT_EQ(result.standardOutput, GLYPH_TEXT) << arguments[1];
    EXPECT_EQ(result.standardError, "");
  }
}

TEST_F(CommandLineTest, ExportToAFileWritesTheSameText) {
  write("verbes.vcb", GLYPH_LIST);
  const PlainRunResult result = lexibox({"export", "verbes", "verbes.txt"});
  EXPECT_EQ(result.exitCode(), 0);
  // With a file named, the text goes there alone; nothing of it may appear on standard output as
  // well.
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(read("verbes.txt"), GLYPH_TEXT);
}

TEST_F(CommandLineTest, ExportOfAListThatCannotBeReadWritesNothing) {
  write("short.vcb", "only a comment\r\n");
  // Two ways to fail: "missing" has no file at all, while short.vcb holds a comment line and no
  // pair. Both messages name the file with its suffix though the user typed the name without it.
  // Only the beginning is compared, because the reason after it differs between the two.
  for (const std::string list : {"missing", "short"}) {
    const PlainRunResult result = lexibox({"export", list, "out.txt"});
    EXPECT_EQ(result.exitCode(), 1) << list;
    EXPECT_TRUE(result.standardError.starts_with("lexibox: " + list + ".vcb: "))
        << result.standardError;
    EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1);
    EXPECT_EQ(result.standardOutput, "");
  }
  // The named output must not be left behind, not even empty: a list that fails to load produces
  // no out.txt.
  EXPECT_EQ(entries(), std::set<std::string>{"short.vcb"});
}

// --- import ---

struct ImportCase {
  // Also the test's name, through the function at the end of the table. GoogleTest wants these
  // names distinct within a suite and takes only letters, digits and underscores in them, so a
  // blank or a hyphen here would stop the suite from registering.
  const char* name;
  std::string input;
  std::vector<std::string> options;
  std::string listFile;            // the bytes of the saved list file
  // Compared whole, so the default demands that the run print nothing. That is right where a
  // header or an option names the separator. Where the program had to find it out, its last line
  // says what it took and how many pairs it saved, and the case must spell that line out.
  std::string standardError = "";  // what it reports: substitutions only
};

// Parameters print as their names in test names and failures.
void PrintTo(const ImportCase& example, std::ostream* out) {
  *out << example.name;
}

// GoogleTest makes a new fixture object for each parameter, and with it a new scratch directory,
// so no case sees a list or an input left by another.
class ImportTest : public CommandLineTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportTest, SavesTheListFile) {
  const ImportCase& example = GetParam();
  write("in.txt", example.input);
  const PlainRunResult result = importMots(example.options);
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  // Reports come in the order of the text, the line of what was taken last. Positions are line and
  // column, counted in characters and not in bytes: in "x", tab, "A", U+2642, "B", U+2640 the two
  // signs stand at columns 4 and 6, though the first of them takes three bytes.
  EXPECT_EQ(result.standardError, example.standardError);
  // The list file's form: the comment on the first line, then a line for each pair with both texts
  // in double quotes, and CR LF after each line. A list without a comment still has its first
  // line, which is why many expected files begin with a bare "\r\n".
  EXPECT_EQ(read("mots.vcb"), example.listFile);
}

// Where neither option nor header names the separator, it is found from how the rows split. In
// "un;one, a number" and "deux;two" the semicolon gives 2 and 2 fields and the comma 2 and 1, so
// the semicolon is taken and the comma stays in its text. Glyph signs have two readings: with the
// program's own header or --glyphs, U+25CB is byte 9 again; in a foreign text with --substitute it
// becomes the letter o.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImportTest,
    ::testing::Values(
        ImportCase{"tsv_with_comment",
                   "# Mes mots\nchat\tcat\nle chien\tthe dog\n",
                   {},
                   "Mes mots\r\n\"chat\",\"cat\"\r\n\"le chien\",\"the dog\"\r\n",
                   "in.txt: tab between fields; 2 pairs\n"},
        ImportCase{"csv_with_quoted_commas",
                   "\"le, la\",\"the\"\nchat,\"cat, a pet\"\n",
                   {},
                   "\r\n\"le, la\",\"the\"\r\n\"chat\",\"cat, a pet\"\r\n",
                   "in.txt: ',' between fields; 2 pairs\n"},
        ImportCase{"line_breaks_in_a_quoted_definition_become_one_lf_each",
                   "x,\"two\r\nlines\nand\rmore\"\r\n",
                   {},
                   "\r\n\"x\",\"two\nlines\nand\nmore\"\r\n",
                   "in.txt: ',' between fields; 1 pair\n"},
        ImportCase{"line_break_in_a_quoted_word_substituted_by_a_blank",
                   "\"two\r\nwords\",x\n",
                   {"--substitute"},
                   "\r\n\"two words\",\"x\"\r\n",
                   "in.txt:1:5: U+000A stored as ' '\n"
                   "in.txt: ',' between fields; 1 pair\n"},
        ImportCase{"byte_order_mark_and_cr_lf",
                   "\xEF\xBB\xBF# c\r\na\tb\r\n\r\nc\td\r\n",
                   {},
                   "c\r\n\"a\",\"b\"\r\n\"c\",\"d\"\r\n",
                   "in.txt: tab between fields; 2 pairs\n"},
        ImportCase{
            "header_lines_of_card_exports",
            "#separator:tab\n#html:false\n#columns:Front\tBack\n#tags column:3\nfront\tback\n",
            {"--comment", "From cards"},
            "From cards\r\n\"front\",\"back\"\r\n"},
        ImportCase{
            "separator_header_decides", "#separator:Comma\na;b,c\n", {}, "\r\n\"a;b\",\"c\"\r\n"},
        ImportCase{
            "separator_named_semicolon", "#separator:Semicolon\na;b\n", {}, "\r\n\"a\",\"b\"\r\n"},
        ImportCase{"separator_named_pipe", "#separator:Pipe\na|b\n", {}, "\r\n\"a\",\"b\"\r\n"},
        ImportCase{"separator_named_colon", "#separator:Colon\na:b\n", {}, "\r\n\"a\",\"b\"\r\n"},
        ImportCase{"separator_named_space", "#separator:Space\na b\n", {}, "\r\n\"a\",\"b\"\r\n"},
        ImportCase{"separator_as_its_character", "#separator:;\na;b\n", {}, "\r\n\"a\",\"b\"\r\n"},
        ImportCase{"separator_option_of_any_character",
                   "un\xC2\xB7one\n",
                   {"--separator", "\xC2\xB7"},
                   "\r\n\"un\",\"one\"\r\n"},
        ImportCase{"separator_told_by_the_rows_that_split_alike",
                   "un;one, a number\ndeux;two\n",
                   {},
                   "\r\n\"un\",\"one, a number\"\r\n\"deux\",\"two\"\r\n",
                   "in.txt: ';' between fields; 2 pairs\n"},
        ImportCase{"separator_of_several_characters",
                   "le chien - the dog\nun - \"one - the number\"\n",
                   {"--separator", " - "},
                   "\r\n\"le chien\",\"the dog\"\r\n\"un\",\"one - the number\"\r\n"},
        ImportCase{"columns_header_row_skipped_and_tags_column_ignored",
                   "#separator:tab\n#columns:Front\tBack\tTags\n#tags column:3\nFront\tBack\tTags\n"
                   "aller\tto go\tverbs\n",
                   {},
                   "\r\n\"aller\",\"to go\"\r\n"},
        ImportCase{"word_of_67_characters_kept_whole",
                   std::string(67, 'w') + "\tlong\n",
                   {},
                   "\r\n\"" + std::string(67, 'w') + "\",\"long\"\r\n",
                   "in.txt: tab between fields; 1 pair\n"},
        ImportCase{"quoted_field_in_tsv",
                   "\"le, la\"\tthe\n",
                   {},
                   "\r\n\"le, la\",\"the\"\r\n",
                   "in.txt: tab between fields; 1 pair\n"},
        ImportCase{"forced_tsv", "a,b\tc\n", {"--tsv"}, "\r\n\"a,b\",\"c\"\r\n"},
        ImportCase{"forced_csv", "a;b,c\n", {"--csv"}, "\r\n\"a;b\",\"c\"\r\n"},
        ImportCase{"decomposed_accent",
                   "cafe\xCC\x81\tcoffee\n",
                   {},
                   "\r\n\"caf\x82\",\"coffee\"\r\n",
                   "in.txt: tab between fields; 1 pair\n"},
        ImportCase{"own_text_header_brings_every_glyph_back_as_its_byte",
                   "#separator:tab\n#html:false\n#lexibox:glyphs\n# "
                   "\u263a\nx\u25cby\t\u25d9\u266a\u2302\n",
                   {},
                   "\x01\r\n\"x\ty\",\"\n\r\x7f\"\r\n"},
        // Blanks are the text of an export: its fields keep them at both
        // ends, and a pair with an empty word stays a pair.
        ImportCase{"own_text_keeps_blanks_and_empty_words",
                   "#lexibox:glyphs\n# c\n a \t b \n\tx\n",
                   {},
                   "c\r\n\" a \",\" b \"\r\n\"\",\"x\"\r\n"},
        // Where an emoji stood between blanks, one blank is left; blanks the
        // text had elsewhere stay as they were.
        ImportCase{"substitute_closes_the_gap_of_a_drop_only",
                   "mot  double \xf0\x9f\x91\x8d  fin\tx\n",
                   {"--substitute"},
                   "\r\n\"mot  double fin\",\"x\"\r\n",
                   "in.txt:1:13: '\U0001F44D' (U+1F44D) dropped: code page 437 has no form of "
                   "it\n"
                   "in.txt: tab between fields; 1 pair\n"},
        // A no-break space inside a word stays as a blank, one at its end goes.
        ImportCase{"no_break_space_kept_inside_and_dropped_at_the_end",
                   "oui\xc2\xa0!\xc2\xa0\tyes\n",
                   {},
                   "\r\n\"oui !\",\"yes\"\r\n",
                   "in.txt:1:4: U+00A0 stored as a plain blank\n"
                   "in.txt:1:6: U+00A0 dropped at a field's end\n"
                   "in.txt: tab between fields; 1 pair\n"},
        ImportCase{"glyphs_option_reads_an_export_made_before_the_header",
                   "# \u263a\nx\u25cby\t\u25d9\u266a\u2302\n",
                   {"--glyphs"},
                   "\x01\r\n\"x\ty\",\"\n\r\x7f\"\r\n"},
        ImportCase{
            "control_glyphs_of_foreign_text_substituted",
            "# Ctl\nx\tA\u2642B\u2640C\u221fD\u2194E\u25b2F\u25bcG\u2022\u25cb\u25d9\u266a\n",
            {"--substitute"},
            "Ctl\r\n\"x\",\"A(m)B(f)CLD<->E^FvG*oo*\"\r\n",
            "in.txt:2:4: '\u2642' (U+2642) stored as '(m)'\n"
            "in.txt:2:6: '\u2640' (U+2640) stored as '(f)'\n"
            "in.txt:2:8: '\u221f' (U+221F) stored as 'L'\n"
            "in.txt:2:10: '\u2194' (U+2194) stored as '<->'\n"
            "in.txt:2:12: '\u25b2' (U+25B2) stored as '^'\n"
            "in.txt:2:14: '\u25bc' (U+25BC) stored as 'v'\n"
            "in.txt:2:16: '\u2022' (U+2022) stored as '*'\n"
            "in.txt:2:17: '\u25cb' (U+25CB) stored as 'o'\n"
            "in.txt:2:18: '\u25d9' (U+25D9) stored as 'o'\n"
            "in.txt:2:19: '\u266a' (U+266A) stored as '*'\n"
            "in.txt: tab between fields; 1 pair\n"},
        ImportCase{"comment_option_yields_to_the_input",
                   "#\na\tb\n",
                   {"--comment", "unused"},
                   "\r\n\"a\",\"b\"\r\n",
                   "in.txt: tab between fields; 1 pair\n"},
        ImportCase{"hash_is_ordinary_after_the_comment",
                   "# c\n#x:y\tz\n# d\te\n",
                   {},
                   "c\r\n\"#x:y\",\"z\"\r\n\"# d\",\"e\"\r\n",
                   "in.txt: tab between fields; 2 pairs\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// --- files as other programs write them ---

// An input file of tests/e2e/fixtures/import, byte for byte as a spreadsheet,
// an editor or a flashcard program wrote it.
struct FixtureCase {
  const char* name;
  // A file name within the fixture directory. It appears in no expected report, since the test
  // copies the file to in.txt before the run.
  const char* fixture;
  // With --columns the first number picks the word and the second the definition, so "3,1" takes
  // the third field as the word and the first as its definition.
  std::vector<std::string> options;
  // The empty string can stand for a refusal because no saved list is empty: even one without a
  // comment begins with a CR LF.
  std::string listFile;            // the bytes of the saved list file; empty: nothing saved
  std::string standardError = "";  // all it reports
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// FixtureCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const FixtureCase& example, std::ostream* out) {
  *out << example.name;
}

class FixtureImportTest : public CommandLineTest,
                          public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(FixtureImportTest, SavesWhatTheFileMeans) {
  const FixtureCase& example = GetParam();
  // LEXIBOX_SOURCE_DIR must be defined by the build as the root of the source tree. The fixtures
  // are files and not literals because their encoding, marks and line ends are what is tested: an
  // editor or a checkout that converts them changes the case. The run works on a copy, so the
  // fixture itself is only read.
  write("in.txt",
        readBytes(fs::path(LEXIBOX_SOURCE_DIR) / "tests/e2e/fixtures/import" / example.fixture));
  const PlainRunResult result = importMots(example.options);
  // Compared before the branch, since a refusal and a success both have a report, and on a failure
  // its text tells more than the status does.
  EXPECT_EQ(result.standardError, example.standardError);
  if (example.listFile.empty()) {
    EXPECT_EQ(result.exitCode(), 1);
    // A refusal must leave the copy of the input alone in the directory: no list, and no
    // half-written file.
    EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
  } else {
    EXPECT_EQ(result.exitCode(), 0);
    EXPECT_EQ(read("mots.vcb"), example.listFile);
  }
}

// Several fixtures come twice or more: first refused with a hint, then read with the options that
// hint names, as with iso8859_15.csv, cards_on_one_line.csv and dash_separated.txt. Keep such
// cases together when a message changes, for they show that the advice works. A remark that
// applies more than once is given once, at its first place, with a count: four no-break spaces at
// the ends of fields make one line saying "4 times, the first here".
INSTANTIATE_TEST_SUITE_P(
    Files, FixtureImportTest,
    ::testing::Values(
        FixtureCase{"unicode_text_from_a_spreadsheet",
                    "unicode_text_utf16le.txt",
                    {"--header"},
                    "\r\n\"\x88tre\",\"to be\"\r\n\"\x82t\x82\",\"summer\"\r\n",
                    "in.txt: tab between fields, first row skipped as a header; 2 pairs\n"},
        FixtureCase{"utf16_big_endian_by_its_mark",
                    "utf16be.txt",
                    {},
                    "\r\n\"\x88tre\",\"to be\"\r\n",
                    "in.txt: tab between fields; 1 pair\n"},
        FixtureCase{"utf32_by_its_mark",
                    "utf32le.txt",
                    {},
                    "\r\n\"\x88tre\",\"to be\"\r\n",
                    "in.txt: tab between fields; 1 pair\n"},
        FixtureCase{"latin1_by_name",
                    "latin1.txt",
                    {"--encoding", "latin1"},
                    "\r\n\"\x88tre\",\"to be\"\r\n\"\x82t\x82\",\"summer\"\r\n",
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"iso_8859_15_named_with_the_word_as_each_encoding_reads_it",
                    "iso8859_15.csv",
                    {},
                    "",
                    "in.txt:1:2: byte 0xBD is not UTF-8; the text is in another encoding: "
                    "'c\xC2\xBDur' as windows-1252 (--encoding windows-1252), 'c\xC5\x93ur' as "
                    "ISO-8859-15 (--encoding ISO-8859-15), 'c\xCE\xA9ur' as Mac Roman (--encoding "
                    "MACINTOSH)\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"iso_8859_15_read_as_its_hint_says",
                    "iso8859_15.csv",
                    {"--encoding", "ISO-8859-15", "--substitute"},
                    "\r\n\"coeur\",\"heart\"\r\n\"OEuvre\",\"work\"\r\n",
                    "in.txt:1:2: '\xC5\x93' (U+0153) stored as 'oe'\n"
                    "in.txt:2:1: '\xC5\x92' (U+0152) stored as 'OE'\n"
                    "in.txt: ';' between fields; 2 pairs\n"},
        FixtureCase{"mac_roman_named_with_the_word_as_each_encoding_reads_it",
                    "mac_roman.csv",
                    {},
                    "",
                    "in.txt:1:4: byte 0x8E is not UTF-8; the text is in another encoding: "
                    "'caf\xC5\xBD' as windows-1252 (--encoding windows-1252), 'caf\xC3\xA9' as "
                    "Mac Roman (--encoding MACINTOSH)\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"mac_roman_read_as_its_hint_says",
                    "mac_roman.csv",
                    {"--encoding", "MACINTOSH"},
                    "\r\n\"caf\x82\",\"coffee\"\r\n\"\x82"
                    "cole\",\"school\"\r\n",
                    "in.txt: ',' between fields; 2 pairs\n"},
        FixtureCase{"semicolons_in_comma_separated_definitions_refused",
                    "comma_definitions_with_semicolons.csv",
                    {},
                    "",
                    "in.txt:1: the separator cannot be told: each of the first 2 rows splits "
                    "alike at ';', into 2 fields (--separator semicolon) and at ',', into 2 "
                    "fields (--separator comma); name the one that parts the word from the "
                    "definition\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"semicolons_in_comma_separated_definitions_named",
                    "comma_definitions_with_semicolons.csv",
                    {"--separator", "comma"},
                    "\r\n\"aller\",\"to go; to leave\"\r\n\"venir\",\"to come; to arrive\"\r\n"},
        FixtureCase{"commas_in_pipe_separated_definitions",
                    "pipe_definitions_with_commas.txt",
                    {},
                    "\r\n\"aller\",\"to go, to leave\"\r\n\"parler\",\"to speak, to "
                    "talk\"\r\n\"\x88tre\",\"to be\"\r\n",
                    "in.txt: '|' between fields; 3 pairs\n"},
        FixtureCase{"a_missing_definition_said_as_such",
                    "missing_definition.csv",
                    {},
                    "",
                    "in.txt:2: no definition: the word stands alone on its line, with no ',' "
                    "after it\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"a_hash_line_among_the_pairs_said_as_such",
                    "lesson_heading.txt",
                    {},
                    "",
                    "in.txt:3: this line begins with '#' among the pairs, where it is read as a "
                    "pair, and holds no definition: headers and the comment stand only before "
                    "the first pair; remove it or move it there\n"
                    "lexibox: mots.vcb not written: 1 error\n"},
        // The columns hint would drop " to talk": the message points at the
        // field too many instead.
        FixtureCase{"an_extra_separator_in_a_field_wants_quotes",
                    "extra_comma.csv",
                    {},
                    "",
                    "in.txt:2:17: field 3 begins here, after ','; a pair line holds two fields, "
                    "the word and the definition; if ',' belongs to a text, put that text "
                    "between double quotes\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"cards_on_one_line_named_with_both_options",
                    "cards_on_one_line.csv",
                    {},
                    "",
                    "in.txt:1: the separator cannot be told: the first row splits alike at ';', "
                    "into 3 fields (--separator semicolon) and at ',', into 4 fields "
                    "(--separator comma); name the one that parts the word from the "
                    "definition; for cards on one line parted by ';', --separator comma "
                    "--record-separator semicolon\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"cards_on_one_line_with_the_record_separator",
                    "cards_on_one_line.csv",
                    {"--separator", "comma", "--record-separator", "semicolon"},
                    "\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n\"oiseau\",\"bird\"\r\n"},
        FixtureCase{"cards_on_one_line_hinted_when_the_separator_is_named",
                    "cards_on_one_line.csv",
                    {"--csv"},
                    "",
                    "in.txt:1: a pair line holds two fields, the word and the definition; this "
                    "one holds 4; if it holds several cards parted by ';', add "
                    "--record-separator semicolon\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"a_written_separator_hinted_where_it_fits",
                    "dash_separated.txt",
                    {},
                    "",
                    "in.txt:1: no definition: the word stands alone on its line, with no tab "
                    "after it; if ' - ' parts the word from the definition, add --separator "
                    "' - '\n"
                    "in.txt:2: no definition: the word stands alone on its line, with no tab "
                    "after it; if ' - ' parts the word from the definition, add --separator "
                    "' - '\nlexibox: mots.vcb not written: 2 errors\n"},
        FixtureCase{"a_written_separator_followed",
                    "dash_separated.txt",
                    {"--separator", " - "},
                    "\r\n\"le chien\",\"the dog\"\r\n\"le chat\",\"the cat\"\r\n"},
        FixtureCase{"header_row_guessed_and_said",
                    "french_spreadsheet.csv",
                    {"--encoding", "windows-1252"},
                    "\r\n\"\x88tre\",\"to be\"\r\n\"\x82t\x82\",\"summer\"\r\n\"gar\x87on\","
                    "\"boy\"\r\n",
                    "in.txt: ';' between fields, first row skipped as a header; 3 pairs\n"},
        FixtureCase{"header_row_kept_as_a_pair_when_asked",
                    "french_spreadsheet.csv",
                    {"--encoding", "windows-1252", "--no-header"},
                    "\r\n\"mot\",\"d\x82"
                    "finition\"\r\n\"\x88tre\",\"to be\"\r\n\"\x82t\x82\","
                    "\"summer\"\r\n\"gar\x87on\",\"boy\"\r\n",
                    "in.txt: ';' between fields; 4 pairs\n"},
        FixtureCase{"not_utf8_fails_once_with_the_cure",
                    "latin1.txt",
                    {},
                    "",
                    "in.txt:1:1: byte 0xEA is not UTF-8; the text is in another encoding: "
                    "'\xC3\xAAtre' as windows-1252 (--encoding windows-1252) or ISO-8859-15 "
                    "(--encoding ISO-8859-15), '\xC3\x8Dtre' as Mac Roman (--encoding "
                    "MACINTOSH)\nlexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"utf8_named_and_not_so",
                    "latin1.txt",
                    {"--encoding", "UTF-8"},
                    "",
                    "in.txt: byte 0xEA at offset 0 is no character of UTF-8\n"
                    "lexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"french_spreadsheet_csv",
                    "french_spreadsheet.csv",
                    {"--encoding", "windows-1252", "--header"},
                    "\r\n\"\x88tre\",\"to be\"\r\n\"\x82t\x82\",\"summer\"\r\n\"gar\x87on\","
                    "\"boy\"\r\n",
                    "in.txt: ';' between fields, first row skipped as a header; 3 pairs\n"},
        FixtureCase{"header_only_file",
                    "header_only.csv",
                    {"--header"},
                    "",
                    "in.txt: no pairs: a list needs at least one word and its definition\n"
                    "lexibox: mots.vcb not written: 1 error\n"},
        FixtureCase{"three_columns_with_columns",
                    "three_columns.csv",
                    {"--columns", "1,2"},
                    "\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n",
                    "in.txt: ',' between fields; 2 pairs\n"},
        FixtureCase{"three_columns_picked_in_another_order",
                    "three_columns.csv",
                    {"--columns", "3,1"},
                    "\r\n\"le chat dort\",\"chat\"\r\n\"un chien, deux chiens\",\"chien\"\r\n",
                    "in.txt: ',' between fields; 2 pairs\n"},
        FixtureCase{"three_columns_need_columns",
                    "three_columns.csv",
                    {},
                    "",
                    "in.txt:1: a pair line holds two fields, the word and the definition; this one "
                    "holds 3; to take the word and the definition from two of them and ignore the "
                    "rest, add --columns 1,2\n"
                    "in.txt:2: a pair line holds two fields, the word and the definition; this one "
                    "holds 3; to take the word and the definition from two of them and ignore the "
                    "rest, add --columns 1,2\n"
                    "lexibox: mots.vcb not written: 2 errors\n"},
        FixtureCase{"trailing_separators_ignored_an_empty_definition_kept",
                    "trailing_separators.csv",
                    {},
                    "\r\n\"un\",\"one\"\r\n\"deux\",\"two\"\r\n\"trois\",\"\"\r\n",
                    "in.txt: ',' between fields; 3 pairs\n"},
        FixtureCase{"blanks_around_csv_fields_dropped",
                    "blanks_around_fields.csv",
                    {},
                    "\r\n\"le chat\",\"the cat\"\r\n\"parler\",\"to speak\"\r\n\"un\",\"one\"\r\n",
                    "in.txt: ',' between fields; 3 pairs\n"},
        FixtureCase{"no_break_and_thin_spaces_become_plain_blanks",
                    "no_break_spaces.txt",
                    {"--substitute"},
                    "\r\n\"Qu'est-ce ?\",\"What is it?\"\r\n\"\xAE mot \xAF\",\"word\"\r\n"
                    "\"1 000\",\"thousand\"\r\n\"Oui !\",\"Yes!\"\r\n",
                    "in.txt:1:3: '\u2019' (U+2019) stored as '''\n"
                    "in.txt:1:10: U+00A0 stored as a plain blank, 2 times, the first here\n"
                    "in.txt:2:2: U+202F stored as a plain blank, 2 times, the first here\n"
                    "in.txt:3:2: U+2009 stored as a plain blank\n"
                    "in.txt: tab between fields; 4 pairs\n"},
        FixtureCase{"rows_of_separators_only_skipped",
                    "tab_only_rows.tsv",
                    {},
                    "\r\n\"un\",\"one\"\r\n\"deux\",\"two\"\r\n",
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"zero_width_and_direction_marks_dropped",
                    "invisible_marks.txt",
                    {},
                    "\r\n\"ab\",\"c\"\r\n\"shalom\",\"peace\"\r\n\"mid\",\"file\"\r\n",
                    "in.txt:1:2: U+200B dropped: it does not show\n"
                    "in.txt:1:6: U+200D dropped: it does not show\n"
                    "in.txt:2:1: U+200E dropped: it does not show\n"
                    "in.txt:2:8: U+200F dropped: it does not show\n"
                    "in.txt:3:1: U+FEFF dropped: it does not show\n"
                    "in.txt: tab between fields; 3 pairs\n"},
        FixtureCase{
            "marks_and_emoji_refused",
            "marks_and_emoji.txt",
            {},
            "",
            "in.txt:1:2: U+0301 has no code page 437 form; add --substitute to store the "
            "nearest it has\n"
            "in.txt:2:6: '\U0001F431' (U+1F431) has no code page 437 form; add --substitute "
            "to store the nearest it has\n"
            "lexibox: mots.vcb not written: 2 errors\n"},
        FixtureCase{"marks_and_emoji_dropped_with_substitute",
                    "marks_and_emoji.txt",
                    {"--substitute"},
                    "\r\n\"q\",\"q with an accent\"\r\n\"chat\",\"cat\"\r\n",
                    "in.txt:1:2: U+0301 dropped: code page 437 has no form of it\n"
                    "in.txt:2:6: '\U0001F431' (U+1F431) dropped: code page 437 has no form of it\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{
            "flashcard_export_with_html_and_tags",
            "flashcard_export.txt",
            {},
            "\r\n\"aller\",\"to go (irregular) & common\"\r\n\"\x82t\x82\",\"summer time\"\r\n",
            "in.txt:4:18: U+00A0 stored as a plain blank\n"
            "in.txt:5:17: U+2009 stored as a plain blank\n"},
        // The flashcard program's export of notes with every column: the
        // word and the definition are the note's first two fields.
        FixtureCase{
            "flashcard_full_export_takes_the_note_fields",
            "flashcard_full_export.txt",
            {},
            "\r\n\"aller\",\"to go\"\r\n\"\x88tre\",\"to be\"\r\n\"le chat\",\"the cat\"\r\n"},
        FixtureCase{"flashcard_full_export_with_its_columns_named",
                    "flashcard_full_export_columns.txt",
                    {},
                    "\r\n\"aller\",\"to go\"\r\n\"le chat\",\"the cat\"\r\n"},
        FixtureCase{"flashcard_full_export_columns_option_overrides",
                    "flashcard_full_export_columns.txt",
                    {"--columns", "6,4"},
                    "\r\n\"verbs\",\"aller\"\r\n\"nouns\",\"le chat\"\r\n"},
        FixtureCase{"flashcard_deck_column_alone",
                    "flashcard_deck_column.txt",
                    {},
                    "\r\n\"aller\",\"to go\"\r\n\"le chat\",\"the cat\"\r\n"},
        FixtureCase{
            "flashcard_pictures_sounds_and_clozes_as_the_cards_show_them",
            "flashcard_media.txt",
            {},
            "\r\n\"chat.jpg\",\"le chat\"\r\n\"chien.jpg\",\"le chien\"\r\n"
            "\"bonjour.mp3\",\"hello\"\r\n\"merci\",\"thanks\"\r\n\"Paris\",\"la capitale\"\r\n"
            "\"aller partir\",\"to go, to leave\"\r\n\"merci\",\"thanks\"\r\n",
            "in.txt:7:18: a field of pictures alone read as their file names, 2 times, the "
            "first here\n"
            "in.txt:9:15: a field of sounds alone read as their file names\n"
            "in.txt:10:15: sound dropped beside the text: a quiz cannot play it, 2 times, "
            "the first here\n"
            "in.txt:11:17: cloze deletion read as its answer\n"
            "in.txt:13: a pair repeated (here that of line 10)\n"},
        FixtureCase{"unknown_header_read_as_the_comment",
                    "unknown_header.txt",
                    {},
                    "time:le temps\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n",
                    "in.txt:1: no header is named so: the line is read as the list's comment\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"html_option_without_the_header",
                    "three_columns.csv",
                    {"--html", "--columns", "1,2"},
                    "\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n",
                    "in.txt: ',' between fields, fields read as HTML; 2 pairs\n"},
        FixtureCase{"wrong_separator_given_names_the_one_the_lines_show",
                    "french_spreadsheet.csv",
                    {"--encoding", "windows-1252", "--header", "--tsv"},
                    "",
                    "in.txt:2: no definition: the word stands alone on its line, with no tab "
                    "after it; the separator seems to be semicolon: add --separator semicolon\n"
                    "in.txt:3: no definition: the word stands alone on its line, with no tab "
                    "after it; the separator seems to be semicolon: add --separator semicolon\n"
                    "in.txt:4: no definition: the word stands alone on its line, with no tab "
                    "after it; the separator seems to be semicolon: add --separator semicolon\n"
                    "lexibox: mots.vcb not written: 3 errors\n"},
        // Line ends as classic Mac OS and a spreadsheet's "CSV (Macintosh)"
        // write them, and mixed in one file edited on several systems.
        FixtureCase{"classic_mac_csv_ends_its_lines_with_a_cr_alone",
                    "mac_cr_only.csv",
                    {},
                    "\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n\"cheval\",\"horse\"\r\n",
                    "in.txt: ',' between fields; 3 pairs\n"},
        FixtureCase{"lf_cr_lf_and_a_cr_alone_in_one_file",
                    "mixed_line_ends.txt",
                    {},
                    "\r\n\"un\",\"one\"\r\n\"deux\",\"two\"\r\n\"trois\",\"three\"\r\n"
                    "\"quatre\",\"four\"\r\n",
                    "in.txt: tab between fields; 4 pairs\n"},
        // UTF-16 and UTF-32 as iconv and other converters write them, with
        // no byte-order mark: their bytes 0 tell the encoding and its order.
        FixtureCase{"utf16le_without_a_mark",
                    "utf16le_no_mark.txt",
                    {},
                    "\r\n\"chat\",\"cat\"\r\n\"\x82t\x82\",\"summer\"\r\n",
                    "in.txt: read as UTF-16LE, which its bytes 0 show, though it has no byte-order "
                    "mark\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"utf16be_without_a_mark",
                    "utf16be_no_mark.txt",
                    {},
                    "\r\n\"chat\",\"cat\"\r\n\"\x82t\x82\",\"summer\"\r\n",
                    "in.txt: read as UTF-16BE, which its bytes 0 show, though it has no byte-order "
                    "mark\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"utf32le_without_a_mark",
                    "utf32le_no_mark.txt",
                    {},
                    "\r\n\"chat\",\"cat\"\r\n\"\x82t\x82\",\"summer\"\r\n",
                    "in.txt: read as UTF-32LE, which its bytes 0 show, though it has no byte-order "
                    "mark\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"utf32be_without_a_mark",
                    "utf32be_no_mark.txt",
                    {},
                    "\r\n\"chat\",\"cat\"\r\n\"\x82t\x82\",\"summer\"\r\n",
                    "in.txt: read as UTF-32BE, which its bytes 0 show, though it has no byte-order "
                    "mark\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        // Blanks the learner does not see: a cell quoted with a blank typed
        // after the word, no-break spaces pasted from a web page.
        FixtureCase{"blanks_at_the_ends_of_quoted_fields_dropped",
                    "quoted_blanks.csv",
                    {},
                    "\r\n\"manger\",\"to eat\"\r\n\"boire\",\"to drink\"\r\n",
                    "in.txt: ',' between fields; 2 pairs\n"},
        FixtureCase{"no_break_spaces_at_the_ends_of_fields_dropped",
                    "no_break_ends.txt",
                    {},
                    "\r\n\"\x82t\x82\",\"summer\"\r\n\"hiver\",\"winter\"\r\n",
                    "in.txt:1:4: U+00A0 dropped at a field's end, 4 times, the first here\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"pairs_without_a_word_left_out_and_counted",
                    "empty_words.csv",
                    {},
                    "\r\n\"manger\",\"to eat\"\r\n\"partir\",\"\"\r\n",
                    "in.txt:2: pair left out: its word is empty, 2 times, the first here\n"
                    "in.txt:3:2: U+00A0 dropped at a field's end\n"
                    "in.txt: ';' between fields; 2 pairs\n"},
        FixtureCase{"substitute_leaves_one_blank_where_it_dropped_and_no_empty_word",
                    "emoji_substitute.txt",
                    {"--substitute"},
                    "\r\n\"le chien\",\"the dog\"\r\n\"soleil\",\"\"\r\n",
                    "in.txt:1:4: '\U0001F44D' (U+1F44D) dropped: code page 437 has no form of it, "
                    "2 times, the first here\n"
                    "in.txt:2: pair left out: its word is empty\n"
                    "in.txt:2:2: '\U0001F3FD' (U+1F3FD) dropped: code page 437 has no form of it\n"
                    "in.txt:3:8: '\u2600' (U+2600) dropped: code page 437 has no form of it\n"
                    "in.txt:3:9: U+FE0F dropped: code page 437 has no form of it\n"
                    "in.txt: tab between fields; 2 pairs\n"},
        FixtureCase{"encoding_iconv_does_not_know",
                    "latin1.txt",
                    {"--encoding", "klingon"},
                    "",
                    "in.txt: iconv knows no encoding 'klingon' (iconv --list names those it "
                    "knows)\nlexibox: mots.vcb not written: 1 error\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// What the quiz shows for a list imported from another program's file: the
// definition as stored, on its row, and the word answered as typed.
struct QuizCase {
  const char* name;
  const char* fixture;
  std::vector<std::string> options;
  // The list's comment, which the menu helper waits for to know that the right list is open. It
  // comes from the input or from --comment.
  std::string comment;     // as the preview shows it
  // Without the "Definition: " that the program puts before it. The test finds it on one row, so
  // it has to be short enough to fit there.
  std::string definition;  // as the quiz shows it
  // May differ from the input file's spelling: where that held a no-break space, the learner types
  // a plain blank, as in "oui !".
  std::string word;        // as it is typed
};

void PrintTo(const QuizCase& example, std::ostream* out) {
  *out << example.name;
}

class ImportedQuizTest : public CommandLineTest, public ::testing::WithParamInterface<QuizCase> {};

TEST_P(ImportedQuizTest, QuizShowsTheDefinitionAndTakesTheWord) {
  const QuizCase& example = GetParam();
  write("in.txt",
        readBytes(fs::path(LEXIBOX_SOURCE_DIR) / "tests/e2e/fixtures/import" / example.fixture));
  // Stops here if the import failed, since without a saved list the session would have nothing to
  // open and the test would fail later, for a reason harder to read.
  ASSERT_EQ(importMots(example.options).exitCode(), 0);
  PtySession session;
  // The import ran in the test's own directory. Only the saved bytes are handed to the session, so
  // the interactive program knows the list file and nothing of in.txt or of the options that made
  // it.
  session.writeFile("mots.vcb", read("mots.vcb"));
  ASSERT_TRUE(openListFromMenu(session, "mots", example.comment));
  // From the menu, "q" and Enter begin the quiz. The question is drawn some time after the keys
  // are sent, so the checks that follow wait for their rows and do not read the screen just once.
  session.type("q\r");
  ASSERT_TRUE(session.waitForRow(6, "Definition: " + example.definition));
  // Nothing the definition held moved the cursor: the answer field is where it belongs.
  EXPECT_TRUE(session.waitUntil("the answer field on row 7",
                                [&] { return session.rowText(7).starts_with("Word======>"); }));
  // A single answer has to bring the quiz to its end, so a fixture for this suite should hold one
  // pair only.
  EXPECT_TRUE(answerLastWordAndFinish(session, example.word));
}

// These cases follow an import to the screen. The first has signs whose own bytes would move the
// cursor, stored here as plain characters such as "(m)" and "<->"; the others show that markup,
// columns that are not part of the note, and no-break spaces are gone before the learner sees the
// text.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportedQuizTest,
    ::testing::Values(
        QuizCase{"control_glyphs_substituted",
                 "control_glyphs.txt",
                 {"--substitute"},
                 "Ctl",
                 "A(m)B(f)CLD<->E^FvG*oo*",
                 "x"},
        QuizCase{"flashcard_html",
                 "flashcard_one_card.txt",
                 {},
                 "Cards",
                 "to go (irregular) & common",
                 "aller"},
        // The note's fields, not its GUID and note type: the learner is
        // asked the back and answers the front.
        QuizCase{"flashcard_full_export_note",
                 "flashcard_full_export_one_note.txt",
                 {"--comment", "Notes"},
                 "Notes",
                 "to go (irregular)",
                 "aller"},
        QuizCase{"no_break_space_typed_as_a_blank", "no_break_one.txt", {}, "Oui", "yes", "oui !"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CommandLineTest, ImportReadsStandardInput) {
  write("in.txt", "# from a pipe\nun\tone\n");
  // "-" stands for standard input, which the second argument of lexibox() connects to in.txt in
  // the scratch directory. The program therefore never learns a file name for its input, and the
  // list gets the other name given, nombres.
  const PlainRunResult result = lexibox({"import", "-", "nombres"}, "in.txt");
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_EQ(read("nombres.vcb"), "from a pipe\r\n\"un\",\"one\"\r\n");
}

TEST_F(CommandLineTest, ImportTakesASuffixGivenWithTheNameInAnyCase) {
  write("in.txt", "a\tb\n");
  // Whatever the case of the suffix typed, it is recognised as the suffix and the file gets it in
  // small letters. Taken as part of the name, ".VCB" would make the name longer than eight
  // characters or leave a file called mots.VCB.
  for (const std::string name : {"mots.vcb", "mots.VCB", "mots.Vcb"}) {
    EXPECT_EQ(lexibox({"import", "in.txt", name}).exitCode(), 0) << name;
    EXPECT_EQ(entries(), (std::set<std::string>{"in.txt", "mots.vcb"})) << name;
    // Without this the next round would replace an existing list and keep the old one as
    // mots.vcb~, and the comparison of the directory's entries would fail.
    fs::remove(directory_ / "mots.vcb");
  }
}

// --- list names: export and import find a list as the dialogue's Open does ---

struct ExportNameCase {
  const char* what;
  std::string onDisk;  // the list file's name
  std::string named;   // the name given to export
  // "C" is there to show that the name on the command line is read as UTF-8 even when the locale
  // does not say so.
  std::string locale;  // the user's LC_ALL
};

TEST_F(CommandLineTest, ExportFindsTheListAsOpenDoes) {
  // In code page 437 the byte 0x82 is the letter that UTF-8 writes as C3 A9, so both file names of
  // that word mean the same list. The capital and mixed suffixes show that the search on disk goes
  // beyond the exact spelling typed.
  const std::vector<ExportNameCase> cases{
      {"capital suffix", "VERBS.VCB", "VERBS", "C.UTF-8"},
      {"suffix given whole", "VERBS.VCB", "VERBS.VCB", "C.UTF-8"},
      {"suffix given in another case", "verbs.vcb", "verbs.VCB", "C.UTF-8"},
      {"suffix of mixed case on disk", "verbs.Vcb", "verbs", "C.UTF-8"},
      {"UTF-8 name", "caf\xC3\xA9.vcb", "caf\xC3\xA9", "C.UTF-8"},
      {"code page 437 bytes on disk", "caf\x82.vcb", "caf\xC3\xA9", "C.UTF-8"},
      {"code page 437 bytes under C", "caf\x82.vcb", "caf\xC3\xA9", "C"},
  };
  for (const ExportNameCase& c : cases) {
    write(c.onDisk, GLYPH_LIST);
    // The program inherits the test process's environment, so the locale has to be set before the
    // run. The guard lives for one round of the loop, and a case therefore does not see the locale
    // of the one before.
    const test_support::ScopedLocaleEnvironment locale(c.locale);
    const PlainRunResult result = lexibox({"export", c.named});
    EXPECT_EQ(result.exitCode(), 0) << c.what << ": " << result.standardError;
    EXPECT_EQ(result.standardOutput, GLYPH_TEXT) << c.what;
    // Each case must find its own file: left in place, VERBS.VCB would still be there for the
    // second case, and a list from an earlier row could hide a failed search.
    fs::remove(directory_ / c.onDisk);
  }
}

// A list imported under one locale is exported under the other, both ways:
// its file is its name in UTF-8 under every locale.
TEST_F(CommandLineTest, ImportedListIsExportedUnderTheSameNameInEveryLocale) {
  // Used twice: as the input of the import, and at the end as the text the export must reproduce.
  // For that it is written just as export writes a list, with "# " before the comment and a tab
  // between the texts.
  write("in.txt", "# Summer\n\xC3\xA9t\xC3\xA9\tsummer\n");
  const std::string name = "\xC3\xA9t\xC3\xA9";  // "ete" with acute accents, typed in UTF-8
  for (const auto& [importedUnder, exportedUnder] :
       std::vector<std::pair<std::string, std::string>>{{"C", "C.UTF-8"}, {"C.UTF-8", "C"}}) {
    {
      // The inner block ends this guard before the one for the export is made, so that the two
      // settings follow each other and do not nest. ASSERT is used because without the list the
      // export would tell nothing.
      const test_support::ScopedLocaleEnvironment locale(importedUnder);
      ASSERT_EQ(lexibox({"import", "in.txt", name}).exitCode(), 0) << importedUnder;
    }
    // The file name is compared as bytes: the UTF-8 form must appear on disk whether the import
    // ran under C or under C.UTF-8.
    EXPECT_EQ(entries(), (std::set<std::string>{"in.txt", name + ".vcb"})) << importedUnder;
    const test_support::ScopedLocaleEnvironment locale(exportedUnder);
    const PlainRunResult exported = lexibox({"export", name});
    EXPECT_EQ(exported.exitCode(), 0) << exportedUnder << ": " << exported.standardError;
    // Only the end is compared, since export puts its header lines first and in.txt has none of
    // them. What follows those lines must be in.txt to the byte.
    EXPECT_TRUE(exported.standardOutput.ends_with(read("in.txt"))) << exported.standardOutput;
    fs::remove(directory_ / (name + ".vcb"));
  }
}

// An import under a name whose file is the typed bytes replaces that file:
// one list stays one file.
TEST_F(CommandLineTest, ImportOverATypedBytesNameKeepsItsSpelling) {
  write("in.txt", "\xC3\xA9t\xC3\xA9\tsummer\n");
  // The file's name is the word in bytes of code page 437, while the import below is given the
  // same name in UTF-8.
  write("\x82t\x82.vcb", GLYPH_LIST);
  ASSERT_EQ(lexibox({"import", "in.txt", "\xC3\xA9t\xC3\xA9"}).exitCode(), 0);
  // The old file is replaced under the spelling it had, and its former content is kept under that
  // spelling with "~". A third list named in UTF-8 would mean that one list had become two.
  EXPECT_EQ(entries(), (std::set<std::string>{"in.txt", "\x82t\x82.vcb", "\x82t\x82.vcb~"}));
  EXPECT_EQ(read("\x82t\x82.vcb"), "\r\n\"\x82t\x82\",\"summer\"\r\n");
}

TEST_F(CommandLineTest, SubstituteStoresOeAndReportsIt) {
  // The literal is cut before "egg" because a \x escape takes in as many hexadecimal digits as
  // follow it: unbroken, the "e" would become part of the escape and not a letter. The same cut
  // appears in other literals here wherever a letter from a to f comes next.
  write("in.txt",
        "\xC5\x93uf\t\xE2\x80\x9C"
        "egg\xE2\x80\x9D\n");
  const PlainRunResult result = lexibox({"import", "--substitute", "in.txt", "mots"});
  EXPECT_EQ(result.exitCode(), 0) << result.standardError;
  // Typographic double quotes are stored as single ones. A plain double quote would be the nearer
  // form, but in a list file it ends the text.
  EXPECT_EQ(read("mots.vcb"), "\r\n\"oeuf\",\"'egg'\"\r\n");
  // The columns show that characters are counted: the ligature is 1, "u" and "f" are 2 and 3, the
  // tab is 4, so the opening quote is at 5 and the closing one, after three letters, at 9. Storing
  // two characters for the ligature does not shift them, for positions refer to the input.
  EXPECT_EQ(result.standardError,
            "in.txt:1:1: '\xC5\x93' (U+0153) stored as 'oe'\n"
            "in.txt:1:5: '\xE2\x80\x9C' (U+201C) stored as '''\n"
            "in.txt:1:9: '\xE2\x80\x9D' (U+201D) stored as '''\n"
            "in.txt: tab between fields; 1 pair\n");
}

struct RefusedCase {
  const char* name;
  std::string input;
  std::vector<std::string> options;
  // May hold more than errors: reports of substitutions and of repeated pairs stand here too, in
  // the order in which the program prints them.
  std::string errors;  // standard error, the last line excepted
  // Counts the errors found, not the lines in the field above. With 25 bad rows the program prints
  // 20 of them and a line "and 5 more errors", which makes 21 lines, while this number is 25.
  int errorCount;
};

void PrintTo(const RefusedCase& example, std::ostream* out) {
  *out << example.name;
}

class RefusedImportTest : public CommandLineTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedImportTest, NamesEachPlaceAndWritesNothing) {
  const RefusedCase& example = GetParam();
  write("in.txt", example.input);
  const PlainRunResult result = importMots(example.options);
  EXPECT_EQ(result.exitCode(), 1);
  // The last line is put together here, so a case gives only the number. It also pins the
  // singular: "1 error" but "2 errors".
  const std::string count =
      std::to_string(example.errorCount) + (example.errorCount == 1 ? " error\n" : " errors\n");
  // Whole and in order. In the case of 501 equal rows the report says 499 repeats: the first row
  // is the original, rows 2 to 500 repeat it, and row 501 is reported for the limit of 500
  // instead.
  EXPECT_EQ(result.standardError, example.errors + "lexibox: mots.vcb not written: " + count);
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
}

std::string manyLines(int count, const std::string& line) {
  // The text is repeated as it is and no line end is added, so a caller wanting rows puts the "\n"
  // in. The table also uses this within a row: 16 times two combining marks make a run of 32, and
  // 16384 ligatures make one long definition. A count of 0 gives an empty text.
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// `count` rows of different pairs, "w1" and "d1" parted by `separator` on.
std::string numberedRows(int count, const std::string& separator) {
  // The pairs have to differ. Equal rows would add the report of a repeated pair, which the cases
  // using this do not expect.
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "w" + std::to_string(i) + separator + "d" + std::to_string(i) + "\n";
  }
  return text;
}

std::string errorLines(int from, int to, const std::string& what) {
  // Both ends are included, so 1 and 20 give twenty lines. The text passed in begins after the
  // line number, with ":1: " for column 1, and must bring its own line feed.
  std::string text;
  for (int line = from; line <= to; ++line) text += "in.txt:" + std::to_string(line) + what;
  return text;
}

// The numbers in this table are exact. After "w", a tab and "x" the marks begin at column 4, so
// the 31st stands at 34. 16384 ligatures stored as two letters each make 32768 bytes, one more
// than a text may have. Inputs with bytes 0 give their length, since a literal alone would end at
// the first one; 17 bytes cut the last of nine UTF-16 units in half.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedImportTest,
    ::testing::Values(
        RefusedCase{"oe_has_no_code_page_437_form",
                    "# Mes mots\nchat\tcat\n\xC5\x93uf\tegg\nle c\xC5\x93ur\tthe heart\n",
                    {},
                    "in.txt:3:1: '\xC5\x93' (U+0153) has no code page 437 form; add --substitute "
                    "to store the nearest it has\n"
                    "in.txt:4:5: '\xC5\x93' (U+0153) has no code page 437 form; add --substitute "
                    "to store the nearest it has\n",
                    2},
        RefusedCase{"doubled_quote_inside_quotes",
                    "\"say \"\"hi\"\"\",greet\n",
                    {},
                    "in.txt:1:6: '\"' (U+0022) cannot be stored: a double quote ends a word or "
                    "definition in a list file; add --substitute to store it as '\n"
                    "in.txt:1:10: '\"' (U+0022) cannot be stored: a double quote ends a word or "
                    "definition in a list file; add --substitute to store it as '\n",
                    2},
        RefusedCase{"substitute_leaves_a_letter_it_cannot_help",
                    "\xC5\x82\xC3\xB3\x64\xC5\xBA\tboat\n",
                    {"--substitute"},
                    "in.txt:1:1: '\xC5\x82' (U+0142) has no code page 437 form\n"
                    "in.txt:1:4: '\xC5\xBA' (U+017A) stored as 'z'\n",
                    1},
        RefusedCase{"end_of_data_byte",
                    "a\xE2\x86\x92\tb\x1a\n",
                    {},
                    "in.txt:1:2: '\xE2\x86\x92' (U+2192) cannot be stored: its byte 26 ends a "
                    "list file's data\n"
                    "in.txt:1:5: U+001A cannot be stored: its byte 26 ends a list file's data\n",
                    2},
        RefusedCase{"end_of_data_glyph_in_own_text",
                    "# c\nup\t\xE2\x86\x92 arrow\nnext\tpair\n",
                    {"--glyphs"},
                    "in.txt:2:4: '\xE2\x86\x92' (U+2192) cannot be stored: its byte 26 ends a "
                    "list file's data\n",
                    1},
        RefusedCase{
            "control_glyphs_of_foreign_text",
            "# Ctl\nx\tA\xE2\x99\x82\x42\xE2\x86\x94\n",
            {},
            "in.txt:2:4: '\xE2\x99\x82' (U+2642) cannot be stored: its byte 11 moves the "
            "cursor home when the quiz shows it; if this file came from lexibox export, "
            "add --glyphs\n"
            "in.txt:2:6: '\xE2\x86\x94' (U+2194) cannot be stored: its byte 29 moves the "
            "cursor left when the quiz shows it; if this file came from lexibox export, add "
            "--glyphs\n",
            2},
        RefusedCase{"line_break_in_a_quoted_word",
                    "\"two\r\nwords\",x\n",
                    {},
                    "in.txt:1:5: U+000A is a line break, which a word cannot hold: the answer is "
                    "typed on one line; add --substitute to store it as a blank\n",
                    1},
        RefusedCase{"wrong_number_of_fields",
                    "chat\tcat\nchien\n\na\tb\tc\n",
                    {},
                    "in.txt:2: no definition: the word stands alone on its line, with no tab "
                    "after it\n"
                    "in.txt:4:5: field 3 begins here, after tab; a pair line holds two fields, "
                    "the word and the definition; if tab belongs to a text, put that text "
                    "between double quotes\n",
                    2},
        RefusedCase{"quote_never_closed",
                    "\"open,x\n",
                    {},
                    "in.txt:1:1: this double quote opens a field that is never closed\n",
                    1},
        RefusedCase{"text_after_closing_quote",
                    "\"a\"b,c\n",
                    {},
                    "in.txt:1:4: only a separator or the line's end may follow a closing double "
                    "quote\n",
                    1},
        // Normalising never reorders more than 30 marks in a row: a longer
        // run is refused at its 31st mark (the marks that compose with
        // nothing are dropped, so that the run is the only error).
        RefusedCase{"combining_marks_past_the_bound",
                    "w\tx" + manyLines(16, "\xCC\x81\xCC\x96") + "\n",
                    {"--substitute"},
                    "in.txt:1:4: U+0316 dropped: code page 437 has no form of it, 15 times, the "
                    "first here\n"
                    "in.txt:1:4: U+0301 dropped: code page 437 has no form of it, 15 times, the "
                    "first here\n"
                    "in.txt:1:34: more than 30 combining marks in a row\n",
                    1},
        RefusedCase{"not_utf8_stops_at_its_first_bad_byte",
                    "caf\xE9\tcoffee\n\xE9t\xE9\tsummer\n",
                    {},
                    "in.txt:1:4: byte 0xE9 is not UTF-8; the text is in another encoding: "
                    "'caf\xC3\xA9' as windows-1252 (--encoding windows-1252) or ISO-8859-15 "
                    "(--encoding ISO-8859-15), 'caf\xC3\x88' as Mac Roman (--encoding MACINTOSH)\n",
                    1},
        RefusedCase{"bad_byte_in_a_quoted_field_after_a_line_break_counts_as_read",
                    "w,\"a\nb\xC5\x93\xC5\",\n",
                    {},
                    "in.txt:2:3: byte 0xC5 is not UTF-8; if the text is in another encoding, "
                    "name it with --encoding\n",
                    1},
        RefusedCase{"no_pairs",
                    "# only a comment\n\n",
                    {},
                    "in.txt: no pairs: a list needs at least one word and its definition\n",
                    1},
        RefusedCase{"unknown_separator",
                    "#separator:Semicolons\na;b\n",
                    {},
                    "in.txt:1:12: this separator cannot be read; one character, or tab, comma, "
                    "semicolon, pipe, colon or space, can\n",
                    1},
        RefusedCase{"comment_option_checked_too",
                    "a\tb\n",
                    {"--comment", "\xC5\x92uvres"},
                    "--comment:1:1: '\xC5\x92' (U+0152) has no code page 437 form; add "
                    "--substitute to store the nearest it has\n",
                    1},
        RefusedCase{"at_most_twenty_errors_shown",
                    manyLines(25, "\xE2\x82\xAC\tb\n"),
                    {},
                    errorLines(1, 20,
                               ":1: '\xE2\x82\xAC' (U+20AC) has no code page 437 form; add "
                               "--substitute to store the nearest it has\n") +
                        "lexibox: and 5 more errors\n",
                    25},
        RefusedCase{
            "more_than_500_pairs",
            manyLines(501, "a\tb\n"),
            {},
            "in.txt:2: a pair repeated (here that of line 1), 499 times, the first here\n"
            "in.txt:501: 501 pairs: a list holds at most 500; add --split to save them as 2 "
            "lists, mots1.vcb and mots2.vcb\n",
            1},
        RefusedCase{"one_line_for_16384_substitutions_then_the_error_in_line_order",
                    "w\t" + manyLines(16384, "\xC5\x93") + "\n",
                    {"--substitute"},
                    "in.txt:1:3: '\xC5\x93' (U+0153) stored as 'oe', 16384 times, the first here\n"
                    "in.txt:1:3: the definition is 32768 bytes long: a list file holds at most "
                    "32767 bytes in a text\n",
                    1},
        RefusedCase{"one_more_error_in_the_singular",
                    manyLines(21, "\xE2\x82\xAC\tb\n"),
                    {},
                    errorLines(1, 20,
                               ":1: '\xE2\x82\xAC' (U+20AC) has no code page 437 form; add "
                               "--substitute to store the nearest it has\n") +
                        "lexibox: and 1 more error\n",
                    21},
        // Bytes 0 at the start that show no UTF-16 or UTF-32, and UTF-16
        // cut short: one line each, whatever the bytes 0 are.
        RefusedCase{"zero_bytes_in_no_pattern_of_utf16_or_utf32",
                    std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00\x8b\x5a", 12),
                    {},
                    "in.txt: byte 0 at offset 5: this is no UTF-8 text, nor UTF-16 or UTF-32 in "
                    "the pattern its bytes 0 would show; name its encoding with --encoding\n",
                    1},
        RefusedCase{"utf16_without_a_mark_cut_inside_a_character",
                    std::string("c\0h\0a\0t\0\t\0c\0a\0t\0\n", 17),
                    {},
                    "in.txt: read as UTF-16LE, which its bytes 0 show, though it has no "
                    "byte-order mark\n"
                    "in.txt: the input ends inside a character of UTF-16LE\n",
                    1},
        RefusedCase{"every_pair_without_a_word",
                    ",one\n  ,two\n",
                    {},
                    "in.txt:1: pair left out: its word is empty, 2 times, the first here\n"
                    "in.txt: no pairs: a list needs at least one word and its definition\n",
                    1},
        // Two separators that split each row alike: either may cut a field
        // the other keeps whole, so neither is taken.
        RefusedCase{"two_separators_split_every_row_alike",
                    "un;one, a number\ndeux;two, the next\n",
                    {},
                    "in.txt:1: the separator cannot be told: each of the first 2 rows splits "
                    "alike at ';', into 2 fields (--separator semicolon) and at ',', into 2 "
                    "fields (--separator comma); name the one that parts the word from the "
                    "definition\n",
                    1},
        RefusedCase{"a_later_row_that_the_guess_does_not_fit",
                    numberedRows(250, ",") + "parler,to speak, to talk\n",
                    {"--columns", "1,2"},
                    "in.txt:251:17: field 3 begins here, after ','; a pair line holds two "
                    "fields, the word and the definition; if ',' belongs to a text, put that "
                    "text between double quotes\n",
                    1},
        RefusedCase{"record_separator_that_is_the_separator",
                    "a;b\n",
                    {"--separator", ";", "--record-separator", "semicolon"},
                    "in.txt: the record separator is the one that parts the fields: cards on one "
                    "line need two different ones\n",
                    1},
        RefusedCase{"text_over_the_limit",
                    "w\t" + std::string(32768, 'd') + "\n",
                    {},
                    "in.txt:1:3: the definition is 32768 bytes long: a list file holds at most "
                    "32767 bytes in a text\n",
                    1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// 1,234 rows, as a long vocabulary sheet has them: word N, definition N.
std::string longSheet() {
  std::string text = "# Verbs\n";
  for (int i = 1; i <= 1234; ++i)
    text += "w" + std::to_string(i) + "\td" + std::to_string(i) + "\n";
  return text;
}

std::string listFileOfRows(const std::string& comment, int from, int to) {
  // The file expected for words "from" to "to", both included. The rows carry the same w and d
  // numbering as longSheet() and numberedRows(), so it serves for lists imported from either of
  // them.
  std::string bytes = comment + "\r\n";
  for (int i = from; i <= to; ++i) {
    bytes += "\"w" + std::to_string(i) + "\",\"d" + std::to_string(i) + "\"\r\n";
  }
  return bytes;
}

TEST_F(CommandLineTest, SplitSavesPartsOfAtMost500PairsInOrder) {
  write("in.txt", longSheet());
  const PlainRunResult result = importMots({"--split"});
  ASSERT_EQ(result.exitCode(), 0) << result.standardError;
  EXPECT_EQ(result.standardError, "in.txt: tab between fields; 1234 pairs in 3 lists\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"in.txt", "mots1.vcb", "mots2.vcb", "mots3.vcb"}));
  // 1234 pairs fill two lists of 500 and leave 234 for the third. The number is added to the name
  // before the suffix, and "(1/3)" to the comment, so that a part still tells its place when it is
  // seen alone.
  EXPECT_EQ(read("mots1.vcb"), listFileOfRows("Verbs (1/3)", 1, 500));
  EXPECT_EQ(read("mots2.vcb"), listFileOfRows("Verbs (2/3)", 501, 1000));
  EXPECT_EQ(read("mots3.vcb"), listFileOfRows("Verbs (3/3)", 1001, 1234));
}

// A shorter list imported again leaves the parts past its new last one as
// they were, and says so.
TEST_F(CommandLineTest, SplitNamesTheEarlierPartsItLeavesInPlace) {
  write("in.txt", longSheet());
  // The first of three imports leaves mots1.vcb to mots3.vcb; the two that follow work over these
  // files, so the order of the steps matters from here on.
  ASSERT_EQ(importMots({"--split"}).exitCode(), 0);
  write("in.txt", "# Verbs\nw1\td1\n");
  const PlainRunResult shorter = importMots({"--split"});
  ASSERT_EQ(shorter.exitCode(), 0) << shorter.standardError;
  // One pair fits into a single list, so even with --split it is saved as plain mots.vcb, with no
  // number in the name or the comment. All three numbered parts are then left over from the
  // earlier import and are named as a range.
  EXPECT_EQ(shorter.standardError,
            "in.txt: tab between fields; 1 pair\n"
            "lexibox: mots1.vcb to mots3.vcb, parts of an earlier import, left in place\n");
  EXPECT_EQ(read("mots.vcb"), listFileOfRows("Verbs", 1, 1));
  // The part left in place must also be unchanged, not merely present.
  EXPECT_EQ(read("mots3.vcb"), listFileOfRows("Verbs (3/3)", 1001, 1234));
  // 600 pairs make two parts, so mots1.vcb and mots2.vcb are replaced and only mots3.vcb is left
  // over, which is reported in the singular. Naming the separator with --tsv removes the line of
  // what was taken, and the remark about the old part stands alone.
  write("in.txt", "# Verbs\n" + numberedRows(600, "\t"));
  const PlainRunResult two = importMots({"--split", "--tsv"});
  ASSERT_EQ(two.exitCode(), 0) << two.standardError;
  EXPECT_EQ(two.standardError, "lexibox: mots3.vcb, a part of an earlier import, left in place\n");
  // The history of all three imports: mots.vcb comes from the second, the two files ending in "~"
  // are the parts that the third replaced, and mots3.vcb, not replaced, has no such copy.
  EXPECT_EQ(entries(), (std::set<std::string>{"in.txt", "mots.vcb", "mots1.vcb", "mots1.vcb~",
                                              "mots2.vcb", "mots2.vcb~", "mots3.vcb"}));
}

TEST_F(CommandLineTest, SplitWithAnErrorSaysThatNoPartWasWritten) {
  // The bad row comes last, in what would be the third part, while the first two parts are
  // entirely good. With it there are 1235 pairs, still three lists.
  write("in.txt", longSheet() + "w\xC5\x93\td\n");
  const PlainRunResult result = importMots({"--split"});
  EXPECT_EQ(result.exitCode(), 1);
  EXPECT_EQ(result.standardError,
            "in.txt:1236:2: '\xC5\x93' (U+0153) has no code page 437 form; add --substitute to "
            "store the nearest it has\n"
            "lexibox: no part of mots1.vcb to mots3.vcb written: 1 error\n");
  // All the text is checked before the first part is saved. Were parts written as they fill up,
  // mots1.vcb and mots2.vcb would be here.
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
}

// --dry-run prints what export would print of the lists the import would
// save, and the line of what was taken, and saves nothing.
TEST_F(CommandLineTest, DryRunPrintsThePairsAsExportWouldAndSavesNothing) {
  // The first row is recognised as column titles and left out, which is why one pair remains. The
  // comma in the second row does not compete with the bar, since the first row has none.
  write("in.txt",
        "mot|d\xC3\xA9"
        "finition\naller|to go, to leave\n");
  const PlainRunResult result = importMots({"--dry-run", "--comment", "Verbes"});
  ASSERT_EQ(result.exitCode(), 0) << result.standardError;
  // The same headers and comment line that export prints, with a tab between the texts whatever
  // parted them in the input. What was taken is told on standard error, so this output can be
  // passed on as it is.
  EXPECT_EQ(result.standardOutput,
            "#separator:tab\n#html:false\n#lexibox:glyphs\n# Verbes\naller\tto go, to leave\n");
  EXPECT_EQ(result.standardError,
            "in.txt: '|' between fields, first row skipped as a header; 1 pair\n");
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
  // Given every part of the layout, it still says what it took; a refused
  // text writes nothing either.
  const PlainRunResult named = importMots({"--dry-run", "--separator", "pipe", "--no-header"});
  // A real import whose options settle the separator and the header prints no such line; a dry run
  // does, because it is asked for in order to see the result. With --no-header the row of titles
  // counts, hence 2 pairs.
  EXPECT_EQ(named.standardError, "in.txt: '|' between fields; 2 pairs\n");
  write("in.txt", "a|b\nc\n");
  const PlainRunResult refused = importMots({"--dry-run"});
  EXPECT_EQ(refused.exitCode(), 1);
  // The first row of this input is a good pair, but it may not be printed: the output begins only
  // when the whole text has passed.
  EXPECT_EQ(refused.standardOutput, "");
  EXPECT_EQ(refused.standardError,
            "in.txt:2: no definition: the word stands alone on its line, with no '|' after it\n"
            "lexibox: nothing written (--dry-run): 1 error\n");
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
}

TEST_F(CommandLineTest, SplitRefusesANameWithNoRoomForItsNumbersBeforeWriting) {
  write("in.txt", longSheet());
  // "vocables" has exactly eight characters and would do as the name of a single list. With a part
  // number it has nine.
  const PlainRunResult result = lexibox({"import", "--split", "in.txt", "vocables"});
  EXPECT_EQ(result.exitCode(), 1);
  // The message names the last part, vocables3, so the number of parts is known by then: the whole
  // sheet has been read before the names are judged. All of them are judged before the first is
  // saved.
  EXPECT_EQ(result.standardError,
            "lexibox: the list name 'vocables' leaves no room for the part numbers of --split: "
            "vocables3 is longer than 8 characters; no part of vocables1.vcb to vocables3.vcb "
            "was written\n");
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
}

TEST_F(CommandLineTest, WithoutSplitTheErrorCountsThePairsAndNamesTheOption) {
  write("in.txt", longSheet());
  const PlainRunResult result = importMots({});
  EXPECT_EQ(result.exitCode(), 1);
  // Reading goes on past the limit in order to count: the place is that of pair 501, but the
  // message gives all 1234 pairs and the three lists they would need, so that the option can be
  // chosen at once.
  EXPECT_EQ(result.standardError,
            "in.txt:502: 1234 pairs: a list holds at most 500; add --split to save them as 3 "
            "lists, mots1.vcb to mots3.vcb\nlexibox: mots.vcb not written: 1 error\n");
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
}

TEST_F(CommandLineTest, TextOfTheLongestLengthIsTaken) {
  // The longest text that is taken. The case text_over_the_limit above refuses 32768 bytes, and
  // the two together fix the limit from both sides.
  const std::string longest(32767, 'd');
  write("in.txt", "w\t" + longest + "\n");
  EXPECT_EQ(lexibox({"import", "in.txt", "long"}).exitCode(), 0);
  EXPECT_EQ(read("long.vcb"), "\r\n\"w\",\"" + longest + "\"\r\n");
}

TEST_F(CommandLineTest, FailedImportLeavesAnExistingListByteIdentical) {
  const std::string old = "Old list\r\n\"chat\",\"cat\"\r\n";
  write("mots.vcb", old);
  // The first row is good and the second holds a ligature that code page 437 lacks, so the failure
  // comes when part of the text has already been read.
  write("in.txt", "chat\tcat\n\xC5\x93uf\tegg\n");
  const PlainRunResult result = lexibox({"import", "in.txt", "mots"});
  EXPECT_EQ(result.exitCode(), 1);
  EXPECT_EQ(read("mots.vcb"), old);
  // There is no mots.vcb~ either: the old list is not set aside until there is a complete new one
  // to take its place.
  EXPECT_EQ(entries(), (std::set<std::string>{"in.txt", "mots.vcb"}));
}

// The import saves as the program does: the list it replaces is kept beside it.
TEST_F(CommandLineTest, ImportReplacesAnExistingListAndKeepsTheOldOne) {
  const std::string old = "Old list\r\n\"chat\",\"cat\"\r\n";
  write("mots.vcb", old);
  write("in.txt", "# New\nchien\tdog\n");
  EXPECT_EQ(lexibox({"import", "in.txt", "mots"}).exitCode(), 0);
  EXPECT_EQ(read("mots.vcb"), "New\r\n\"chien\",\"dog\"\r\n");
  // The old list is kept under its full file name with "~" added, byte for byte.
  EXPECT_EQ(read("mots.vcb~"), old);
}

TEST_F(CommandLineTest, ListNamesFollowTheProgramsRules) {
  write("in.txt", "a\tb\n");
  // These end with status 1, as failures of the import, whereas a name too long for --save-missed
  // is an error of usage with status 2. ".vcb" is a suffix with nothing before it, so the name
  // left is empty.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"ninechars", "is longer than 8 characters"},
      {"a/b", "holds a '/': lists are files of the current directory"},
      {"\xC5\x93", "holds a character that code page 437 lacks"},
      {".vcb", "is empty"},
  };
  for (const auto& [name, why] : refused) {
    const PlainRunResult result = lexibox({"import", "in.txt", name});
    EXPECT_EQ(result.exitCode(), 1) << name;
    // The message quotes the name just as it was typed, in UTF-8 too, and gives one reason without
    // the hint about --help that errors of usage carry.
    EXPECT_EQ(result.standardError, "lexibox: the list name '" + name + "' " + why + "\n");
  }
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
  // Eight characters count after conversion: é is one byte of code page 437.
  EXPECT_EQ(lexibox({"import", "in.txt", "\xC3\xA9t\xC3\xA9s2026"}).exitCode(), 0);
  // The name takes ten bytes in UTF-8, two for each accented letter, so counting the bytes typed
  // would have refused it. On disk it keeps its UTF-8 form.
  EXPECT_EQ(read("\xC3\xA9t\xC3\xA9s2026.vcb"), "\r\n\"a\",\"b\"\r\n");
}

TEST_F(CommandLineTest, UnreadableInputIsAFailure) {
  const PlainRunResult result = lexibox({"import", "absent.txt", "mots"});
  EXPECT_EQ(result.exitCode(), 1);
  // The end of the line is left out of the comparison, since it holds the reason for the failed
  // opening.
  EXPECT_TRUE(result.standardError.starts_with("lexibox: absent.txt: cannot be read: "))
      << result.standardError;
  EXPECT_TRUE(entries().empty());
}

// --- the round trip ---

// A random list as the program could write it: texts of any byte a list file
// reads back as written (no 0, no 26, no double quote in a word or
// definition; the comment without a line end), as the list file's bytes.
std::string randomListFile(std::mt19937& random) {
  // Makes one text. A comment may be empty and a word or definition has at least one byte, because
  // a pair whose word is empty need not survive an import. The generator is captured by reference,
  // so successive calls go on through one sequence and do not repeat the same text.
  const auto text = [&](std::size_t most, bool comment) {
    std::uniform_int_distribution<std::size_t> length(comment ? 0 : 1, most);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string bytes;
    // The length is drawn once, before the bytes. A byte that may not stand here is skipped
    // without counting, so the text still reaches the length drawn.
    for (std::size_t n = length(random); bytes.size() < n;) {
      const int b = byte(random);
      // Byte 26 ends a list file's data, a double quote ends a text, and a line end would cut the
      // comment short. Tabs, CRs and LFs do stay in words and definitions: those are what the
      // glyph symbols have to carry through a format of lines and tabs.
      if (b == 26 || (!comment && b == '"') || (comment && (b == '\r' || b == '\n'))) continue;
      bytes += static_cast<char>(b);
    }
    return bytes;
  };
  // From one pair to the 500 that a list may hold, so the import never has a reason to refuse the
  // number.
  std::uniform_int_distribution<int> pairs(1, 500);
  std::string file = text(60, true) + "\r\n";
  for (int n = pairs(random); n > 0; --n) {
    file += "\"" + text(40, false) + "\",\"" + text(80, false) + "\"\r\n";
  }
  return file;
}

TEST_F(CommandLineTest, ExportThenImportGivesTheSameListFile) {
  write("original.vcb", GLYPH_LIST);
  // The export goes straight into an import that reads "-", with no file between them. The status
  // seen is that of the import, the last command; an export that failed would show in its report
  // or in the bytes compared next.
  const PlainRunResult glyphs = shell("\"$0\" export original | \"$0\" import - copy");
  ASSERT_EQ(glyphs.exitCode(), 0) << glyphs.standardError;
  ASSERT_EQ(read("copy.vcb"), GLYPH_LIST);
  // A fixed seed, so that a failing round comes again when the test is repeated with the same
  // build. The engine's numbers are laid down by the standard, but the distributions are left to
  // the library, so another library may make other lists.
  std::mt19937 random(1414);
  for (int round = 0; round < 12; ++round) {
    const std::string original = randomListFile(random);
    write("original.vcb", original);
    const PlainRunResult result = shell("\"$0\" export original | \"$0\" import - copy");
    // ASSERT ends the loop at the first bad round and leaves its number in the message; later
    // rounds would write over both files.
    ASSERT_EQ(result.exitCode(), 0) << "round " << round << ": " << result.standardError;
    ASSERT_EQ(read("copy.vcb"), original) << "round " << round;
  }
}

// --- limits of the system ---

// The largest list there is: 500 pairs of texts of the longest length, about
// 33 MB, far more than the address space the limit below leaves.
std::string longestPairs(const std::string& before, const std::string& between,
                         const std::string& after) {
  // The three strings around the texts let one function build both forms: ("", tab, line feed)
  // makes the input of an import, and quotes with "," between them and CR LF at the end make the
  // rows of a list file. One pair holds 65,534 bytes of text.
  const std::string longest(32767, 'a');
  std::string text;
  for (int pair = 0; pair < 500; ++pair) text += before + longest + between + longest + after;
  return text;
}

// In KiB: room enough to start, not for the largest list.
constexpr const char* SMALL_ADDRESS_SPACE = "25000";

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(CommandLineTest, RunningOutOfMemoryEndsWithStatus1AndOneLine) {
  // The shell takes the limit on itself and exec hands it on to the program that replaces it. The
  // string ends in a blank, so the arguments can be added directly.
  const std::string limit = std::string("ulimit -v ") + SMALL_ADDRESS_SPACE + " && exec \"$0\" ";
  // A sanitizer build reserves more address space than any such limit allows.
  if (shell(limit + "--version").exitCode() != 0) GTEST_SKIP() << "cannot start under the limit";
  // Both files are written by the test process, which has no such limit; only the run through the
  // shell does.
  write("in.txt", longestPairs("", "\t", "\n"));
  write("big.vcb", "Big\r\n" + longestPairs("\"", "\",\"", "\"\r\n"));
  // Three paths on which memory runs out: reading a text to import, loading a list to print, and
  // loading one to write to a file.
  for (const std::string command : {"import in.txt new", "export big", "export big out.txt"}) {
    SCOPED_TRACE(command);
    const PlainRunResult result = shell(limit + command + " >/dev/null");
    EXPECT_EQ(result.exitCode(), 1);
    // The whole of standard error, so neither a message of the C++ runtime nor a second line may
    // join it. An exception that nobody caught would end the program by a signal and not with
    // status 1.
    EXPECT_EQ(result.standardError, "lexibox: out of memory\n");
  }
  // Neither new.vcb nor out.txt may exist, nor a temporary file.
  EXPECT_EQ(entries(), (std::set<std::string>{"big.vcb", "in.txt"}));
}

// A write beyond the file size limit fails like any other write; the signal
// it raises does not end the program halfway, leaving a temporary file.
TEST_F(CommandLineTest, TheFileSizeLimitFailsTheSaveInsteadOfKillingIt) {
  std::string text;
  // The list made of these rows is a little under 10,000 bytes. The unit of "ulimit -f" is 512 or
  // 1024 bytes, depending on the shell, so a limit of 8 means 4096 or 8192 bytes, and the save
  // goes beyond it either way.
  for (int pair = 0; pair < 400; ++pair) text += "word " + std::to_string(pair) + "\tdefinition\n";
  write("in.txt", text);
  const PlainRunResult result = shell("ulimit -f 8 && exec \"$0\" import in.txt new");
  // The wait status is printed because a program killed by a signal has no exit code of its own;
  // the raw value then shows what ended it.
  EXPECT_EQ(result.exitCode(), 1) << "wait status " << result.waitStatus.value_or(0);
  EXPECT_EQ(lineCount(result.standardError), 1u) << result.standardError;
  // The part already written under a temporary name must be removed after the failure, and new.vcb
  // must not appear.
  EXPECT_EQ(entries(), (std::set<std::string>{"in.txt"}));
}

std::string repeatedTag(const std::string& tag, int count) {
  // The tags are opened and never closed, so each one lies inside the one before, and the count is
  // the depth for a tag such as <b>.
  std::string text;
  for (int i = 0; i < count; ++i) text += tag;
  return text;
}

// The HTML parser's clean-up recurses once a level of nesting: 100,000
// nested tags overflowed a 1 MiB stack. A field nested past the bound is
// refused at its tag before it is parsed; one at the bound is read, under
// that stack too, and so is one of nested table cells, which the parser
// makes twice as deep.
TEST_F(CommandLineTest, HtmlNestedPastTheBoundIsRefusedAtItsTagUnderASmallStack) {
  // The unit of "ulimit -s" is 1024 bytes, so this gives the 1 MiB stack. The option --html is
  // needed because the input has no header saying that its fields are HTML.
  const std::string small = "ulimit -s 1024 && exec \"$0\" import --html in.txt mots";
  write("in.txt", "word\t" + repeatedTag("<b>", 100'000) + "x\n");
  const PlainRunResult refused = shell(small);
  EXPECT_EQ(refused.exitCode(), 1) << "wait status " << refused.waitStatus.value_or(0);
  // "word" and the tab take five columns, so the first tag begins at 6 and tag N at 6 + 3 × (N -
  // 1). The first one past the bound, number 1001, therefore begins at column 3006.
  EXPECT_EQ(refused.standardError,
            "in.txt:1:3006: this tag nests the field's HTML more than 1000 elements deep, which "
            "no card needs: the field is not read\n"
            "lexibox: mots.vcb not written: 1 error\n");
  EXPECT_EQ(entries(), std::set<std::string>{"in.txt"});
  // Both inputs open exactly 1000 elements: 1000 single tags, or 500 times a table and its cell.
  for (const std::string& nested : {repeatedTag("<b>", 1000), repeatedTag("<table><td>", 500)}) {
    write("in.txt", "word\t" + nested + "deep\n");
    const PlainRunResult imported = shell(small);
    EXPECT_EQ(imported.exitCode(), 0) << imported.standardError;
    // The tags leave nothing behind, and the text inside the innermost element is the whole
    // definition. This shows that the field was really parsed at that depth and not just accepted.
    EXPECT_EQ(read("mots.vcb"), "\r\n\"word\",\"deep\"\r\n");
  }
}

}  // namespace
}  // namespace lexibox::e2e
