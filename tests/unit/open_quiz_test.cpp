// SPDX-License-Identifier: MIT
#include "actions/open_quiz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/list_listing.h"
#include "actions/program_state.h"
#include "lists/file_error.h"
#include "lists/list_files.h"
#include "lists/vocab_list.h"
#include "support/console_fixture.h"
#include "support/scoped_locale_environment.h"
#include "support/scratch_directory.h"

namespace lexibox {
namespace {

using test_support::ScopedLocaleEnvironment;
using test_support::ScratchDirectory;

// Scripted keystrokes drive openQuiz through its whole dialogue, and the tests then compare the
// screen, the program state and the list in memory with what should remain. The state and list are
// passed in by reference, so one test can stand for a later open by filling them first. Success
// and refusal clear the screen, so those tests look at the last recorded frame, while a FileError
// leaves the rows in place to be read directly. The listing tests call showListFiles alone, to pin
// down which names count, how they are shown and where a long listing pauses for a key.
const std::string RETURN_PROMPT = "Press Return to see a directory of quizzes:";
const std::string AGAIN_PROMPT = "Type C to see the list again, or anything else to proceed: ";
const std::string NAME_PROMPT = "File to load (8 characters max, leave off .VCB): ";
const std::string GET_PROMPT = "Get this file (Y/N)? ";
const std::string PAGE_PROMPT = "Press any key to continue . . .";

// A prompt as a row shows it when nothing was typed after it.
std::string trimmed(const std::string& prompt) {
  // Rows are compared without trailing blanks, so a prompt ending in a space would not match its
  // own row. A text of blanks alone gives the empty string, since npos + 1 wraps round to 0.
  return prompt.substr(0, prompt.find_last_not_of(' ') + 1);
}

// The format of a list file: a bare comment line, then one quoted word and definition per line,
// each line ended by CR LF. This one loads as two pairs.
const std::string VERBS_BYTES = "Some verbs\r\n\"aller\",\"to go\"\r\n\"venir\",\"to come\"\r\n";

class OpenQuizTest : public test_support::ConsoleFixture {
 protected:
  // seen() reads the recorded frames, so recording must be on before openQuiz runs.
  OpenQuizTest() { platform.recordFrames(true); }

  void answers(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) answer(text);
  }

  void run() {
    openQuiz(console, state, list);
    // Leftover keys mean the dialogue asked fewer questions than the test scripted. When openQuiz
    // throws, this check is skipped.
    EXPECT_EQ(platform.pendingKeys(), 0u) << "keys left unread";
  }

  // Row `r` as the user last saw it while the program waited for a key.
  std::string seen(int r) const { return platform.frames().back().rowText(r); }

  // A list in memory from an earlier open or create.
  void fillEarlierList() {
    // Pairs are stored from index 1 and wordCount is 2, so the text in slot 3 lies above the list.
    // It is there to show whether a failed or declined open writes past the count.
    state.quizReady = 1;
    state.quizName = "old.vcb";
    list.comment = "old comment";
    list.wordCount = 2;
    list.words[1] = "w1";
    list.definitions[1] = "d1";
    list.words[2] = "w2";
    list.definitions[2] = "d2";
    list.words[3] = "above";
  }

  void expectEarlierPairs() const {
    // Name, ready flag and comment are left to each test, because they come out differently
    // depending on where the dialogue stopped.
    EXPECT_EQ(list.wordCount, 2);
    EXPECT_EQ(list.words[1], "w1");
    EXPECT_EQ(list.definitions[2], "d2");
    EXPECT_EQ(list.words[3], "above");
  }

  // The tests use bare relative names, so this directory has to be the working directory for as
  // long as the test runs.
  ScratchDirectory scratch;
  ProgramState state;
  VocabList list;
};

TEST_F(OpenQuizTest, WholeDialogueLoadsTheList) {
  ScratchDirectory::writeFile("verbs.vcb", VERBS_BYTES);
  ScratchDirectory::writeFile("french.vcb", "x\r\n\"a\",\"b\"\r\n");
  ScratchDirectory::writeFile("notes.txt", "not a list");
  // In order: Return shows the directory, "c" shows it again, Return goes on, nine characters are
  // one too many and the name is asked again, "verbs" is taken, then "yes" and an empty answer
  // each repeat the Y/N question until "y" loads the file.
  answers({"", "c", "", "abcdefghi", "verbs", "yes", "", "y"});
  run();

  const std::vector<std::string> expected = {
      RETURN_PROMPT,
      "",
      "french.vcb",
      "verbs.vcb",
      "",
      AGAIN_PROMPT + "c",
      "french.vcb",
      "verbs.vcb",
      "",
      trimmed(AGAIN_PROMPT),
      "",
      NAME_PROMPT + "abcdefghi",
      NAME_PROMPT + "verbs",
      "",
      "The comment on the file is:",
      "=====> Some verbs",
      "",
      GET_PROMPT + "yes",
      trimmed(GET_PROMPT),
      GET_PROMPT + "y",
  };
  int r = 0;
  for (const std::string& line : expected) {
    ++r;
    // The last frame dates from the wait for the final Return, so row 20 already holds the "y" and
    // nothing has been cleared yet.
    EXPECT_EQ(seen(r), line) << "row " << r;
  }

  EXPECT_EQ(state.quizName, "verbs.vcb");
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_TRUE(state.errorPathArmed);
  EXPECT_EQ(list.comment, "Some verbs");
  EXPECT_EQ(list.wordCount, 2);
  EXPECT_EQ(list.words[2], "venir");
  EXPECT_EQ(list.definitions[2], "to come");
  EXPECT_EQ(row(1), "") << "the screen is cleared at the end";
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

// Eight characters is the longest name accepted. Blanks around a name are dropped, quotes are
// removed while the comma inside them stays, and a typed .VCB is kept as part of the name, giving
// x.VCB.vcb.
TEST_F(OpenQuizTest, ExtensionIsAlwaysAppendedInLowerCase) {
  struct Case {
    std::string typed;
    std::string file;
  };
  for (const Case& c :
       {Case{"abcdefgh", "abcdefgh.vcb"}, Case{"x.VCB", "x.VCB.vcb"}, Case{"Caps", "Caps.vcb"},
        Case{"  pad  ", "pad.vcb"}, Case{"\"a b,c\"", "a b,c.vcb"}}) {
    ScratchDirectory::writeFile(c.file, VERBS_BYTES);
    // Without the reset, a quizReady of 1 left by the case before would satisfy the check below
    // even if this load did nothing.
    state = ProgramState{};
    answers({"", "", c.typed, "y"});
    run();
    EXPECT_EQ(state.quizName, c.file) << c.typed;
    EXPECT_EQ(state.quizReady, 1) << c.typed;
  }
}

TEST_F(OpenQuizTest, EmptyNameChangesNothingAndOpensNoFile) {
  fillEarlierList();
  answers({"", "", ""});
  run();
  // The name is the one thing that changes: "old.vcb" gives way to the label, while the earlier
  // list stays ready for use. The error path stays unarmed because no file was touched.
  EXPECT_EQ(state.quizName, NO_QUIZ_LABEL);
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_FALSE(state.errorPathArmed);
  EXPECT_EQ(list.comment, "old comment");
  expectEarlierPairs();
}

TEST_F(OpenQuizTest, DecliningKeepsTheListButTakesThePreviewedComment) {
  fillEarlierList();
  ScratchDirectory::writeFile("verbs.vcb", VERBS_BYTES);
  answers({"", "", "verbs", "n"});
  run();
  EXPECT_EQ(seen(10), "=====> Some verbs");
  EXPECT_EQ(state.quizName, NO_QUIZ_LABEL);
  EXPECT_EQ(state.quizReady, 1);
  // Reading the comment for the preview already touches the file, so the error path is armed even
  // though the list is then declined.
  EXPECT_TRUE(state.errorPathArmed);
  EXPECT_EQ(list.comment, "Some verbs");
  expectEarlierPairs();
}

TEST_F(OpenQuizTest, MissingFileFailsBeforeAnyComment) {
  fillEarlierList();
  answers({"", "", "missing"});
  EXPECT_THROW(run(), FileError);
  // Arming comes before the open is attempted, so even a file that does not exist leaves the flag
  // set.
  EXPECT_TRUE(state.errorPathArmed);
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_EQ(list.comment, "old comment");
  expectEarlierPairs();
  EXPECT_EQ(row(7), NAME_PROMPT + "missing") << "nothing is cleared after a failure";
  EXPECT_EQ(row(8), "");
  EXPECT_EQ(row(9), "");
}

TEST_F(OpenQuizTest, NameReachingIntoAnotherDirectoryIsRefused) {
  std::filesystem::create_directory("sub");
  // The file really exists and "sub/x" is short enough, so the failure can only come from the
  // refusal to leave the directory. The comment staying empty shows that not even the preview read
  // it.
  ScratchDirectory::writeFile("sub/x.vcb", VERBS_BYTES);
  answers({"", "", "sub/x"});
  EXPECT_THROW(run(), FileError);
  EXPECT_EQ(list.comment, "");
  EXPECT_EQ(list.wordCount, 0);
}

TEST_F(OpenQuizTest, FileWithOnlyACommentFailsAtTheLoad) {
  fillEarlierList();
  ScratchDirectory::writeFile("short.vcb", "only a comment\r\n");
  answers({"", "", "short", "Y"});
  EXPECT_THROW(run(), FileError);
  // Row 10 holds the comment because the listing takes one line here: prompt, blank, name, blank,
  // prompt, blank, name prompt, blank, heading, comment.
  EXPECT_EQ(row(10), "=====> only a comment");
  // The preview showed the file's comment; the list kept its own.
  EXPECT_EQ(list.comment, "old comment");
  EXPECT_EQ(state.quizReady, 1);
  expectEarlierPairs();
}

TEST_F(OpenQuizTest, DamagedPairsFailAtTheLoadAndLeaveTheListWhole) {
  fillEarlierList();
  // The extra empty line at the end is the damage. Two good pairs stand before it, so a load that
  // wrote straight into the list would already have replaced "w1" by the time it failed.
  ScratchDirectory::writeFile("bad.vcb", "fine comment\r\n\"a\",\"b\"\r\n\"c\",\"d\"\r\n\r\n");
  answers({"", "", "bad", "y"});
  EXPECT_THROW(run(), FileError);
  EXPECT_EQ(row(10), "=====> fine comment");
  EXPECT_EQ(list.comment, "old comment");
  EXPECT_EQ(state.quizName, "bad.vcb");  // reportFileError sets the label, not the action
  EXPECT_EQ(state.quizReady, 1);
  expectEarlierPairs();
}

class ListingTest : public test_support::ConsoleFixture {
 protected:
  ScratchDirectory scratch;
};

TEST_F(ListingTest, NoListFilesGivesOneLineAndClearsNothing) {
  // A file of another kind shows that the message depends on list files, not on an empty
  // directory.
  ScratchDirectory::writeFile("notes.txt", "");
  console.writeText("above", true);
  showListFiles(console);
  EXPECT_EQ(row(1), "above");
  EXPECT_EQ(row(2), "No quiz files in this directory");
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(cursor(), std::make_pair(3, 1));
}

// The suffix counts in any case, as files from older systems carry it in
// capitals; the previous versions a save keeps (NAME.vcb~, NAME.vcb.~N~) are
// no list files.
TEST_F(ListingTest, OnlyRegularListFilesSortedByName) {
  // Names sort by byte value, so "." and capitals come before small letters. The bare suffix
  // ".vcb" counts as a list file, while "vcb" without its dot and "x.vcbx" do not.
  for (const char* name : {"b.vcb", "a.vcb", "C.vcb", "x.vcbx", "x.VCB", "y.vCb", "notes.txt",
                           "vcb", "b.vcb~", "b.vcb.~1~", ".vcb"}) {
    ScratchDirectory::writeFile(name, "");
  }
  std::filesystem::create_directory("d.vcb");
  // A link is judged by what it leads to: one to a regular file is listed, one to nothing is not,
  // and neither is a directory with the right suffix.
  std::filesystem::create_symlink("a.vcb", "link.vcb");
  std::filesystem::create_symlink("nowhere", "dangling.vcb");
  const std::vector<std::string> expected = {".vcb",     "C.vcb", "a.vcb", "b.vcb",
                                             "link.vcb", "x.VCB", "y.vCb"};
  EXPECT_EQ(listFilesWithSuffixInAnyCase(".vcb"), expected);

  console.moveCursor(5, 1);
  showListFiles(console);
  int r = 5;
  for (const std::string& line : expected) EXPECT_EQ(row(r++), line);
  // Seven names from row 5 fill rows 5 to 11, and the cursor waits on the row after them.
  EXPECT_EQ(cursor(), std::make_pair(12, 1));
}

// Names that are UTF-8 show as the letters of code page 437 they spell, "?"
// for each that code page 437 lacks, under every locale; a name that is no
// UTF-8 is the typed bytes and shows as them.
TEST_F(ListingTest, UtfEightNamesShowTheirLettersUnderEveryLocale) {
  // The literal is split after \x87 because the "a" that follows is a hex digit and would be read
  // as part of the escape.
  for (const char* name : {"caf\xC3\xA9.vcb", "\xE2\x82\xAC.vcb",
                           "fran\x87"
                           "ais.vcb"})
    ScratchDirectory::writeFile(name, "");
  // The order follows the bytes of the file names, not the letters shown: the euro sign begins
  // with E2 and so comes last, although its "?" would sort first.
  const std::vector<std::string> rows{"caf\x82.vcb",
                                      "fran\x87"
                                      "ais.vcb",
                                      "?.vcb"};
  for (const char* locale : {"C.UTF-8", "C", "POSIX"}) {
    ScopedLocaleEnvironment environment(locale);
    console.clearScreen();
    showListFiles(console);
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(row(static_cast<int>(i) + 1), rows[i]) << locale << " " << i;
  }
}

// Names of `length` bytes, all different, that sort in the order made.
std::vector<std::string> makeListFiles(int count, std::size_t length) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string stem = std::to_string(100 + i);
    // Length 8 gives "100n.vcb", "101n.vcb" and so on. Three-digit numbers keep byte order equal
    // to numeric order for up to 900 files, and a length below 7 would cut the digits off.
    stem.resize(length - 4, 'n');
    names.push_back(stem + ".vcb");
    ScratchDirectory::writeFile(names.back(), "");
  }
  return names;
}

struct PageCase {
  int startRow;            // where the listing begins
  std::size_t nameLength;  // bytes of every name
  int perPage;             // names shown before the pause
  int firstNameRow;        // where the first name stands at the pause
  int lastNameRow;         // where the page's last name begins at the pause
  int promptRow;           // where the pause prompt stands
};

class PagingTest : public ListingTest, public ::testing::WithParamInterface<PageCase> {};

// The pause comes while the page's first name is still on the screen, just
// before one more name would push it off.
TEST_P(PagingTest, PausesBeforeTheFirstNameWouldScrollOff) {
  const PageCase& c = GetParam();
  // Three names beyond the page show that the listing resumes, yet are too few to cause a second
  // pause.
  const std::vector<std::string> names = makeListFiles(c.perPage + 3, c.nameLength);
  // A name longer than 80 bytes wraps, so its first row holds just the first 80.
  const auto start = [](const std::string& name) { return name.substr(0, 80); };
  console.moveCursor(c.startRow, 1);
  platform.recordFrames(true);
  platform.type("x");
  showListFiles(console);
  EXPECT_EQ(platform.pendingKeys(), 0u) << "the pause takes its key";

  ASSERT_EQ(platform.frames().size(), 1u) << "one pause";
  const Screen& page = platform.frames().front();
  EXPECT_EQ(page.rowText(c.firstNameRow), start(names[0]));
  if (c.firstNameRow > 1) {
    EXPECT_EQ(page.rowText(c.firstNameRow - 1), "");
  }
  EXPECT_EQ(page.rowText(c.lastNameRow), start(names.at(static_cast<std::size_t>(c.perPage - 1))));
  EXPECT_EQ(page.rowText(c.promptRow), PAGE_PROMPT);

  // Rounds up to whole rows: 8 and 80 bytes take 1 row, 100 take 2 and 255 take 4.
  const int rowsPerName = static_cast<int>((c.nameLength + 79) / 80);
  const int lastRow = console.cursorRow() - rowsPerName;
  EXPECT_EQ(row(lastRow), start(names.back())) << "the listing goes on after the key";
  // The last name has index perPage + 2, so two names higher stands the first one after the pause,
  // with the answered prompt on the row directly above it.
  EXPECT_EQ(row(lastRow - 2 * rowsPerName), start(names.at(static_cast<std::size_t>(c.perPage))));
  EXPECT_EQ(row(lastRow - 2 * rowsPerName - 1), PAGE_PROMPT);
}

// With 100 bytes, 11 names fill rows 1 to 22 and the prompt stands on 23; a twelfth would push the
// first off. With 160 bytes from row 4, 11 names need 22 rows, so the screen scrolls by 2 and the
// first name ends on row 2.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagingTest,
    ::testing::Values(PageCase{1, 8, 23, 1, 23, 24}, PageCase{3, 8, 23, 1, 23, 24},
                      PageCase{24, 8, 23, 1, 23, 24}, PageCase{1, 80, 23, 1, 23, 24},
                      PageCase{1, 100, 11, 1, 21, 23}, PageCase{4, 160, 11, 2, 22, 24},
                      PageCase{2, 255, 5, 2, 18, 22}));

TEST_F(ListingTest, ExactlyAScreenfulNeedsNoKey) {
  // From row 3 the 23 names scroll the screen by 2 and end on row 23. Nothing is left to list, so
  // no pause is due, and no key is scripted to answer one.
  const std::vector<std::string> names = makeListFiles(23, 8);
  console.moveCursor(3, 1);
  showListFiles(console);
  EXPECT_EQ(row(1), names.front());
  EXPECT_EQ(row(23), names.back());
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ListingTest, ControlBytesInANameDoNotMoveTheCursor) {
  // Shown raw, the line feed and carriage return would spread the name over several rows. Each
  // appears as "?" instead, and the listing still takes one row.
  ScratchDirectory::writeFile("a\nb\rc.vcb", "");
  showListFiles(console);
  EXPECT_EQ(row(1), "a?b?c.vcb");
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
}

}  // namespace
}  // namespace lexibox
