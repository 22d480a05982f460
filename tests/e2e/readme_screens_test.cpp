// SPDX-License-Identifier: MIT
// The screens README.md shows a newcomer, checked against the real program
// so that they cannot go stale: the menu, creating a list, and a question of
// the quiz. Each is the block that follows a line "<!-- screen: NAME -->" in
// the README, and must be what the program draws, row for row.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty/frozen_time.h"
#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

namespace fs = std::filesystem;

// The rows of the README's block after "<!-- screen: NAME -->", between its
// ``` fences; empty when there is no such block.
std::vector<std::string> readmeScreen(std::string_view name) {
  std::ifstream readme(fs::path(LEXIBOX_SOURCE_DIR) / "README.md");
  const std::string marker = "<!-- screen: " + std::string(name) + " -->";
  std::string line;
  while (std::getline(readme, line) && line != marker) {
  }
  if (!std::getline(readme, line) || !line.starts_with("```")) return {};
  std::vector<std::string> rows;
  while (std::getline(readme, line) && !line.starts_with("```")) rows.push_back(line);
  return rows;
}

// How many bytes of UTF-8 `text` its first `columns` characters take.
std::size_t bytesOfColumns(const std::string& text, int columns) {
  std::size_t at = 0;
  for (int column = 0; column < columns && at < text.size(); ++column) {
    do {
      ++at;
    } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  }
  return at;
}

// The screen as the README draws it: rows without their trailing blanks, the
// empty rows below the last written one left out, and a visible cursor that
// stands on a blank cell drawn as "_" there.
std::vector<std::string> asTheReadmeDrawsIt(const ScreenSnapshot& screen) {
  std::vector<std::string> rows = screen.rows;
  const int row = screen.cursor.row;
  const int column = screen.cursor.column;
  if (screen.cursorVisible && row >= 1 && row <= static_cast<int>(rows.size())) {
    std::string& text = rows[static_cast<std::size_t>(row - 1)];
    const std::size_t before = bytesOfColumns(text, column - 1);
    const std::size_t width = bytesOfColumns(text, column) - before;
    if (width == 0) {
      text += std::string(static_cast<std::size_t>(column - 1) - before, ' ') + "_";
    } else if (text.compare(before, width, " ") == 0) {
      text.replace(before, 1, "_");
    }
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// Waits until the program draws the README's screen `name`; a failure shows
// both, the program's as the README would draw it.
testing::AssertionResult showsReadmeScreen(PtySession& session, std::string_view name) {
  const std::vector<std::string> expected = readmeScreen(name);
  if (expected.empty()) {
    return testing::AssertionFailure()
           << "README.md has no block after <!-- screen: " << name << " -->";
  }
  auto shown = session.waitUntil("the README's screen \"" + std::string(name) + "\"", [&] {
    return asTheReadmeDrawsIt(session.snapshot()) == expected;
  });
  if (shown) return shown;
  return shown << "\nREADME.md shows:\n"
               << joined(expected) << "the program, drawn the same way:\n"
               << joined(asTheReadmeDrawsIt(session.snapshot()));
}

TEST(ReadmeScreensTest, TheMenu) {
  PtySession session;
  EXPECT_TRUE(showsReadmeScreen(session, "menu"));
}

TEST(ReadmeScreensTest, CreatingAList) {
  PtySession session;
  ASSERT_TRUE(waitForMenu(session));
  session.type("c\r");
  ASSERT_TRUE(session.waitForRow(1, "Limit of 500 vocab words."));
  session.type("chat\rcat\rchien\rdog\r");
  EXPECT_TRUE(showsReadmeScreen(session, "create"));
}

TEST(ReadmeScreensTest, AQuestionOfTheQuiz) {
  // At a frozen time of day the quiz asks its words in one order.
  auto frozen = frozenTimeEnvironment();
  if (!frozen) GTEST_SKIP() << "libfaketime is not installed";
  SessionOptions options;
  options.environment = std::move(*frozen);
  PtySession session(options);
  session.writeFile("animals.vcb",
                    "Animals\r\n\"chat\",\"cat\"\r\n\"chien\",\"dog\"\r\n\"oiseau\",\"bird\"\r\n");
  ASSERT_TRUE(openListFromMenu(session, "animals", "Animals"));
  session.type("q\r");
  EXPECT_TRUE(showsReadmeScreen(session, "quiz"));
}

}  // namespace
}  // namespace lexibox::e2e
