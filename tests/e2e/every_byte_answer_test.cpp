// SPDX-License-Identifier: MIT
// A quiz on a list that holds every byte a typed answer can hold, answered in
// the real program by typing what each definition shows: the glyphs as they
// appear (pasted as UTF-8), and the bytes that act on the screen with their
// Ctrl keys. Byte 13 is left out, since Enter ends the answer; 26 and the
// double quote, which a list file cannot hold; and 0, which reading passes over.
#include <cstdint>
#include <string>
#include <vector>

#include "support/pty/menu_screen.h"
#include "support/pty/pty_session.h"

namespace lexibox::e2e {
namespace {

constexpr int DEFINITION_ROW = 6;
constexpr int ANSWER_ROW = 7;
const std::string DEFINITION_LABEL = "Definition: ";
const std::string ANSWER_LABEL = "Word======> ";

// The bytes that do something on the screen when written, each with the
// key that types it and the name the definition gives that key.
struct ActingByte {
  std::uint8_t byte;
  const char* keyName;
};
constexpr ActingByte ACTING_BYTES[] = {
    {7, "Ctrl+G"},   {9, "Tab"},     {10, "Ctrl+J"}, {11, "Ctrl+K"}, {12, "Ctrl+L"},
    {28, "Ctrl+\\"}, {29, "Ctrl+]"}, {30, "Ctrl+^"}, {31, "Ctrl+_"},
};

bool acts(int byte) {
  for (const ActingByte& acting : ACTING_BYTES) {
    if (acting.byte == byte) return true;
  }
  return false;
}

bool leftOut(int byte) {
  return byte == 0 || byte == '\r' || byte == 26 || byte == '"';
}

struct Pair {
  std::string word;
  std::string definition;
};

// Sixteen bytes a word, each its own definition, for the bytes that show as
// a glyph; one word per acting byte, between two letters, defined by its key.
std::vector<Pair> everyBytePairs() {
  std::vector<Pair> pairs;
  for (int first = 0; first < 256; first += 16) {
    std::string word;
    for (int byte = first; byte < first + 16; ++byte) {
      if (!leftOut(byte) && !acts(byte)) word += static_cast<char>(byte);
    }
    pairs.push_back({word, word});
  }
  for (const ActingByte& acting : ACTING_BYTES) {
    pairs.push_back({"a" + std::string(1, static_cast<char>(acting.byte)) + "z", acting.keyName});
  }
  return pairs;
}

std::string listFile(const std::vector<Pair>& pairs) {
  std::string bytes = "Every byte\r\n";
  for (const Pair& pair : pairs) bytes += "\"" + pair.word + "\",\"" + pair.definition + "\"\r\n";
  return bytes;
}

// What the learner types for the definition shown: the acting byte's key
// between the two letters, or the glyphs exactly as the screen shows them.
std::string answerFor(const std::string& shown) {
  for (const ActingByte& acting : ACTING_BYTES) {
    if (shown == acting.keyName) return "a" + std::string(1, static_cast<char>(acting.byte)) + "z";
  }
  return shown;
}

// The acting bytes move the cursor, so the verdict may stand on any row,
// over what the answer left there.
bool anyRowStartsWith(const PtySession& session, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (session.rowText(row).starts_with(text)) return true;
  }
  return false;
}

TEST(EveryByteAnswerTest, EveryWordIsAnsweredByTypingWhatItShows) {
  const std::vector<Pair> pairs = everyBytePairs();
  PtySession session;
  session.writeFile("bytes.vcb", listFile(pairs));
  ASSERT_TRUE(openListFromMenu(session, "bytes", "Every byte"));
  session.type("q\r");
  const int words = static_cast<int>(pairs.size());
  for (int remaining = words; remaining > 0; --remaining) {
    const std::string remainingRow = "Questions remaining: " + std::to_string(remaining);
    ASSERT_TRUE(session.waitUntil(remainingRow, [&] {
      return session.rowText(4) == remainingRow &&
             session.rowText(DEFINITION_ROW).starts_with(DEFINITION_LABEL) &&
             session.rowText(ANSWER_ROW) == ANSWER_LABEL.substr(0, ANSWER_LABEL.size() - 1);
    }));
    const std::string shown = session.rowText(DEFINITION_ROW).substr(DEFINITION_LABEL.size());
    const std::string answer = answerFor(shown);
    session.type(answer);
    if (answer == shown) {
      // Echoed as the definition shows it, every glyph taken.
      EXPECT_TRUE(session.waitForRow(ANSWER_ROW, ANSWER_LABEL + shown));
    }
    session.type("\r");
    EXPECT_TRUE(session.waitUntil("the verdict on " + shown,
                                  [&] {
                                    return anyRowStartsWith(session, "Correct!") &&
                                           anyRowStartsWith(session, "Press RETURN...");
                                  }))
        << "answered " << testing::PrintToString(answer);
    session.type("\r");
  }
  EXPECT_TRUE(session.waitForRow(1, "You have finished the quiz."));
  EXPECT_TRUE(session.waitForRow(
      2, "You had 0 incorrect answer(s) out of " + std::to_string(words) + " questions."));
}

}  // namespace
}  // namespace lexibox::e2e
