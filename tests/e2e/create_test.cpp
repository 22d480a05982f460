// SPDX-License-Identifier: MIT
// Creating a list in the real program: typing entries with the accent keys
// and UTF-8, the name and comment dialogue, the file on disk, and the menu.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/menu_layout.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

// The leading blank joins the one the callers put after the number, so a row reads "Vocab word 1
// --Press Return..." with two blanks before the dashes.
const std::string HEADING = " --Press Return on a blank line to stop.";
// As rows show them: trailing blanks are not part of a row's text.
const std::string NAME_PROMPT = "Filename to save under (8 characters max.):";
const std::string COMMENT_PROMPT = "Type in a comment to attach:";

// On disk the same letter is the single code page 437 byte 0x82, so the expected file contents
// below spell that byte out and don't use this constant.
const std::string E_ACUTE = "\xc3\xa9";  // é as the terminal sends and shows it

::testing::AssertionResult waitForRowStartingWith(PtySession& session, int row,
                                                  const std::string& text) {
  // rfind with position 0 can match only at the start of the row. Whole-row equality would depend
  // on the moment: in a field being edited, a blinking block comes and goes behind the prompt.
  return session.waitUntil("row " + std::to_string(row) + " starting with " + text,
                           [&] { return session.rowText(row).rfind(text, 0) == 0; });
}

// Returns bare names, and only of .vcb files, so other entries in the directory go unnoticed. The
// order is whatever the directory iterator gives, which doesn't matter while callers expect one
// name or none.
std::vector<std::string> listFilesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".vcb") names.push_back(entry.path().filename().string());
  }
  return names;
}

// Chooses "C" at the menu and waits for the first entry's "Word: ".
void startCreating(PtySession& session) {
  // GoogleTest's ASSERT_ macros need a void function and, on failure, leave only this helper; the
  // calling test carries on with its next statement.
  ASSERT_TRUE(session.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("< N O N E >")));
  session.type("c\r");
  ASSERT_TRUE(session.waitForRow(5, "Vocab word 1 " + HEADING));
  ASSERT_TRUE(waitForRowStartingWith(session, 6, "Word:"));
}

// Types the one entry a / b and the blank word; waits for the name prompt.
void typeOneEntry(PtySession& session) {
  // An entry takes four rows: heading, word, definition and a blank. Headings thus stand on rows
  // 5, 9 and 13, and the name prompt on row 8 + 4 * entries: row 12 after one entry, row 16 after
  // two.
  startCreating(session);
  session.type("a\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 7, "Definition:"));
  session.type("b\r");
  ASSERT_TRUE(session.waitForRow(9, "Vocab word 2 " + HEADING));
  session.type("\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 12, NAME_PROMPT));
}

TEST(CreateTest, SavesTheTypedListAndTheMenuShowsItsName) {
  PtySession session;
  startCreating(session);
  session.type("caf");
  // F1 types é, so the field holds "café" without the terminal sending any UTF-8.
  session.press(KeyName::F1);
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(6, "Word: caf" + E_ACUTE));
  ASSERT_TRUE(waitForRowStartingWith(session, 7, "Definition:"));
  session.type("a drinkk");
  session.press(KeyName::Backspace);
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(7, "Definition: a drink"));
  ASSERT_TRUE(session.waitForRow(9, "Vocab word 2 " + HEADING));

  // This time é arrives as its two UTF-8 bytes. It must end up as the same stored letter as the
  // one typed with F1.
  session.type(E_ACUTE + "t" + E_ACUTE + "\r");
  ASSERT_TRUE(session.waitForRow(10, "Word: " + E_ACUTE + "t" + E_ACUTE));
  ASSERT_TRUE(waitForRowStartingWith(session, 11, "Definition:"));
  // F4 adds à, the x is typed and erased again, and F7 adds Ç, which leaves "làÇ" for the row and
  // the file.
  session.type("l");
  session.press(KeyName::F4);
  session.type("x\b");  // Ctrl+H erases like Backspace
  session.press(KeyName::F7);
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(11, "Definition: l\xc3\xa0\xc3\x87"));
  ASSERT_TRUE(session.waitForRow(13, "Vocab word 3 " + HEADING));

  // A blank word ends the list. The third entry was only begun, so its "Word:" row stays bare and
  // the file gets two entries.
  session.type("\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 16, NAME_PROMPT));
  EXPECT_EQ(session.rowText(14), "Word:");
  // The name is typed without an extension; the menu label and the file on disk both carry .vcb.
  session.type("cafe\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 17, COMMENT_PROMPT));
  // The quotes typed around the comment do not reach the file, while the comma inside it does.
  session.type("\"menu, du jour\"\r");
  ASSERT_TRUE(session.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("cafe.vcb")));

  // The comment is the first line, without quotes; then comes one line for each entry, with both
  // fields quoted. Lines end in CR LF, and each accented letter is one code page 437 byte: é 0x82,
  // à 0x85, Ç 0x80.
  EXPECT_EQ(session.readFile("cafe.vcb"),
            "menu, du jour\r\n"
            "\"caf\x82\",\"a drink\"\r\n"
            "\"\x82t\x82\",\"l\x85\x80\"\r\n");
}

TEST(CreateTest, IdleFieldBlinksItsBlockWithLittleOutput) {
  PtySession session;
  startCreating(session);
  // Output from drawing the prompts must have arrived before the count is taken, or it would be
  // charged to the blinking.
  session.settle();
  const std::size_t before = session.bytesReceived();
  bool blockSeen = false;
  bool blankSeen = false;
  // Thirty slices of 50 ms watch the field for about 1.5 seconds. One sighting of each state is
  // enough, so the test doesn't depend on where in a blink it starts.
  for (int slice = 0; slice < 30; ++slice) {
    session.readFor(std::chrono::milliseconds{50});
    // "Word: " fills columns 1 to 6 of row 6, so column 7 is the first cell of the empty field,
    // where the block blinks.
    const char32_t cell = session.terminal().cell(6, 7);
    if (cell == U'\u2591') blockSeen = true;
    if (cell == U' ') blankSeen = true;
  }
  EXPECT_TRUE(blockSeen);
  EXPECT_TRUE(blankSeen);
  // The block stands in for the terminal's own cursor, which has to stay hidden meanwhile.
  EXPECT_FALSE(session.terminal().cursorVisible());
  // One changed cell per blink, not a redrawn screen.
  EXPECT_LT(session.bytesReceived() - before, 1000u);
}

TEST(CreateTest, NameOfNineCharactersIsAskedForAgain) {
  PtySession session;
  typeOneEntry(session);
  session.type("ninechars\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 13, NAME_PROMPT));
  // The field accepts all nine characters and the name is refused only at Return. The refused
  // attempt stays on row 12, and the prompt is repeated on row 13, which moves the comment prompt
  // to row 14.
  EXPECT_EQ(session.rowText(12), NAME_PROMPT + " ninechars");
  session.type("eightchr\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 14, COMMENT_PROMPT));
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("eightchr.vcb")));
  EXPECT_EQ(listFilesIn(session.directory()), std::vector<std::string>{"eightchr.vcb"});
  // An empty comment still takes up its line, so the file begins with a bare CR LF.
  EXPECT_EQ(session.readFile("eightchr.vcb"), "\r\n\"a\",\"b\"\r\n");
}

TEST(CreateTest, BlankFirstWordReturnsToTheMenuAtOnce) {
  PtySession session;
  startCreating(session);
  // With no entries there is nothing to save, so neither the name nor the comment is asked for.
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("< N O N E >")));
  EXPECT_EQ(session.rowText(test_menu::TITLE_ROW), MENU_TITLE);
  EXPECT_TRUE(listFilesIn(session.directory()).empty());
}

TEST(CreateTest, EmptyNameSavesNothing) {
  PtySession session;
  typeOneEntry(session);
  // An empty name drops the entry already typed: the menu returns without asking for a comment,
  // and no list is loaded.
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("< N O N E >")));
  EXPECT_EQ(session.rowText(test_menu::TITLE_ROW), MENU_TITLE);
  EXPECT_TRUE(listFilesIn(session.directory()).empty());
}

// A directory that outlives one run of the program.
class SharedDirectory : public test_support::ScratchDirectory {
 public:
  SharedDirectory() : ScratchDirectory(Entered::No) {}
};

TEST(CreateTest, SavedListOpensInALaterRun) {
  // Declared before both sessions, so it is destroyed after them and the files last from one run
  // to the next.
  SharedDirectory directory;
  SessionOptions options;
  options.directory = directory.path();
  {
    // The inner block ends the first session before the second one starts in the same directory.
    PtySession first(options);
    typeOneEntry(first);
    first.type("verbs\r");
    ASSERT_TRUE(waitForRowStartingWith(first, 13, COMMENT_PROMPT));
    first.type("x\r");
    ASSERT_TRUE(first.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("verbs.vcb")));
    first.type("e\r");
    ASSERT_TRUE(first.waitForExit());
    EXPECT_EQ(first.exitCode(), 0);
  }

  PtySession second(options);
  ASSERT_TRUE(openListFromMenu(second, "verbs", "x"));
}

// A letter that code page 437 lacks is typed as the letters an import stores
// for it (oe for the oe ligature, A for A grave), shown as they are stored
// while it is typed; a character that is no letter and has no byte rings the
// bell and is not stored; a letter and its combining accent arriving
// together are one letter.
TEST(CreateTest, LettersCodePage437LacksTypeTheirStandInsAndOtherCharactersRing) {
  PtySession session;
  startCreating(session);
  session.type("c");
  ASSERT_TRUE(session.waitForRow(6, "Word: c"));
  session.type("\xc5\x93");
  ASSERT_TRUE(session.waitForRow(6, "Word: coe"));
  session.type("ur\xe2\x82\xac");
  EXPECT_TRUE(session.waitUntil("the bell", [&] { return session.terminal().bellCount() == 1; }));
  ASSERT_TRUE(session.waitForRow(6, "Word: coeur"));
  session.type("\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 7, "Definition:"));
  session.type("heart\r");
  ASSERT_TRUE(session.waitForRow(9, "Vocab word 2 " + HEADING));
  session.type("\xc3\x80 demain\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 11, "Definition:"));
  EXPECT_EQ(session.rowText(10), "Word: A demain");
  session.type("see you tomorrow\r");
  ASSERT_TRUE(session.waitForRow(13, "Vocab word 3 " + HEADING));
  session.type("cafe\xcc\x81");
  ASSERT_TRUE(session.waitForRow(14, "Word: caf" + E_ACUTE));
  session.type("\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 15, "Definition:"));
  session.type("coffee\r\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 20, NAME_PROMPT));
  session.type("fr\r");
  ASSERT_TRUE(waitForRowStartingWith(session, 21, COMMENT_PROMPT));
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("fr.vcb")));
  EXPECT_EQ(session.terminal().bellCount(), 1);
  EXPECT_EQ(session.readFile("fr.vcb"),
            "\r\n\"coeur\",\"heart\"\r\n\"A demain\",\"see you tomorrow\"\r\n"
            "\"caf\x82\",\"coffee\"\r\n");
}

// What a list file cannot hold is refused with the bell as it is typed, so
// the saved list opens in a later run and its quiz can be answered.
TEST(CreateTest, RefusedBytesKeepTheListReadableInALaterRun) {
  SharedDirectory directory;
  SessionOptions options;
  options.directory = directory.path();
  {
    PtySession first(options);
    startCreating(first);
    // Two refusals in one word: 0x1a (Ctrl+Z) and the double quote, which delimits the fields in
    // the file. What remains is "deux".
    first.type("de\x1aux\"\r");
    ASSERT_TRUE(first.waitForRow(6, "Word: deux"));
    ASSERT_TRUE(waitForRowStartingWith(first, 7, "Definition:"));
    EXPECT_TRUE(first.waitUntil("two bells", [&] { return first.terminal().bellCount() == 2; }));
    first.type("t\"wo\r");
    ASSERT_TRUE(first.waitForRow(9, "Vocab word 2 " + HEADING));
    EXPECT_EQ(first.rowText(7), "Definition: two");
    first.type("\r");
    ASSERT_TRUE(waitForRowStartingWith(first, 12, NAME_PROMPT));
    first.type("nums\r");
    ASSERT_TRUE(waitForRowStartingWith(first, 13, COMMENT_PROMPT));
    // The literal is split because a hex escape takes in every hex digit that follows: "\x1abe"
    // would swallow the b and e of "bers".
    first.type(
        "num\x1a"
        "bers\r");
    ASSERT_TRUE(first.waitForRow(test_menu::LABEL_ROW, test_menu::labelRow("nums.vcb")));
    // Two bells from the word, one from the quote in the definition and one from the 0x1a in the
    // comment.
    EXPECT_EQ(first.terminal().bellCount(), 4);
    first.type("e\r");
    ASSERT_TRUE(first.waitForExit());
  }
  PtySession second(options);
  EXPECT_EQ(second.readFile("nums.vcb"), "numbers\r\n\"deux\",\"two\"\r\n");
  ASSERT_TRUE(openListFromMenu(second, "nums", "numbers"));
  // The quiz shows the definition and expects the word, so "two" is answered with "deux".
  second.type("q\r");
  ASSERT_TRUE(second.waitForRow(6, "Definition: two"));
  ASSERT_TRUE(answerLastWordAndFinish(second, "deux"));
  EXPECT_TRUE(second.waitForRow(2, "You had 0 incorrect answer(s) out of 1 questions."));
}

}  // namespace
}  // namespace lexibox::e2e
