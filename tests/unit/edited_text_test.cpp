// SPDX-License-Identifier: MIT
// A list's text read back from the learner's editor: what did not change
// stays byte for byte, what changed is read as text from elsewhere, and the
// changes and errors are named by their lines.
#include "app/edited_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/external_editor.h"
#include "convert/list_text_writer.h"

namespace lexibox {
namespace {

// Bytes that show as symbols in the text (a TAB as ○, byte 1 as ☺), which
// only the reading of the program's own text gives back as those bytes.
const ListContents ORIGINAL{"Some verbs",
                            {{"aller", "to go"}, {"a\tb", "\x01 smile"}, {"venir", "to come"}}};

// The original text with line `number` (from 1) replaced by `lines`.
std::string replacingLine(std::size_t number, const std::vector<std::string>& lines) {
  const std::string text = listAsText(ORIGINAL);
  std::string result;
  std::size_t at = 0;
  for (std::size_t line = 1; at < text.size(); ++line) {
    // One past the newline, so that `end` is where the next line starts. Every line must end in a
    // newline: without one, npos + 1 wraps to 0 and the loop would start over.
    const std::size_t end = text.find('\n', at) + 1;
    if (line == number) {
      // Each replacement gets its own newline, so several lines can stand in for one, and an empty
      // vector drops the line.
      for (const std::string& replacement : lines) result += replacement + "\n";
    } else {
      result += text.substr(at, end - at);
    }
    at = end;
  }
  return result;
}

// Looks for a part of a message, so the tests fix the line number and the words that matter but
// not the whole wording.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
  return std::ranges::any_of(
      lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(EditedText, UnchangedTextIsTheListByteForByte) {
  const EditedList edited = readEditedText(ORIGINAL, listAsText(ORIGINAL), "verbs.txt");
  EXPECT_FALSE(edited.changed);
  EXPECT_TRUE(edited.errors.empty());
  EXPECT_TRUE(edited.changes.empty());
  EXPECT_EQ(edited.list.comment, ORIGINAL.comment);
  EXPECT_EQ(edited.list.pairs, ORIGINAL.pairs);
}

TEST(EditedText, ChangedLineIsReadAsTextFromElsewhereAndNamed) {
  // Line 7 is venir's; the others stay, the symbols' bytes among them.
  const EditedList edited =
      readEditedText(ORIGINAL, replacingLine(7, {"  venir \t  to arrive  "}), "verbs.txt");
  EXPECT_TRUE(edited.errors.empty());
  EXPECT_TRUE(edited.changed);
  const std::vector<WordPair> expected{
      ORIGINAL.pairs[0], ORIGINAL.pairs[1], {"venir", "to arrive"}};
  EXPECT_EQ(edited.list.pairs, expected);
  EXPECT_TRUE(anyContains(edited.changes, "verbs.txt:7: venir\tto arrive"));
  // An altered pair is reported twice: the new one with its line number, the old one as removed
  // and without a number, since it no longer stands on a line.
  EXPECT_TRUE(anyContains(edited.changes, "removed: venir\tto come"));
}

TEST(EditedText, NewLineTakesSubstitutesForLettersTheCodePageLacks) {
  const std::string text = listAsText(ORIGINAL) + "c\xC5\x93ur\theart\n";
  const EditedList edited = readEditedText(ORIGINAL, text, "verbs.txt");
  ASSERT_TRUE(edited.errors.empty()) << edited.errors.front();
  ASSERT_EQ(edited.list.pairs.size(), 4u);
  EXPECT_EQ(edited.list.pairs.back(), (WordPair{"coeur", "heart"}));
  EXPECT_TRUE(anyContains(edited.changes, "verbs.txt:8:")) << "the substitution and the pair";
  // All the original lines are still there, so an added pair must not make any of them count as
  // removed.
  EXPECT_FALSE(anyContains(edited.changes, "removed"));
}

TEST(EditedText, CommentLineChangesTheComment) {
  // The "# " that marks the line is not part of the comment that is read back.
  const EditedList edited = readEditedText(ORIGINAL, replacingLine(4, {"# Verbs, revised"}), "v");
  EXPECT_TRUE(edited.changed);
  EXPECT_EQ(edited.list.comment, "Verbs, revised");
  EXPECT_EQ(edited.list.pairs, ORIGINAL.pairs);
  EXPECT_TRUE(anyContains(edited.changes, "v:4: the comment: Verbs, revised"));
}

TEST(EditedText, PairsInAnotherOrderAreAChange) {
  const std::string text = listAsText(ORIGINAL);
  const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
  // Venir's line now stands even above the heading lines and must still be read as a pair. The
  // pairs are the same three, so only their order tells the lists apart.
  const std::string moved = text.substr(lastLine) + text.substr(0, lastLine);
  const EditedList edited = readEditedText(ORIGINAL, moved, "v");
  EXPECT_TRUE(edited.changed);
  EXPECT_EQ(edited.list.pairs.front(), ORIGINAL.pairs.back());
  EXPECT_TRUE(anyContains(edited.changes, "another order"));
}

// One line of the original text is replaced to provoke an error, which must name that same line.
struct ErrorCase {
  const char* name;
  std::size_t line;
  std::vector<std::string> replacement;
  std::string expected;  // part of an error
};

class EditedTextErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(EditedTextErrors, AreNamedByTheirLine) {
  const ErrorCase& example = GetParam();
  const EditedList edited =
      readEditedText(ORIGINAL, replacingLine(example.line, example.replacement), "verbs.txt");
  // Must be an ASSERT: with no errors the next check would fail and its message would call front()
  // on an empty vector.
  ASSERT_FALSE(edited.errors.empty());
  EXPECT_TRUE(anyContains(edited.errors, example.expected)) << edited.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditedTextErrors,
                         ::testing::Values(ErrorCase{"a_word_longer_than_a_list_holds",
                                                     7,
                                                     {std::string(40000, 'w') + "\tx"},
                                                     "verbs.txt:7:"},
                                           ErrorCase{
                                               "three_fields", 6, {"a\tb\tc"}, "verbs.txt:6:"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// An empty word is milder than the cases above: the pair is dropped, the other two are kept, and
// the line is named among the changes instead of the errors.
TEST(EditedText, PairWithAnEmptyWordIsLeftOutAndSaidSo) {
  const EditedList edited = readEditedText(ORIGINAL, replacingLine(7, {"\tto come"}), "verbs.txt");
  EXPECT_TRUE(edited.errors.empty());
  EXPECT_EQ(edited.list.pairs.size(), 2u);
  EXPECT_TRUE(anyContains(edited.changes, "verbs.txt:7:"));
}

TEST(EditedText, ListWithNoPairLeftIsAnError) {
  const std::string text = listAsText(ORIGINAL);
  // Cuts just before the first pair, so the heading lines and the comment remain.
  const std::string headOnly = text.substr(0, text.find("aller"));
  const EditedList edited = readEditedText(ORIGINAL, headOnly, "verbs.txt");
  EXPECT_TRUE(anyContains(edited.errors, "no pair left"));
  // The changes are filled in even though the text is refused: one "removed" entry for each of the
  // three pairs.
  EXPECT_EQ(std::ranges::count_if(
                edited.changes,
                [](const std::string& c) { return c.find("removed") != std::string::npos; }),
            3);
}

TEST(ChosenEditor, VisualThenEditorSplitAtBlanks) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(chosenEditor("emacs -nw", "nano"), (Words{"emacs", "-nw"}));
  // A null VISUAL falls through to the second argument. Blanks at either end give no empty words,
  // and a TAB splits as a space does.
  EXPECT_EQ(chosenEditor(nullptr, " nano\t-R "), (Words{"nano", "-R"}));
  EXPECT_EQ(chosenEditor("  ", "nano"), Words{"nano"}) << "a blank VISUAL names none";
  EXPECT_EQ(chosenEditor("'my editor' x", nullptr), (Words{"'my", "editor'", "x"}))
      << "no shell reads the name: quotes are letters";
  // With neither variable naming an editor the result is empty, not a default, so there may be no
  // first word to run.
  EXPECT_TRUE(chosenEditor(nullptr, "").empty());
}

}  // namespace
}  // namespace lexibox
