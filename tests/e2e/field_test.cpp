// SPDX-License-Identifier: MIT
// The field editor's cases typed into the first word of a new list in the
// real program, with the bytes an xterm sends.
#include <cstdint>
#include <string>

#include "support/field_editing_cases.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

constexpr int WORD_ROW = 6;

TEST(FieldTest, FieldEditingCasesAgreeInTheTerminal) {
  for (const FieldEditingCase& check : fieldEditingCases()) {
    if (!check.throughTerminal) continue;
    SCOPED_TRACE(check.name);
    PtySession session;
    ASSERT_TRUE(waitForMenu(session));
    session.typeKeys("c<Enter>");
    ASSERT_TRUE(session.waitUntil("the first word's field", [&] {
      return session.rowText(WORD_ROW).rfind("Word:", 0) == 0;
    }));
    const int bellsBefore = session.terminal().bellCount();
    session.typeKeys(check.keys + "<Enter>");
    // Enter moves on to the definition: the word's row is then final.
    EXPECT_TRUE(session.waitUntil("the definition's field", [&] {
      return session.rowText(WORD_ROW + 1 + (check.below.empty() ? 0 : 1))
                 .rfind("Definition:", 0) == 0;
    }));
    EXPECT_EQ(session.rowText(WORD_ROW), "Word: " + cp437AsShown(check.shown));
    EXPECT_EQ(session.terminal().bellCount() - bellsBefore, check.bells);
  }
}

// A byte that is no character of UTF-8, which the program drives the
// terminal as: under any locale it rings, as it does at a prompt, and is
// not added to the field.
struct StrayByteCase {
  const char* name;
  std::string lang;
  std::string byte;
};

TEST(FieldTest, AByteThatIsNoCharacterRingsAndIsNotTyped) {
  for (const StrayByteCase& check : {StrayByteCase{"0xFF under C.UTF-8", "C.UTF-8", "\xff"},
                                     StrayByteCase{"Latin-1 e acute under C", "C", "\xe9"}}) {
    SCOPED_TRACE(check.name);
    SessionOptions options;
    options.lang = check.lang;
    PtySession session(options);
    ASSERT_TRUE(waitForMenu(session));
    session.typeKeys("c<Enter>");
    ASSERT_TRUE(session.waitUntil("the first word's field", [&] {
      return session.rowText(WORD_ROW).rfind("Word:", 0) == 0;
    }));
    session.typeKeys("a");
    ASSERT_TRUE(session.waitForRow(WORD_ROW, "Word: a"));
    const int bellsBefore = session.terminal().bellCount();
    session.type(check.byte);
    EXPECT_TRUE(session.waitUntil("the bell",
                                  [&] { return session.terminal().bellCount() > bellsBefore; }));
    session.typeKeys("b<Enter>");
    EXPECT_TRUE(session.waitUntil("the definition's field", [&] {
      return session.rowText(WORD_ROW + 1).rfind("Definition:", 0) == 0;
    }));
    EXPECT_EQ(session.rowText(WORD_ROW), "Word: ab");
    EXPECT_EQ(session.terminal().bellCount() - bellsBefore, 1);
  }
}

}  // namespace
}  // namespace lexibox::e2e
