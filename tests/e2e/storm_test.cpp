// SPDX-License-Identifier: MIT
// Thousands of random keys, sent as the escape sequences and UTF-8 an xterm
// sends, through the menu, the open and create dialogues and the quiz of the
// real program. The terminal is larger than the program's 80x25 screen, so
// that anything drawn outside that screen would show.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/menu_layout.h"
#include "support/pty/pty_session.h"
#include "support/scratch_directory.h"

namespace lexibox::e2e {
namespace {

using std::chrono::milliseconds;

// Fixed seeds and a fixed number of keys: every run types the same keys,
// however fast the machine, and waits for the program to take them. The keys
// are typed in parts, each with a seed of its own and a program of its own,
// so that the parts run side by side: the storm mostly waits on the program.
constexpr std::uint32_t FIRST_SEED = 20261224;
constexpr int KEY_COUNT = 3000;
constexpr int PARTS = 6;
constexpr int STROKES_PER_BURST = 30;
// Each part types whole bursts, and the parts together at least KEY_COUNT keys.
constexpr int BURSTS_PER_PART = (KEY_COUNT / PARTS + STROKES_PER_BURST - 1) / STROKES_PER_BURST;
constexpr int KEYS_PER_PART = BURSTS_PER_PART * STROKES_PER_BURST;
static_assert(KEYS_PER_PART * PARTS >= KEY_COUNT);
// Only a hang takes this long: each key of a burst is taken in milliseconds,
// but a wrong answer holds the program for its one-second tone.
constexpr std::chrono::seconds TAKE_TIMEOUT{120};
// A program that has drawn nothing for this long waits for a key.
constexpr std::chrono::milliseconds QUIET{400};
// Output that pauses this long between two frames has finished one.
constexpr std::chrono::milliseconds FRAME_GAP{100};
constexpr int QUIZ_BURST_LIMIT = 12;

constexpr int TERMINAL_ROWS = 30;
constexpr int TERMINAL_COLUMNS = 100;
constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLUMNS = 80;

// One key as the terminal sends it. A lone Esc must be followed by a gap, or
// the program would rightly read it as the start of the next key's sequence.
struct Stroke {
  std::string bytes;
  bool loneEscape = false;
};

// Builds modified xterm sequences: CSI 1;m X for the letter-final keys and
// CSI n;m ~ for the numbered ones (m: 2 Shift, 3 Alt, 5 Ctrl, 6 Ctrl+Shift).
std::string modified(std::string_view plain, int modifier) {
  const std::string m = std::to_string(modifier);
  if (plain.size() == 3 && (plain[1] == 'O' || plain[1] == '[')) {
    return "\x1b[1;" + m + std::string(1, plain[2]);
  }
  std::string sequence(plain);
  sequence.insert(sequence.size() - 1, ";" + m);
  return sequence;
}

// The fixed-seed source of keys; the mix leans towards letters and Enter so
// that lines and fields get finished and the dialogues move on. In a quiz,
// Enter is rare: each wrong answer holds the program for its one-second tone,
// and a storm of them would leave the program ever further behind the keys.
class KeyStorm {
 public:
  explicit KeyStorm(std::uint32_t seed) : engine_(seed) {}

  std::uint32_t pick(std::uint32_t count) { return static_cast<std::uint32_t>(engine_() % count); }

  Stroke next(bool inQuiz) {
    const std::uint32_t roll = pick(100);
    if (roll < 30) return {printable()};
    if (roll < 42) return inQuiz && pick(12) != 0 ? Stroke{printable()} : Stroke{"\r"};
    if (roll < 48) return {"\x7f"};
    if (roll < 56) return {accented()};
    if (roll < 64) return {functionKey(0)};
    if (roll < 69) return {functionKey(modifier())};
    if (roll < 75) return {editingKey()};
    if (roll < 77) return {"\x1b", true};
    if (roll < 83) return {controlLetter()};
    if (roll < 86) return {"\t"};
    return {std::string(1, static_cast<char>('a' + pick(26)))};
  }

 private:
  // No '/': a list name holding one could make the program write outside the
  // session's directory, which is not what this test is about.
  std::string printable() {
    char byte = '/';
    while (byte == '/') byte = static_cast<char>(' ' + pick(95));
    return std::string(1, byte);
  }

  std::string accented() {
    static constexpr std::array<std::string_view, 18> LETTERS{
        "é", "è", "ê", "à", "â", "ç", "Ç", "ô", "î", "ï", "û", "ü", "ö", "ä", "ñ", "É", "ß", "€"};
    return std::string(LETTERS[pick(LETTERS.size())]);
  }

  int modifier() {
    static constexpr std::array<int, 4> MODIFIERS{2, 3, 5, 6};
    return MODIFIERS[pick(MODIFIERS.size())];
  }

  std::string functionKey(int modifier) {
    const auto key = static_cast<KeyName>(static_cast<int>(KeyName::F1) + pick(12));
    const std::string_view plain = keySequence(key);
    return modifier == 0 ? std::string(plain) : modified(plain, modifier);
  }

  std::string editingKey() {
    static constexpr std::array<KeyName, 10> KEYS{
        KeyName::Up,  KeyName::Down,   KeyName::Left,   KeyName::Right,  KeyName::Home,
        KeyName::End, KeyName::Insert, KeyName::Delete, KeyName::PageUp, KeyName::PageDown};
    const std::string_view plain = keySequence(KEYS[pick(KEYS.size())]);
    return pick(4) == 0 ? modified(plain, modifier()) : std::string(plain);
  }

  // Ctrl+A to Ctrl+Z except Ctrl+C, which ends the program by design.
  std::string controlLetter() {
    char byte = 3;
    while (byte == 3) byte = static_cast<char>(1 + pick(26));
    return std::string(1, byte);
  }

  std::mt19937 engine_;
};

// Lists planted in the session's directory for the open dialogue. Words that
// are empty are answered right by a bare Enter, so quizzes on "blank" end.
struct PlantedList {
  const char* name;
  std::string_view bytes;
};

constexpr std::array<PlantedList, 4> PLANTED{{
    {"blank", "Empty words\r\n\"\",\"nothing\"\r\n\"\",\"void\"\r\n"},
    {"verbs", "French verbs\r\n\"aller\",\"to go\"\r\n\"\x88tre\",\"to be\"\r\n"},
    {"onlycmt", "A comment and no pairs\r\n"},
    {"empty", ""},
}};

constexpr std::string_view DEFINITION = "Definition: ";
constexpr std::string_view IN_MEMORY = test_menu::QUIZ_IN_MEMORY;
constexpr std::string_view SORRY = "Sorry, the correct answer was: ";

// Where the dialogue stands, read from the screen, so that the storm can now
// and then answer sensibly and reach every part of the program.
enum class Place { Menu, Listing, ListName, Confirm, Answer, Other };

Place placeOf(const PtySession& session) {
  const ScreenSnapshot screen = session.snapshot();
  const std::string row = screen.row(screen.cursor.row);
  if (screen.row(test_menu::TITLE_ROW) == MENU_TITLE &&
      row.starts_with(test_menu::CHOICE_PROMPT_SHOWN))
    return Place::Menu;
  if (row.starts_with("Type C to see the list again")) return Place::Listing;
  if (row.starts_with("File to load (8 characters max, leave off .VCB):")) return Place::ListName;
  if (row.starts_with("Get this file (Y/N)?")) return Place::Confirm;
  for (int r = 1; r <= SCREEN_ROWS; ++r) {
    if (screen.row(r).starts_with("Word======>")) return Place::Answer;
  }
  return Place::Other;
}

// A question of a quiz, or its answer, is on the screen.
bool inQuiz(const PtySession& session) {
  const ScreenSnapshot screen = session.snapshot();
  return std::any_of(screen.rows.begin(), screen.rows.end(), [](const std::string& row) {
    return row.starts_with("Questions remaining:");
  });
}

// The dialogues the storm is to reach, by the names its parts' records give them.
constexpr std::array<std::string_view, 4> DIALOGUES{"menu", "open", "create", "quiz"};

// What the storm saw, for the closing report and the coverage checks.
struct StormRecord {
  int keys = 0;
  int runs = 1;
  std::array<int, 6> burstsAt{};        // bursts that ended at each Place
  int quizzesLeft = 0;                  // quizzes left with Ctrl+C
  std::set<std::string> reached;        // names from DIALOGUES
  std::set<std::string> listsInMemory;  // names the menu showed as the quiz in memory
  std::vector<std::string> lastStrokes;

  void note(const std::string& bytes) {
    lastStrokes.push_back(bytes);
    if (lastStrokes.size() > 40) lastStrokes.erase(lastStrokes.begin());
  }

  std::string tail() const {
    std::ostringstream out;
    out << "last keys:";
    for (const std::string& bytes : lastStrokes) out << ' ' << testing::PrintToString(bytes);
    return out.str();
  }
};

void noteScreens(const PtySession& session, StormRecord& record) {
  const ScreenSnapshot screen = session.snapshot();
  for (int r = 1; r <= SCREEN_ROWS; ++r) {
    const std::string row = screen.row(r);
    if (row.starts_with(test_menu::CHOICE_PROMPT_SHOWN)) record.reached.insert("menu");
    if (row.starts_with("Press Return to see a directory of quizzes:"))
      record.reached.insert("open");
    if (row.starts_with("Limit of 500 vocab words.")) record.reached.insert("create");
    if (r == test_menu::LABEL_ROW && row.starts_with(IN_MEMORY) && row != test_menu::labelRow()) {
      record.listsInMemory.insert(row.substr(IN_MEMORY.size()));
    }
    if (row.starts_with("Questions remaining:") ||
        row.starts_with("You need to create or open a file first.")) {
      record.reached.insert("quiz");
    }
  }
}

// The screen's text without the field editor's blinking block, which alone
// would make an idle screen look as if it answered.
std::string steadyText(const ScreenSnapshot& screen) {
  static constexpr std::string_view BLOCK = "\u2591";
  std::string text;
  for (const std::string& row : screen.rows) text += row + '\n';
  for (auto at = text.find(BLOCK); at != std::string::npos; at = text.find(BLOCK)) {
    text.erase(at, BLOCK.size());
  }
  return text;
}

// Nothing outside the top left 80x25 cells, and, once a frame is complete,
// the cursor inside them (while a frame is drawn it may pass anywhere).
testing::AssertionResult staysOnScreen(const PtySession& session, bool frameComplete) {
  const VirtualTerminal& terminal = session.terminal();
  const CursorPosition cursor = terminal.cursor();
  if (frameComplete && (cursor.row > SCREEN_ROWS || cursor.column > SCREEN_COLUMNS)) {
    return testing::AssertionFailure() << "cursor at " << cursor.row << "," << cursor.column;
  }
  for (int row = 1; row <= TERMINAL_ROWS; ++row) {
    const int firstOutside = row <= SCREEN_ROWS ? SCREEN_COLUMNS + 1 : 1;
    for (int column = firstOutside; column <= TERMINAL_COLUMNS; ++column) {
      if (terminal.cell(row, column) != U' ') {
        return testing::AssertionFailure()
               << "drawn outside the screen at " << row << "," << column;
      }
    }
  }
  return testing::AssertionSuccess();
}

// The seed of a part of the storm.
std::uint32_t seedOf(int part) {
  return FIRST_SEED + static_cast<std::uint32_t>(part);
}

// Where a part leaves the names of the dialogues it reached, one a line, for
// the check that reads every part's (a part reaches only what its keys
// happen to reach; together they must reach every dialogue).
std::filesystem::path reachedFile(int part) {
  return std::filesystem::path(LEXIBOX_BUILD_DIR) / "tests" / "storm-parts" /
         (std::to_string(seedOf(part)) + ".reached");
}

void writeReached(int part, const std::set<std::string>& reached) {
  std::filesystem::create_directories(reachedFile(part).parent_path());
  std::ofstream out(reachedFile(part));
  for (const std::string& dialogue : reached) out << dialogue << '\n';
}

// The dialogues a part reached; nothing when it left no record.
std::optional<std::set<std::string>> readReached(int part) {
  std::ifstream in(reachedFile(part));
  if (!in) return std::nullopt;
  std::set<std::string> reached;
  for (std::string line; std::getline(in, line);) reached.insert(line);
  return reached;
}

class StormTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // A part that fails or does not end leaves no record, not even an
    // earlier run's.
    std::filesystem::remove(reachedFile(GetParam()));
    start();
    for (const PlantedList& list : PLANTED) {
      session_->writeFile(std::string(list.name) + ".vcb", std::string(list.bytes));
    }
  }

  void TearDown() override {
    session_.reset();
    if (!HasFailure()) writeReached(GetParam(), record_.reached);
  }

  void start() {
    SessionOptions options;
    options.directory = directory_.path();
    options.rows = TERMINAL_ROWS;
    options.columns = TERMINAL_COLUMNS;
    session_ = std::make_unique<PtySession>(options);
    ASSERT_TRUE(
        session_->waitForRowContaining(test_menu::PROMPT_ROW, test_menu::CHOICE_PROMPT_SHOWN));
  }

  void send(const Stroke& stroke) {
    record_.note(stroke.bytes);
    if (stroke.loneEscape) {
      session_->press(KeyName::Escape);
    } else {
      session_->type(stroke.bytes);
    }
  }

  void sendAll(const std::vector<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) send(stroke);
  }

  // Waits until the program has read every key typed so far.
  testing::AssertionResult waitUntilTaken() { return session_->waitForInputTaken(TAKE_TIMEOUT); }

  bool atPressReturn() {
    const ScreenSnapshot screen = session_->snapshot();
    return screen.row(screen.cursor.row).starts_with("Press RETURN...");
  }

  // Whether the program drew nothing for `quiet` within `timeout`.
  bool waitForQuiet(milliseconds quiet, milliseconds timeout) {
    std::size_t seen = session_->bytesReceived();
    auto lastOutput = std::chrono::steady_clock::now();
    return session_->waitUntil(
        "a pause in the output",
        [&] {
          if (session_->bytesReceived() != seen) {
            seen = session_->bytesReceived();
            lastOutput = std::chrono::steady_clock::now();
          }
          return std::chrono::steady_clock::now() - lastOutput >= quiet;
        },
        timeout);
  }

  bool hitAnyKeyShown() const {
    const ScreenSnapshot screen = session_->snapshot();
    return std::find(screen.rows.begin(), screen.rows.end(), "Hit any key to return to system") !=
           screen.rows.end();
  }

  // At "Press RETURN..." and silent for `quiet`: the program waits there for
  // a key (a line prompt draws nothing while it waits; a field blinks).
  testing::AssertionResult waitIdleAtPressReturn(milliseconds timeout) {
    std::size_t seen = session_->bytesReceived();
    auto lastOutput = std::chrono::steady_clock::now();
    return session_->waitUntil(
        "the quiz waiting at its prompt",
        [&] {
          if (session_->bytesReceived() != seen) {
            seen = session_->bytesReceived();
            lastOutput = std::chrono::steady_clock::now();
          }
          return atPressReturn() && std::chrono::steady_clock::now() - lastOutput >= QUIET;
        },
        timeout);
  }

  // A quiz on a list of random words could outlast the storm: Enter answers
  // and moves on to the quiz's "Press RETURN..." prompt, where Ctrl+C ends
  // the program, which must then end with status 0, and a new run begins.
  // Each look is short and only decides the next key; a key that lands
  // elsewhere (Ctrl+C in a field is a character) is followed by another try.
  void leaveQuiz() {
    for (int attempt = 0; attempt < 12; ++attempt) {
      ASSERT_TRUE(waitUntilTaken());
      // The Enters may have answered the last question and the summary: the
      // quiz then ended by itself and there is nothing left to leave.
      if (!session_->running() || placeOf(*session_) == Place::Menu) return;
      if (!hitAnyKeyShown()) {
        if (!waitIdleAtPressReturn(milliseconds{3000})) {
          send({"\r"});
          continue;
        }
        send({"\x03"});
        ASSERT_TRUE(waitUntilTaken());
        if (!session_->waitUntil(
                "the last words", [&] { return hitAnyKeyShown(); }, milliseconds{3000})) {
          continue;
        }
      }
      send({"x"});
      ASSERT_TRUE(session_->waitForExit());
      ++record_.quizzesLeft;
      return;
    }
    FAIL() << "the quiz could not be left\n" << session_->describe() << record_.tail();
  }

  // Now and then an answer that moves the dialogue on: a menu choice in
  // turn, a planted list's name, a yes, or the empty answer for a blank word.
  void steer() {
    const Place place = placeOf(*session_);
    ++record_.burstsAt[static_cast<std::size_t>(place)];
    if (place == Place::Menu) quizBursts_ = 0;
    if (inQuiz(*session_)) ++quizBursts_;
    if (quizBursts_ >= QUIZ_BURST_LIMIT) {
      quizBursts_ = 0;
      ASSERT_NO_FATAL_FAILURE(leaveQuiz());
      return;
    }
    if (storm_.pick(2) != 0) return;
    const Stroke clear{"\x1b", true};
    switch (place) {
      case Place::Menu: {
        static constexpr std::array<const char*, 7> CHOICES{"o", "c", "q", "o", "q", "c", "e"};
        const std::string choice = CHOICES[choice_++ % CHOICES.size()];
        sendAll({clear, {choice + "\r"}});
        // Half the opens go all the way, so that planted lists get loaded:
        // past the listing, a planted name, and yes.
        if (choice == "o" && storm_.pick(2) == 0) sendAll({{"\r\r"}, {plantedName()}, {"y\r"}});
        return;
      }
      case Place::Listing:
        sendAll({clear, {"\r"}, clear, {plantedName()}, {storm_.pick(2) == 0 ? "y\r" : ""}});
        return;
      case Place::ListName:
        sendAll({clear, {plantedName()}});
        return;
      case Place::Confirm:
        sendAll({clear, {"y\r"}});
        return;
      case Place::Answer:
        sendAll({{std::string(80, '\x7f')}, {knownAnswer() + "\r"}});
        return;
      case Place::Other:
        return;
    }
  }

  std::string plantedName() {
    return std::string(PLANTED[storm_.pick(PLANTED.size())].name) + "\r";
  }

  // The quiz shows the right word after a wrong answer; remembering it lets
  // the storm finish quizzes on lists it typed itself.
  void learnAnswers() {
    const ScreenSnapshot screen = session_->snapshot();
    std::string definition;
    for (const std::string& row : screen.rows) {
      if (row.starts_with(DEFINITION)) definition = row.substr(DEFINITION.size());
      if (row.starts_with(SORRY)) answers_[definition] = row.substr(SORRY.size());
    }
  }

  std::string knownAnswer() const {
    const ScreenSnapshot screen = session_->snapshot();
    for (const std::string& row : screen.rows) {
      if (!row.starts_with(DEFINITION)) continue;
      const auto known = answers_.find(row.substr(DEFINITION.size()));
      return known == answers_.end() ? std::string() : known->second;
    }
    return {};
  }

  // After each burst: the child is alive, or it ended with status 0 and is
  // started again; and it drew nothing outside its screen.
  void checkAfterBurst() {
    ASSERT_TRUE(waitUntilTaken()) << record_.tail();
    if (!session_->running()) {
      ASSERT_TRUE(session_->exitCode().has_value() && *session_->exitCode() == 0)
          << session_->describe() << record_.tail();
      ++record_.runs;
      start();
      return;
    }
    noteScreens(*session_, record_);
    learnAnswers();
    ASSERT_TRUE(staysOnScreen(*session_, waitForQuiet(FRAME_GAP, milliseconds{2000})))
        << session_->describe() << record_.tail();
  }

  // The program still takes keys: a letter changes the screen, or rings the
  // bell where the line or field is full.
  testing::AssertionResult stillAnswering() {
    const std::string before = steadyText(session_->snapshot());
    const int bells = session_->terminal().bellCount();
    session_->type("x");
    return session_->waitUntil("the letter to show or to ring the bell", [&] {
      return !session_->running() || steadyText(session_->snapshot()) != before ||
             session_->terminal().bellCount() != bells;
    });
  }

  test_support::ScratchDirectory directory_{test_support::ScratchDirectory::Entered::No};
  std::unique_ptr<PtySession> session_;
  KeyStorm storm_{seedOf(GetParam())};
  StormRecord record_;
  std::size_t choice_ = 0;
  int quizBursts_ = 0;                          // bursts in a row that ended in a quiz
  std::map<std::string, std::string> answers_;  // word by definition, as shown
};

TEST_P(StormTest, RandomKeysNeverCrashNorLeaveTheScreen) {
  while (record_.keys < KEYS_PER_PART) {
    const bool quiz = inQuiz(*session_);
    for (int stroke = 0; stroke < STROKES_PER_BURST; ++stroke) send(storm_.next(quiz));
    record_.keys += STROKES_PER_BURST;
    ASSERT_NO_FATAL_FAILURE(checkAfterBurst());
    ASSERT_NO_FATAL_FAILURE(steer());
    ASSERT_NO_FATAL_FAILURE(checkAfterBurst());
  }
  ASSERT_NO_FATAL_FAILURE(checkAfterBurst());
  EXPECT_TRUE(stillAnswering());
  EXPECT_TRUE(session_->running()) << "the last letter ended the program\n" << session_->describe();

  RecordProperty("keys", record_.keys);
  RecordProperty("runs", record_.runs);
  std::cout << "storm, seed " << seedOf(GetParam()) << ": " << record_.keys << " random keys, "
            << record_.runs << " runs of the program, " << record_.quizzesLeft
            << " quizzes left with Ctrl+C; bursts ending at the menu " << record_.burstsAt[0]
            << ", listing " << record_.burstsAt[1] << ", list name " << record_.burstsAt[2]
            << ", confirmation " << record_.burstsAt[3] << ", quiz answer " << record_.burstsAt[4]
            << ", elsewhere " << record_.burstsAt[5]
            << "; lists in memory: " << testing::PrintToString(record_.listsInMemory)
            << "; reached: " << testing::PrintToString(record_.reached) << "\n";
}

INSTANTIATE_TEST_SUITE_P(Parts, StormTest, testing::Range(0, PARTS),
                         [](const testing::TestParamInfo<int>& part) {
                           return "Seed" + std::to_string(seedOf(part.param));
                         });

// The parts' records read together, after the parts: CTest runs them first,
// as this check's fixture, and a run of the whole program runs them first
// too, since their test is defined first. The parameter is the number of parts.
class StormReachTest : public testing::TestWithParam<int> {};

TEST_P(StormReachTest, ThePartsTogetherReachEveryDialogue) {
  std::set<std::string> reached;
  for (int part = 0; part < GetParam(); ++part) {
    const std::optional<std::set<std::string>> itsOwn = readReached(part);
    ASSERT_TRUE(itsOwn.has_value()) << "the part with seed " << seedOf(part)
                                    << " left no record: it did not run, failed or did not end";
    reached.insert(itsOwn->begin(), itsOwn->end());
  }
  for (const std::string_view dialogue : DIALOGUES) {
    EXPECT_TRUE(reached.contains(std::string(dialogue))) << "no part reached the " << dialogue;
  }
}

INSTANTIATE_TEST_SUITE_P(AllParts, StormReachTest, testing::Values(PARTS),
                         [](const testing::TestParamInfo<int>& parts) {
                           return "Of" + std::to_string(parts.param);
                         });

}  // namespace
}  // namespace lexibox::e2e
