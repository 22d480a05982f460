// SPDX-License-Identifier: MIT
#include "actions/create_quiz.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/program_state.h"
#include "lists/list_file.h"
#include "lists/storable_text.h"
#include "lists/vocab_list.h"
#include "support/console_fixture.h"
#include "support/scratch_directory.h"
#include "support/without_root.h"

namespace lexibox {
namespace {

using test_support::ScratchDirectory;

// Runs the whole dialogue that creates a word list and compares the screen, the list in memory,
// the program state and the saved file. The replies are queued beforehand, in the order of the
// questions, and one run() then consumes them. The dialogue asks for a word and a definition until
// a word is left blank or the list is full, then for a name, then for a comment, and saves. After
// a failed save it asks for the name again, but not for the comment. Files are written to and read
// from a scratch directory.
const std::string HEADING = " --Press Return on a blank line to stop.";
const std::string NAME_PROMPT = "Filename to save under (8 characters max.): ";
const std::string COMMENT_PROMPT = "Type in a comment to attach: ";

class CreateQuizTest : public test_support::ConsoleFixture {
 protected:
  // Queues the two replies of one entry; the word has to come first, as it is asked first.
  void entry(std::string_view word, std::string_view definition) {
    answer(word);
    answer(definition);
  }

  // Call this once, after the replies are queued. Keys left over mean that the dialogue asked
  // fewer questions than the test answered, so later checks would rest on a wrong sequence.
  void run() {
    createQuiz(console, state, list);
    EXPECT_EQ(platform.pendingKeys(), 0u) << "keys left unread";
  }

  // The rows of the screen that hold `text` at their start.
  std::vector<int> rowsStartingWith(const std::string& text) const {
    std::vector<int> rows;
    for (int r = 1; r <= Screen::ROWS; ++r) {
      // rfind() with position 0 can match only at the start of the row, so this is a prefix test.
      if (row(r).rfind(text, 0) == 0) rows.push_back(r);
    }
    return rows;
  }

  // Loads `fileName` into a list of its own and expects it to equal `list`.
  void expectReadsBack(const std::string& fileName) const {
    // A fresh list makes sure that the entries compared come from the file and are not left over
    // in memory.
    VocabList loaded;
    ASSERT_NO_THROW(loadList(fileName, loaded));
    EXPECT_EQ(loaded.comment, list.comment);
    // The counts must agree before the loop, which indexes both lists by the same number. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(loaded.wordCount, list.wordCount);
    for (int i = 1; i <= list.wordCount; ++i) {
      EXPECT_TRUE(loaded.word(i) == list.word(i)) << "word " << i;
      EXPECT_TRUE(loaded.definition(i) == list.definition(i)) << "definition " << i;
    }
  }

  ScratchDirectory scratch;
  ProgramState state;
  VocabList list;
};

TEST_F(CreateQuizTest, ShowsEachEntryAndTheStopEntry) {
  entry("a", "b");
  answer("");
  answer("verbs");
  answer("x");
  run();

  EXPECT_EQ(row(1), "Limit of 500 vocab words.");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), "");
  // The number's trailing blank and the leading blank of HEADING give two blanks in a row.
  EXPECT_EQ(row(5), "Vocab word 1 " + HEADING);
  EXPECT_EQ(row(6), "Word: a");
  EXPECT_EQ(row(7), "Definition: b");
  EXPECT_EQ(row(8), "");
  EXPECT_EQ(row(9), "Vocab word 2 " + HEADING);
  EXPECT_EQ(row(10), "Word:");
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(row(12), NAME_PROMPT + "verbs");
  EXPECT_EQ(row(13), COMMENT_PROMPT + "x");

  // The first line of a list file is the comment, without quotes; then comes one line per entry
  // with both fields quoted. The blank word that ended the typing is not saved.
  const std::string expected = "x\r\n\"a\",\"b\"\r\n";
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), expected);
  EXPECT_EQ(state.quizName, "verbs.vcb");
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_TRUE(state.errorPathArmed);
}

TEST_F(CreateQuizTest, SavesEveryEntryByteForByte) {
  platform.type("caf");
  // In a word field F1 types byte 0x82, as the saved word shows.
  platform.typeScan(scans::F1);
  answer("");
  // Blanks at the ends and the comma are kept in a definition; only the double quotes are refused,
  // one bell for each.
  answer(" le, \"x\" ");
  platform.type(Key::character(0x80));  // Ç typed directly
  answer("a");
  answer("b");
  answer("");
  // Quotes around a name or comment are taken off without a bell. They do not count towards the
  // eight characters either: the reply has nine, the name seven.
  answer("\"my list\"");
  answer("\"verbs, present tense\"");
  run();

  EXPECT_EQ(list.wordCount, 2);
  EXPECT_EQ(list.comment, "verbs, present tense");
  // The double quotes typed into the definition were refused.
  EXPECT_EQ(platform.bellCount(), 2);
  // The literal is split after \x80, since the a that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(ScratchDirectory::readFile("my list.vcb"),
            "verbs, present tense\r\n"
            "\"caf\x82\",\" le, x \"\r\n"
            "\"\x80"
            "a\",\"b\"\r\n");
  EXPECT_EQ(state.quizName, "my list.vcb");
  EXPECT_EQ(row(13), "Vocab word 3 " + HEADING);
}

TEST_F(CreateQuizTest, RefusesWhatAListFileCannotHoldAndTheListReadsBack) {
  const Key ctrlZ = Key::character(26);
  platform.type("de");
  platform.type(ctrlZ);
  platform.type("u\"x");
  answer("");
  platform.type("t\"w");
  platform.type(ctrlZ);
  answer("o");
  answer("");
  answer("nums");
  platform.type("num");
  platform.type(ctrlZ);
  answer("bers");
  run();

  // Two refusals in the word, two in the definition and one in the comment: a double quote or
  // Ctrl-Z rings the bell and is dropped, and typing goes on in the same field.
  EXPECT_EQ(platform.bellCount(), 5);
  EXPECT_EQ(row(6), "Word: deux");
  EXPECT_EQ(row(7), "Definition: two");
  EXPECT_EQ(row(13), COMMENT_PROMPT + "numbers");
  EXPECT_EQ(ScratchDirectory::readFile("nums.vcb"), "numbers\r\n\"deux\",\"two\"\r\n");
  expectReadsBack("nums.vcb");
}

TEST_F(CreateQuizTest, FieldStopsAtTheLongestTextAListFileHolds) {
  // Rows of 60 characters and a line feed, as far as a field may go.
  std::string longest;
  // A line feed goes in at offsets 60, 121 and so on, until the text has exactly MAX_TEXT_BYTES
  // bytes.
  while (longest.size() < MAX_TEXT_BYTES) {
    longest += longest.size() % 61 == 60 ? '\n' : 'x';
  }
  platform.type(longest);
  answer("y");  // one byte too many
  // One byte short of the limit, so the definition shows both sides of it: y is still taken and z
  // is not.
  platform.type(longest.substr(0, MAX_TEXT_BYTES - 1));
  answer("yz");  // y fills the definition, z is refused
  answer("");
  answer("long");
  answer("");
  run();

  EXPECT_EQ(platform.bellCount(), 2);
  // Compared whole, but not printed: a failure names the lengths.
  EXPECT_TRUE(list.words[1] == longest) << list.words[1].size();
  EXPECT_TRUE(list.definitions[1] == longest.substr(0, MAX_TEXT_BYTES - 1) + "y")
      << list.definitions[1].size();
  expectReadsBack("long.vcb");
}

// A blank first word ends the dialogue before the name is asked, so nothing is saved and the quiz
// name stays. The list is still touched: its count drops to 0 and the blank word overwrites slot
// 1, while that slot's definition and the comment remain.
TEST_F(CreateQuizTest, BlankFirstWordLeavesEverythingAsItWas) {
  state.quizName = "old.vcb";
  state.quizReady = 1;
  list.comment = "old comment";
  list.words[1] = "old word";
  list.definitions[1] = "old definition";
  list.wordCount = 1;
  answer("");
  run();

  EXPECT_EQ(list.wordCount, 0);
  EXPECT_EQ(list.words[1], "");
  EXPECT_EQ(list.definitions[1], "old definition");
  EXPECT_EQ(list.comment, "old comment");
  EXPECT_EQ(state.quizName, "old.vcb");
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_FALSE(state.errorPathArmed);
  EXPECT_TRUE(rowsStartingWith(NAME_PROMPT).empty());
  EXPECT_TRUE(ScratchDirectory::entries().empty());
}

TEST_F(CreateQuizTest, NameLongerThanEightCharactersIsAskedAgain) {
  entry("a", "b");
  answer("");
  answer("ninechars");
  // Twelve characters as typed, but eight once the blanks are taken off, which is the longest name
  // allowed.
  answer("  eightchr  ");  // blanks around the reply do not count
  answer("");
  run();

  EXPECT_EQ(rowsStartingWith(NAME_PROMPT), (std::vector<int>{12, 13}));
  EXPECT_EQ(row(12), NAME_PROMPT + "ninechars");
  EXPECT_EQ(state.quizName, "eightchr.vcb");
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"eightchr.vcb"});
  EXPECT_EQ(ScratchDirectory::readFile("eightchr.vcb"), "\r\n\"a\",\"b\"\r\n");
}

// The first empty reply ends the entries, the second is the name. Giving no name stops before the
// comment is asked, so the old comment stays, yet the new entries remain in the list.
TEST_F(CreateQuizTest, EmptyNameSavesNothingAndKeepsTheEntries) {
  list.comment = "old comment";
  entry("a", "b");
  entry("c", "d");
  answer("");
  answer("");
  run();

  EXPECT_EQ(state.quizName, NO_QUIZ_LABEL);
  EXPECT_EQ(state.quizReady, 0);
  EXPECT_FALSE(state.errorPathArmed);
  EXPECT_EQ(list.wordCount, 2);
  EXPECT_EQ(list.words[2], "c");
  EXPECT_EQ(list.definitions[2], "d");
  EXPECT_EQ(list.comment, "old comment");
  EXPECT_TRUE(rowsStartingWith(COMMENT_PROMPT).empty());
  EXPECT_TRUE(ScratchDirectory::entries().empty());
}

// Slots beyond the new count are not cleared, apart from the word of the stop entry in slot 2.
// wordCount alone decides what belongs to the list, so the file gets one entry, and none of its
// former lines survive.
TEST_F(CreateQuizTest, NewListOverAnOlderLongerOne) {
  for (int i = 1; i <= 3; ++i) {
    list.word(i) = "old word " + std::to_string(i);
    list.definition(i) = "old definition " + std::to_string(i);
  }
  list.wordCount = 3;
  ScratchDirectory::writeFile("verbs.vcb", "old\r\n\"1\",\"2\"\r\n\"3\",\"4\"\r\n\"5\",\"6\"\r\n");
  entry("new", "list");
  answer("");
  answer("verbs");
  answer("");
  run();

  EXPECT_EQ(list.wordCount, 1);
  EXPECT_EQ(list.words[2], "");  // the stop entry's word field
  EXPECT_EQ(list.definitions[2], "old definition 2");
  EXPECT_EQ(list.words[3], "old word 3");
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), "\r\n\"new\",\"list\"\r\n");
}

// With all 500 slots filled there is no room for a stop entry, so the dialogue goes on to the name
// by itself and no blank word is queued.
TEST_F(CreateQuizTest, FullListEndsTheTypingAfterEntry500) {
  std::string expected = "full\r\n";
  for (int i = 1; i <= MAX_WORDS; ++i) {
    const std::string word = "w" + std::to_string(i);
    const std::string definition = "d" + std::to_string(i);
    entry(word, definition);
    expected += "\"" + word + "\",\"" + definition + "\"\r\n";
  }
  // Straight to the name: a field asked for a 501st word would take it.
  answer("big");
  answer("full");
  run();

  EXPECT_EQ(list.wordCount, MAX_WORDS);
  EXPECT_EQ(list.word(MAX_WORDS), "w500");
  EXPECT_EQ(list.definition(MAX_WORDS), "d500");
  EXPECT_EQ(state.quizName, "big.vcb");
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_EQ(ScratchDirectory::readFile("big.vcb"), expected);
  EXPECT_TRUE(rowsStartingWith("Vocab word 501").empty());
}

TEST_F(CreateQuizTest, NameWithASlashIsAskedAgain) {
  // The save takes no name of another directory; asking again keeps the list.
  std::filesystem::create_directory("a");
  // Directory a exists, so a/b would be a usable path; the name has to be turned down for its
  // slash, not because a save failed.
  entry("a", "b");
  answer("");
  answer("a/b");
  answer("ab");
  answer("kept");
  run();

  EXPECT_EQ(rowsStartingWith(NAME_PROMPT), (std::vector<int>{12, 13}));
  EXPECT_EQ(row(12), NAME_PROMPT + "a/b");
  EXPECT_TRUE(rowsStartingWith("Error accessing file").empty()) << "asked before any save";
  EXPECT_EQ(state.quizName, "ab.vcb");
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_TRUE(std::filesystem::is_empty("a"));
  expectReadsBack("ab.vcb");
}

// The replies follow the path through the failure: name, comment, failed save, then only a new
// name. The comment typed before the failure goes into the second file.
TEST_F(CreateQuizTest, FailedSaveIsReportedAndTheNameAskedAgain) {
  ASSERT_EQ(::mkdir("busy.vcb", 0755), 0);  // a name the save cannot take
  entry("a", "b");
  entry("c", "d");
  answer("");
  answer("busy");
  answer("kept");
  answer("fine");
  run();

  // The report stands below the comment, the name prompt below it; the
  // comment is not asked again.
  EXPECT_EQ(rowsStartingWith(NAME_PROMPT), (std::vector<int>{16, 20}));
  EXPECT_EQ(rowsStartingWith(COMMENT_PROMPT), std::vector<int>{17});
  EXPECT_EQ(row(18), "");
  EXPECT_EQ(row(19), "Error accessing file");
  EXPECT_EQ(state.quizName, "fine.vcb");
  EXPECT_EQ(state.quizReady, 1);
  EXPECT_TRUE(state.errorPathArmed);
  expectReadsBack("fine.vcb");
}

// Unlike an empty name at the first prompt, this comes after the comment was taken, so the list
// keeps the new comment "kept" and the error path is already armed. The quiz still does not count
// as ready.
TEST_F(CreateQuizTest, EmptyNameAfterAFailedSaveGivesUpAndKeepsTheList) {
  ASSERT_EQ(::mkdir("busy.vcb", 0755), 0);
  entry("a", "b");
  answer("");
  answer("busy");
  answer("kept");
  answer("");
  run();

  EXPECT_EQ(state.quizName, NO_QUIZ_LABEL);
  EXPECT_EQ(state.quizReady, 0);
  EXPECT_TRUE(state.errorPathArmed);
  EXPECT_EQ(list.wordCount, 1);
  EXPECT_EQ(list.words[1], "a");
  EXPECT_EQ(list.comment, "kept");
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"busy.vcb"});
}

TEST_F(CreateQuizTest, SaveIntoAReadOnlyDirectoryThenASecondNameThatWorks) {
  // Root is not held back by directory permissions, so the save would not fail for it. When the
  // helper returns true, nothing more is done here.
  if (test_support::rerunWithoutRoot()) return;
  // "locked" leads into a directory where no file may be created.
  std::filesystem::create_directory("readonly");
  ScratchDirectory::writeFile("readonly/locked.vcb", "old\r\n\"x\",\"y\"\r\n");
  std::filesystem::create_symlink("readonly/locked.vcb", "locked.vcb");
  // The permissions are taken away last, because the file inside has to be created first.
  ASSERT_EQ(::chmod("readonly", 0555), 0);
  entry("aller", "to go");
  entry("venir", "to come");
  entry("partir", "to leave");
  answer("");
  answer("locked");
  answer("verbs");
  answer("second");
  run();

  EXPECT_EQ(rowsStartingWith("Error accessing file").size(), 1u);
  EXPECT_EQ(state.quizName, "second.vcb");
  EXPECT_EQ(state.quizReady, 1);
  // The failed attempt must leave the file behind the link as it was.
  EXPECT_EQ(ScratchDirectory::readFile("readonly/locked.vcb"), "old\r\n\"x\",\"y\"\r\n");
  ASSERT_EQ(list.wordCount, 3);
  expectReadsBack("second.vcb");
}

}  // namespace
}  // namespace lexibox
