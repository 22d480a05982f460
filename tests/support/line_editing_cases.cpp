// SPDX-License-Identifier: MIT
#include "support/line_editing_cases.h"

namespace lexibox {
namespace {

// Holds the expected behaviour of the line editor as plain data: each row pairs a key script with
// the line, cursor, mode and beeps it must leave, and the item that Enter then returns. The rows
// hold no logic of their own, so a runner has to type the keys and compare the results.
// lineEditingCases builds the table on its first call and gives every caller the same one. The
// constants below stand for the two bool columns, so that a row can be read without looking up the
// fields.
constexpr bool OVERWRITE = false;
// The mode column tells how the keys leave the editor, not how they find it. In
// "abc<Home><Ins>y<Home>z" the y goes in before the a, the second Home ends insert mode, and z
// replaces y: "zabc" with OVERWRITE.
constexpr bool INSERT = true;
constexpr bool TERMINAL = true;  // the case also runs against the real program
// OVERWRITE and UNIT are both plain false, so the compiler does not notice when one stands in the
// other's column.
constexpr bool UNIT = false;

// What Tab leaves on an empty line, and what it adds at column 8, where the cursor goes on to 16.
// These blanks count in `line` and `cursor` but are gone from `item`.
const std::string EIGHT_BLANKS(8, ' ');

}  // namespace

// `line` and `item` differ where blanks end the line: "ab " returns "ab", while blanks inside, as
// in "ab c", stay. After an opening quote the final blanks are kept and the quote is dropped.
// Beeps add up over the whole script: Up, PgDn and F5 give 2, as function keys are silent.
const std::vector<LineEditingCase>& lineEditingCases() {
  // Rows are filled by position, so they must follow the field order of LineEditingCase. A
  // backslash is doubled for C++ only: the parser sees one in the Ctrl+backslash case. Expected
  // control bytes are hex escapes, which swallow any hex digit written right after them.
  static const std::vector<LineEditingCase> cases = {
      // Typing and the two modes.
      {"Typing", "abc", "abc", 3, OVERWRITE, 0, "abc", UNIT},
      {"HomeThenCharacterReplaces", "abc<Home>X", "Xbc", 1, OVERWRITE, 0, "Xbc", TERMINAL},
      {"HomeInsShowsInsertMode", "abc<Home><Ins>", "abc", 0, INSERT, 0, "abc", TERMINAL},
      {"HomeInsCharacterInserts", "abc<Home><Ins>X", "Xabc", 1, INSERT, 0, "Xabc", TERMINAL},
      {"InsHomeCharacterReplaces", "abc<Ins><Home>X", "Xbc", 1, OVERWRITE, 0, "Xbc", TERMINAL},
      {"HomeEndsInsertMode", "abc<Home><Ins>y<Home>z", "zabc", 1, OVERWRITE, 0, "zabc", TERMINAL},
      {"InsTwiceIsOverwrite", "abc<Home><Ins><Ins>X", "Xbc", 1, OVERWRITE, 0, "Xbc", UNIT},
      {"InsTwiceAtTheEnd", "abc<Ins><Ins>", "abc", 3, OVERWRITE, 0, "abc", TERMINAL},
      {"CtrlRSwitchesInsertMode", "abc<Home><C-r>X", "Xabc", 1, INSERT, 0, "Xabc", UNIT},
      {"OverwriteAtTheEndAdds", "ab<Left>XYZ", "aXYZ", 4, OVERWRITE, 0, "aXYZ", UNIT},
      {"InsertInTheMiddleRedrawsTheRest", "acd<Left><Left><Ins>b", "abcd", 2, INSERT, 0, "abcd",
       UNIT},
      {"ControlCodesShowAsGlyphs", "<C-a><C-z><C-o>", "\x01\x1a\x0f", 3, OVERWRITE, 0,
       "\x01\x1a\x0f", UNIT},
      // Removing characters.
      {"BackspaceRemovesLeftOfTheCursor", "abcd<Left><Left><BS>", "acd", 1, OVERWRITE, 0, "acd",
       UNIT},
      {"BackspaceAtTheEnd", "abc<BS>", "ab", 2, OVERWRITE, 0, "ab", TERMINAL},
      {"BackspaceAtTheStartRemovesUnderTheCursor", "abc<Home><BS>", "bc", 0, OVERWRITE, 0, "bc",
       TERMINAL},
      {"BackspaceOnAnEmptyLine", "<BS>", "", 0, OVERWRITE, 0, "", UNIT},
      {"DelRemovesUnderTheCursor", "abc<Home><Right><Del>", "ac", 1, OVERWRITE, 0, "ac", UNIT},
      {"DelAtTheStart", "abc<Home><Del>", "bc", 0, OVERWRITE, 0, "bc", TERMINAL},
      {"DelAtTheEndDoesNothing", "abc<Del>", "abc", 3, OVERWRITE, 0, "abc", UNIT},
      {"DeletesBlankWhatIsLeftOver", "abcdef<Home><Del><Del><End><BS>", "cde", 3, OVERWRITE, 0,
       "cde", UNIT},
      {"CtrlEndRemovesToTheEnd", "abcdef<Home><Right><Right><C-End>", "ab", 2, OVERWRITE, 0, "ab",
       UNIT},
      {"CtrlEndFromTheMiddle", "abcdef<Left><Left><Left><C-End>", "abc", 3, OVERWRITE, 0, "abc",
       UNIT},
      {"CtrlEndCutsTheRest", "abcd<Left><Left><C-End>", "ab", 2, OVERWRITE, 0, "ab", TERMINAL},
      {"CtrlERemovesToTheEnd", "abcdef<Left><Left><C-e>", "abcd", 4, OVERWRITE, 0, "abcd", UNIT},
      {"EscClearsTheLine", "abc<Left><Esc>", "", 0, OVERWRITE, 0, "", UNIT},
      {"EscAtTheEndClearsTheLine", "abc<Esc>", "", 0, OVERWRITE, 0, "", TERMINAL},
      {"EscThenTyping", "abcdef<Esc>z", "z", 1, OVERWRITE, 0, "z", TERMINAL},
      {"CtrlUClearsTheLine", "abc<C-u>z", "z", 1, OVERWRITE, 0, "z", UNIT},
      // Moving the cursor.
      {"LeftStopsAtTheStart", "ab<Left><Left><Left>", "ab", 0, OVERWRITE, 0, "ab", UNIT},
      {"LeftAndRight", "abc<Left><Left><Right>x", "abx", 3, OVERWRITE, 0, "abx", TERMINAL},
      {"CtrlRightBracketIsLeft", "ab<C-]>", "ab", 1, OVERWRITE, 0, "ab", UNIT},
      {"RightMovesInsideTheLine", "abc<Home><Right>", "abc", 1, OVERWRITE, 0, "abc", UNIT},
      {"RightAtTheEndAddsABlank", "ab<Right>c", "ab c", 4, OVERWRITE, 0, "ab c", TERMINAL},
      {"RightAtTheEndOfAQuotedItem", "\"a<Right><Right>", "\"a  ", 4, OVERWRITE, 0, "a  ", UNIT},
      {"CtrlBackslashIsRight", "ab<C-\\>", "ab ", 3, OVERWRITE, 0, "ab", UNIT},
      {"HomeAndEnd", "abc<Home><End>", "abc", 3, OVERWRITE, 0, "abc", UNIT},
      {"EndThenTyping", "abc<Home><End>d", "abcd", 4, OVERWRITE, 0, "abcd", TERMINAL},
      {"CtrlKAndCtrlN", "abc<C-k>x<C-n>y", "xbcy", 4, OVERWRITE, 0, "xbcy", UNIT},
      {"CtrlLeftToTheWordStart", "ab cd<C-Left>x", "ab xd", 4, OVERWRITE, 0, "ab xd", TERMINAL},
      {"CtrlLeftTwice", "ab cd<C-Left><C-Left>", "ab cd", 0, OVERWRITE, 0, "ab cd", TERMINAL},
      {"CtrlRight", "ab cd<Home><C-Right>x", "ab xd", 4, OVERWRITE, 0, "ab xd", TERMINAL},
      {"CtrlLeftAndCtrlRight", "one two three<C-Left><C-Left>T<C-Right>H", "one Two Hhree", 9,
       OVERWRITE, 0, "one Two Hhree", UNIT},
      // Tab.
      {"TabOnAnEmptyLine", "<Tab>", EIGHT_BLANKS, 8, OVERWRITE, 0, "", UNIT},
      {"TabToTheNextMultipleOfEight", "abc<Tab>d", "abc     d", 9, OVERWRITE, 0, "abc     d", UNIT},
      {"TabThenTyping", "ab<Tab>c", "ab      c", 9, OVERWRITE, 0, "ab      c", TERMINAL},
      {"TabFromAMultipleOfEightAddsEight", "abcdefgh<Tab>", "abcdefgh" + EIGHT_BLANKS, 16,
       OVERWRITE, 0, "abcdefgh", UNIT},
      {"TabOverwritesInOverwriteMode", "abcdefghij<Home><Right><Tab>", "a       ij", 8, OVERWRITE,
       0, "a       ij", UNIT},
      {"TabInsertsInInsertMode", "abcdefghij<Home><Right><Ins><Tab>", "a       bcdefghij", 8,
       INSERT, 0, "a       bcdefghij", UNIT},
      {"CtrlIIsTab", "ab<C-i>", "ab      ", 8, OVERWRITE, 0, "ab", UNIT},
      // Keys that do nothing, silently or with a beep.
      {"CtrlJDoesNothing", "ab<C-j>", "ab", 2, OVERWRITE, 0, "ab", UNIT},
      {"FunctionKeysAreSilent", "ab<F1>", "ab", 2, OVERWRITE, 0, "ab", UNIT},
      {"FunctionKeysDoNothing", "ab<F1><F12>c", "abc", 3, OVERWRITE, 0, "abc", TERMINAL},
      {"UpBeeps", "ab<Up>", "ab", 2, OVERWRITE, 1, "ab", UNIT},
      {"UpBeepsAndChangesNothing", "ab<Up>c", "abc", 3, OVERWRITE, 1, "abc", TERMINAL},
      {"MeaninglessKeysBeepEachTime", "ab<Up><PgDn><F5>", "ab", 2, OVERWRITE, 2, "ab", UNIT},
      {"EnterAfterLeftTakesTheWholeLine", "ab<Left>", "ab", 1, OVERWRITE, 0, "ab", UNIT},
  };
  // The static table lives until the program ends, so callers may keep references to its rows.
  return cases;
}

}  // namespace lexibox
