// SPDX-License-Identifier: MIT
// Opening a list in the real program: the listing and its repeat, the name,
// the comment preview and the confirmation, failures reported and recovered
// from, and a failed load that leaves the list in memory whole.
#include <string>
#include <vector>

#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

// As rows show them: trailing blanks are not part of a row's text.
const std::string RETURN_PROMPT = "Press Return to see a directory of quizzes:";
const std::string AGAIN_PROMPT = "Type C to see the list again, or anything else to proceed:";
const std::string NAME_PROMPT = "File to load (8 characters max, leave off .VCB):";
const std::string GET_PROMPT = "Get this file (Y/N)?";
const std::string ERROR_TEXT = "Error accessing file";

// The first line is the list's comment, shown in the preview and above the quiz. In each pair
// after it, the quiz shows the second text as the definition and takes the first as the answer.
const std::string VERBS_BYTES = "Some verbs\r\n\"aller\",\"to go\"\r\n\"venir\",\"to come\"\r\n";

// From the menu to the name prompt, with one listing of `files` list files.
void openUpToTheName(PtySession& session, const std::vector<std::string>& files) {
  session.type("o\r");
  ASSERT_TRUE(session.waitForRow(1, RETURN_PROMPT));
  session.type("\r");
  // The listing starts on row 3 and takes at least one row, even with no files. With two files
  // afterListing is 5, a blank row: the repeat prompt stands on row 6 and, after another blank
  // row, the name prompt on row 8.
  const int afterListing = 3 + static_cast<int>(std::max<std::size_t>(files.size(), 1));
  ASSERT_TRUE(session.waitForRow(afterListing + 1, AGAIN_PROMPT));
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(session.rowText(3 + static_cast<int>(i)), files[i]);
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(afterListing + 3, NAME_PROMPT));
}

// Name, preview and "y", from the name prompt on row `nameRow`.
void loadNamed(PtySession& session, const std::string& name, int nameRow) {
  session.type(name + "\r");
  // Below the name come a blank row, the heading, the comment and another blank row, so a name
  // typed on row 8 puts this prompt on row 13. The helper does not wait for the outcome after "y":
  // the caller expects either the menu or an error.
  ASSERT_TRUE(session.waitForRow(nameRow + 5, GET_PROMPT));
  session.type("y\r");
}

TEST(OpenTest, DialogueWithRepeatedListingLoadsTheList) {
  PtySession session;
  session.writeFile("verbs.vcb", VERBS_BYTES);
  session.writeFile("french.vcb", "x\r\n\"a\",\"b\"\r\n");
  session.writeFile("notes.txt", "not a list");
  ASSERT_TRUE(waitForMenu(session));

  session.type("o\r");
  ASSERT_TRUE(session.waitForRow(1, RETURN_PROMPT));
  session.type("\r");
  // Two list files put the prompt on row 6; a listed notes.txt would push it to row 7.
  ASSERT_TRUE(session.waitForRow(6, AGAIN_PROMPT));
  EXPECT_TRUE(rowsAre(session, 2, {"", "french.vcb", "verbs.vcb", ""}));
  session.type("c\r");
  // The repeated listing starts right under the answered prompt, with no blank row between: files
  // on rows 7 and 8, a blank row 9, the prompt on row 10.
  ASSERT_TRUE(session.waitForRow(10, AGAIN_PROMPT));
  EXPECT_TRUE(rowsAre(session, 6, {AGAIN_PROMPT + " c", "french.vcb", "verbs.vcb", ""}))
      << session.describe();
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(12, NAME_PROMPT));
  EXPECT_EQ(session.rowText(11), "");

  session.type("abcdefghi\r");
  ASSERT_TRUE(session.waitForRow(13, NAME_PROMPT)) << "a name of 9 characters is asked again";
  session.type("verbs\r");
  ASSERT_TRUE(session.waitForRow(18, GET_PROMPT));
  EXPECT_TRUE(rowsAre(session, 14, {"", "The comment on the file is:", "=====> Some verbs", ""}))
      << session.describe();
  session.type("yes\r");
  ASSERT_TRUE(session.waitForRow(19, GET_PROMPT)) << "only Y, y, N or n are taken";
  EXPECT_EQ(session.rowText(18), GET_PROMPT + " yes");
  session.type("y\r");
  ASSERT_TRUE(waitForMenu(session, "verbs.vcb"));
}

TEST(OpenTest, AltEnterAfterTypedTextDoesNotAnswerThePrompt) {
  PtySession session;
  session.writeFile("verbs.vcb", VERBS_BYTES);
  ASSERT_TRUE(waitForMenu(session));
  session.type("o\r");
  ASSERT_TRUE(session.waitForRow(1, RETURN_PROMPT));
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(5, AGAIN_PROMPT));
  // Escape and Return sent together are what a terminal sends for Alt+Enter.
  session.type("c\x1b\r");
  // The bell shows that the key has been handled; row 5 read any earlier could look unchanged
  // merely because nothing had happened yet.
  ASSERT_TRUE(session.waitUntil("the bell", [&] { return session.terminal().bellCount() == 1; }));
  EXPECT_EQ(session.rowText(5), AGAIN_PROMPT + " c");
  session.type("\r");
  // "c" was the answer: the listing comes again.
  EXPECT_TRUE(session.waitForRow(8, AGAIN_PROMPT));
}

TEST(OpenTest, MissingFileReportedEveryTimeThenAGoodOpenWorks) {
  PtySession session;
  session.writeFile("good.vcb", VERBS_BYTES);
  ASSERT_TRUE(waitForMenu(session));
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    openUpToTheName(session, {"good.vcb"});
    session.type("nofile\r");
    // With one file the name prompt is on row 7, so the error takes row 9, where the preview's
    // heading would otherwise stand.
    ASSERT_TRUE(session.waitForRow(9, ERROR_TEXT));
    EXPECT_EQ(session.rowText(8), "");
    EXPECT_EQ(session.rowText(10), "") << "no comment was shown";
    ASSERT_TRUE(waitForMenu(session));
  }
  openUpToTheName(session, {"good.vcb"});
  loadNamed(session, "good", 7);
  ASSERT_TRUE(waitForMenu(session, "good.vcb"));
}

TEST(OpenTest, FailedLoadAfterAGoodOneKeepsTheQuizWhole) {
  PtySession session;
  // The comment and the first pair are well formed, so the preview still appears; the extra empty
  // line at the end makes the load fail only after "y".
  session.writeFile("bad.vcb", "Damaged list\r\n\"x\",\"y\"\r\n\r\n");
  session.writeFile("verbs.vcb", VERBS_BYTES);
  ASSERT_TRUE(waitForMenu(session));
  openUpToTheName(session, {"bad.vcb", "verbs.vcb"});
  loadNamed(session, "verbs", 8);
  ASSERT_TRUE(waitForMenu(session, "verbs.vcb"));

  openUpToTheName(session, {"bad.vcb", "verbs.vcb"});
  loadNamed(session, "bad", 8);
  // The name on row 8 puts the confirmation on row 13, and the error follows after one blank row.
  ASSERT_TRUE(session.waitForRow(15, ERROR_TEXT)) << session.describe();
  EXPECT_EQ(session.rowText(11), "=====> Damaged list");
  EXPECT_EQ(session.rowText(14), "");
  ASSERT_TRUE(waitForMenu(session));

  session.type("q\r");
  // The count tells the lists apart: verbs.vcb has two pairs, bad.vcb only one, and a mix of both
  // would give three.
  ASSERT_TRUE(session.waitForRow(4, "Questions remaining: 2"))
      << "both pairs of verbs.vcb are still there";
  EXPECT_EQ(session.rowText(1), "Comment: Some verbs") << "the comment of the list in memory";
  // Answering the first question right brings the other pair: both are the
  // pairs of verbs.vcb, none of the failed file.
  const std::string goes = "Definition: to go";
  const std::string comes = "Definition: to come";
  // Either pair may be asked first, so the test accepts both and picks its answer from the one
  // shown.
  ASSERT_TRUE(session.waitUntil("a definition of verbs.vcb", [&] {
    return session.rowText(6) == goes || session.rowText(6) == comes;
  }));
  // Kept as a copy because row 6 changes with the next question, and the last check needs to know
  // which definition came first.
  const std::string first = session.rowText(6);
  session.type(first == goes ? "aller\r" : "venir\r");
  ASSERT_TRUE(session.waitForRow(8, "Correct!"));
  session.type("\r");
  ASSERT_TRUE(session.waitForRow(4, "Questions remaining: 1"));
  EXPECT_TRUE(session.waitForRow(6, first == goes ? comes : goes));
}

}  // namespace
}  // namespace lexibox::e2e
