// SPDX-License-Identifier: MIT
// Whatever keys are typed into "Create", the list it saves reads back exactly
// as it stood in memory. Random key sequences from a seeded generator, each
// case typed, saved and loaded again; a failing case is made as small as the
// test can make it before it is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "actions/create_quiz.h"
#include "actions/program_state.h"
#include "console/console.h"
#include "lists/file_error.h"
#include "lists/list_file.h"
#include "lists/vocab_list.h"
#include "support/scratch_directory.h"
#include "support/scripted_platform.h"

namespace lexibox {
namespace {

constexpr std::uint32_t SEED = 20261224;
constexpr int CASES = 1000;
constexpr int MOST_ENTRIES = 5;
constexpr int MOST_KEYS = 25;  // random keys in one field or in the comment
const char* const LIST_NAME = "trip";

using Keys = std::vector<Key>;

// The keys of one case, field by field; Enter is added when it is typed.
struct TypedList {
  std::vector<Keys> words;
  std::vector<Keys> definitions;
  Keys comment;
};

// Any key at all: every byte as an ordinary character but Enter (which would
// end the field early), and every scan code. The bytes a list file reads in
// its own way come more often than chance would bring them. At a prompt,
// Ctrl+C is left out, since it ends the program.
Key randomKey(std::mt19937& random, bool atPrompt) {
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> anyByte(0, 255);
  const int k = kind(random);
  if (k == 0) return Key::character(26);
  if (k == 1) return Key::character(chars::DOUBLE_QUOTE);
  if (k == 2) return Key::scan(static_cast<std::uint8_t>(anyByte(random)));
  for (;;) {
    const auto byte = static_cast<std::uint8_t>(anyByte(random));
    if (byte == chars::ENTER || byte == 0) continue;  // no key gives a character 0
    if (atPrompt && byte == chars::CTRL_C) continue;
    return Key::character(byte);
  }
}

Keys randomKeys(std::mt19937& random, bool atPrompt) {
  Keys keys(std::uniform_int_distribution<std::size_t>(0, MOST_KEYS)(random));
  for (Key& key : keys) key = randomKey(random, atPrompt);
  return keys;
}

TypedList randomList(std::mt19937& random) {
  TypedList typed;
  const int entries = std::uniform_int_distribution<int>(1, MOST_ENTRIES)(random);
  for (int i = 0; i < entries; ++i) {
    typed.words.push_back(randomKeys(random, false));
    typed.definitions.push_back(randomKeys(random, false));
  }
  typed.comment = randomKeys(random, true);
  return typed;
}

// A line feed puts the cursor in column 1 and a letter there always fits, so
// every word keeps at least one byte and no entry becomes the stop entry.
void typeWord(ScriptedPlatform& platform, const Keys& keys) {
  for (Key key : keys) platform.type(key);
  platform.type(Key::character(chars::LINE_FEED));
  platform.type("w\r");
}

void typeList(ScriptedPlatform& platform, const TypedList& typed) {
  for (std::size_t i = 0; i < typed.words.size(); ++i) {
    typeWord(platform, typed.words[i]);
    for (Key key : typed.definitions[i]) platform.type(key);
    platform.type("\r");
  }
  platform.type("\r");
  platform.type(std::string(LIST_NAME) + "\r");
  for (Key key : typed.comment) platform.type(key);
  // A second, empty line in case the first makes the prompt ask again.
  platform.type("\r\r");
}

std::string compare(const std::string& what, const std::string& typed, const std::string& read) {
  if (typed == read) return "";
  std::ostringstream out;
  out << what << ": " << ::testing::PrintToString(typed) << " in memory, "
      << ::testing::PrintToString(read) << " read back";
  return out.str();
}

// Types the case into "Create", saves it and opens it again; empty when the
// list read back equals the list in memory, else what differed.
std::string roundTrip(const TypedList& typed) {
  ScriptedPlatform platform;
  Console console(platform.platform());
  ProgramState state;
  VocabList list;
  typeList(platform, typed);
  try {
    createQuiz(console, state, list);
  } catch (const ScriptExhausted& exhausted) {
    return "the dialogue asked for more keys: " + exhausted.what;
  }
  if (state.quizReady != 1 || list.wordCount != static_cast<int>(typed.words.size())) {
    return "the list was not saved with every entry";
  }
  VocabList loaded;
  try {
    loadList(std::string(LIST_NAME) + ".vcb", loaded);
  } catch (const FileError&) {
    return "the saved list cannot be opened";
  }
  std::string difference = compare("comment", list.comment, loaded.comment);
  if (loaded.wordCount != list.wordCount) difference += " and the number of pairs differs";
  for (int i = 1; difference.empty() && i <= list.wordCount; ++i) {
    difference =
        compare("word " + std::to_string(i), list.word(i), loaded.word(i)) +
        compare("definition " + std::to_string(i), list.definition(i), loaded.definition(i));
  }
  return difference;
}

// Drops whole entries, then keys one at a time, for as long as the case
// still fails.
TypedList shrink(TypedList typed) {
  for (std::size_t i = 0; typed.words.size() > 1 && i < typed.words.size();) {
    TypedList fewer = typed;
    fewer.words.erase(fewer.words.begin() + static_cast<std::ptrdiff_t>(i));
    fewer.definitions.erase(fewer.definitions.begin() + static_cast<std::ptrdiff_t>(i));
    if (roundTrip(fewer).empty()) {
      ++i;
    } else {
      typed = fewer;
    }
  }
  std::vector<Keys*> fields{&typed.comment};
  for (Keys& word : typed.words) fields.push_back(&word);
  for (Keys& definition : typed.definitions) fields.push_back(&definition);
  for (bool smaller = true; smaller;) {
    smaller = false;
    for (Keys* field : fields) {
      for (std::size_t i = 0; i < field->size();) {
        const Key dropped = (*field)[i];
        field->erase(field->begin() + static_cast<std::ptrdiff_t>(i));
        if (!roundTrip(typed).empty()) {
          smaller = true;
        } else {
          field->insert(field->begin() + static_cast<std::ptrdiff_t>(i), dropped);
          ++i;
        }
      }
    }
  }
  return typed;
}

std::string describe(const Keys& keys) {
  std::ostringstream out;
  for (Key key : keys) {
    if (key.extended) {
      out << "<scan " << int(key.code) << ">";
    } else if (key.code > 32 && key.code < 127 && key.code != '<') {
      out << char(key.code);
    } else {
      out << "<" << int(key.code) << ">";
    }
  }
  return out.str();
}

std::string describe(const TypedList& typed) {
  std::ostringstream out;
  for (std::size_t i = 0; i < typed.words.size(); ++i) {
    out << "  word " << i + 1 << ": " << describe(typed.words[i]) << " <10> w\n"
        << "  definition " << i + 1 << ": " << describe(typed.definitions[i]) << "\n";
  }
  out << "  comment: " << describe(typed.comment) << "\n";
  return out.str();
}

TEST(ListRoundTrip, EveryTypedListReadsBackByteForByte) {
  test_support::ScratchDirectory scratch;
  std::mt19937 random(SEED);
  for (int number = 1; number <= CASES; ++number) {
    const TypedList typed = randomList(random);
    if (roundTrip(typed).empty()) continue;
    const TypedList smallest = shrink(typed);
    FAIL() << "seed " << SEED << ", case " << number << " of " << CASES << ", made smaller:\n"
           << describe(smallest) << roundTrip(smallest);
  }
}

}  // namespace
}  // namespace lexibox
