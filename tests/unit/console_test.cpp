// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "support/console_fixture.h"

namespace lexibox {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// One clock tick, 1/18.2 s, in nanoseconds.
constexpr double TICK_NS = 1e9 / 18.2;

// Drives a Console on a simulated platform and checks the four things it can change: the screen
// cells, the cursor, the log of sounds and the simulated clock. Text and number writing share one
// fit rule and one scrolling rule, so those tests mostly compare rows and the cursor after a few
// writes. Pauses, tones and key reads are judged by the platform's clock, which makes exact time
// comparisons possible. Rows and columns count from 1, and durations passed to the console are in
// ticks except for pauses, which take seconds.
nanoseconds ticks(double count) {
  return nanoseconds(static_cast<long long>(count * TICK_NS));
}

// Tests in this group use row() for a row without its trailing blanks and rowBytes() where blanks
// at the end matter.
class ConsoleTest : public test_support::ConsoleFixture {};

struct NumberCase {
  long value;
  const char* shown;
};

class WriteNumberTest : public test_support::ConsoleFixture,
                        public ::testing::WithParamInterface<NumberCase> {};

TEST_P(WriteNumberTest, WritesASignPositionTheDigitsAndOneBlank) {
  const NumberCase c = GetParam();
  // The brackets make the blank after the number visible; at the end of a row, row() would drop
  // it.
  console.writeText("[", false);
  console.writeNumber(c.value, false);
  console.writeText("]", false);
  EXPECT_EQ(row(1), std::string("[") + c.shown + "]");
}

// A value that is not negative gets a blank where the minus would stand, so 12 takes four
// characters and -3 takes three. Zero counts as not negative.
INSTANTIATE_TEST_SUITE_P(Values, WriteNumberTest,
                         ::testing::Values(NumberCase{12, " 12 "}, NumberCase{0, " 0 "},
                                           NumberCase{-3, "-3 "}, NumberCase{500, " 500 "},
                                           NumberCase{-1234567, "-1234567 "},
                                           NumberCase{1234567, " 1234567 "}));

TEST_F(ConsoleTest, NumberAfterATextShowsTwoBlanksBeforeTheNextText) {
  console.writeText("Vocab word", false);
  console.writeNumber(12, false);
  // Ten characters of text and the four of " 12 " fill columns 1 to 14, which leaves the cursor at
  // column 15.
  EXPECT_EQ(console.screen().rowBytes(1).substr(0, 14), "Vocab word 12 ");
  EXPECT_EQ(cursor(), std::make_pair(1, 15));
  // This text brings its own leading blank, which follows the one the number wrote, hence two
  // blanks in the row.
  console.writeText(" --Press Return on a blank line to stop.", false);
  EXPECT_EQ(row(1), "Vocab word 12  --Press Return on a blank line to stop.");
}

TEST_F(ConsoleTest, WriteNumberWithEndLineGoesToTheNextRow) {
  console.writeText("You had", false);
  console.writeNumber(2, true);
  console.writeText("next", false);
  EXPECT_EQ(row(1), "You had 2");
  EXPECT_EQ(row(2), "next");
}

// The room at a cursor position is 80 - column + 1 cells, the cursor's own cell included. A text
// wraps when its length is greater than that room.
struct FitCase {
  int column;          // where the cursor stands
  std::size_t length;  // of the text written
  bool wraps;          // the text starts on the next row
};

class FitRuleTest : public test_support::ConsoleFixture,
                    public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitRuleTest, TextLongerThanTheRoomStartsANewRow) {
  const FitCase c = GetParam();
  // Row 5 is far from the scrolling edge, so a wrapped text lands on row 6 and nothing else moves.
  console.moveCursor(5, c.column);
  const std::string text(c.length, 't');
  console.writeText(text, false);
  if (c.wraps) {
    // The text moves as a whole: none of it may be left behind in the room at the end of row 5.
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(console.screen().rowBytes(6).substr(0, c.length), text);
  } else {
    // Columns count from 1 but string offsets from 0, so column 70 is offset 69.
    const auto start = static_cast<std::size_t>(c.column - 1);
    EXPECT_EQ(console.screen().rowBytes(5).substr(start, c.length), text);
  }
}

// The cases come in pairs on either side of the limit: column 70 leaves 80 - 70 + 1 = 11 cells, so
// 11 characters stay and 12 wrap. Column 1 has only its fitting case, because a longer text there
// follows another rule, tested below.
INSTANTIATE_TEST_SUITE_P(Rooms, FitRuleTest,
                         ::testing::Values(FitCase{70, 11, false}, FitCase{70, 12, true},
                                           FitCase{80, 1, false}, FitCase{80, 2, true},
                                           FitCase{2, 79, false}, FitCase{2, 80, true},
                                           FitCase{1, 80, false}));

// The sign position and the trailing blank count towards the length. From column 77 there are four
// cells and " 12 " just fits; from column 78 there are three, so the number moves to row 5,
// although its visible part would have fitted.
TEST_F(ConsoleTest, FitRuleCountsBothBlanksOfANumber) {
  console.moveCursor(3, 77);
  console.writeNumber(12, false);  // four characters in four columns
  EXPECT_EQ(console.screen().rowBytes(3).substr(76), " 12 ");
  console.moveCursor(4, 78);
  console.writeNumber(12, false);
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), " 12");
}

// A text of 100 characters fits no row. Since the cursor already stands at column 1, moving to a
// new row first would gain nothing and leave row 1 empty, so the text simply continues on row 2.
TEST_F(ConsoleTest, TextLongerThanARowFromColumnOneRunsOnWithoutAnEmptyRow) {
  const std::string text = std::string(80, 'a') + std::string(20, 'b');
  console.writeText(text, true);
  console.writeText("next", false);
  EXPECT_EQ(row(1), std::string(80, 'a'));
  EXPECT_EQ(row(2), std::string(20, 'b'));
  EXPECT_EQ(row(3), "next");
}

// Filling column 80 already makes the cursor report row 2. The line end must use up that move
// instead of adding its own, or "below" would land on row 3.
TEST_F(ConsoleTest, ExactlyEightyCharactersWithEndLineLeaveNoEmptyRow) {
  console.writeText(std::string(80, 'x'), true);
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
  console.writeText("below", true);
  EXPECT_EQ(row(1), std::string(80, 'x'));
  EXPECT_EQ(row(2), "below");
}

// Without a line end, a full row leaves the cursor in a past-the-end state: it reports row 2,
// column 1, while pastEnd() is still true. The empty text must not resolve that state; the next
// real text does, by starting on row 2.
TEST_F(ConsoleTest, TextFromPastTheEndStartsOnTheNextRow) {
  console.writeText(std::string(80, 'x'), false);
  console.writeText("", false);  // an empty text always fits and moves nothing
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
  EXPECT_TRUE(console.screen().pastEnd());
  console.writeText("ab", false);
  EXPECT_EQ(row(2), "ab");
}

TEST_F(ConsoleTest, EmptyLineAfterATextLeavesAnEmptyRow) {
  console.writeText("one", true);
  console.writeText("", true);
  console.writeText("three", false);
  EXPECT_EQ(row(1), "one");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "three");
}

// Only rows 1 to 24 scroll. The line end on row 24 pushes "first" off the top, moves "second" from
// row 2 to row 1 and "last" to row 23, while row 25 keeps its text.
TEST_F(ConsoleTest, LineEndOnRow24ScrollsAndLeavesRow25) {
  console.moveCursor(25, 1);
  console.writeText("status", false);
  console.moveCursor(1, 1);
  console.writeText("first", true);
  console.writeText("second", true);
  console.moveCursor(24, 1);
  console.writeText("last", true);
  EXPECT_EQ(row(1), "second");
  EXPECT_EQ(row(23), "last");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "status");
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

// The marker on row 23 counts the scrolls: one puts it on row 22, whereas a second one for the
// line end after the full row would put it on row 21.
TEST_F(ConsoleTest, EightyCharactersOnRow24WithEndLineScrollOnce) {
  console.moveCursor(23, 1);
  console.writeText("above", false);
  console.moveCursor(24, 1);
  console.writeText(std::string(80, 'x'), true);
  EXPECT_EQ(row(22), "above");
  EXPECT_EQ(row(23), std::string(80, 'x'));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ConsoleTest, CursorAfterColumn80ReportsTheNextRow) {
  struct Case {
    int row, wantRow;
  };
  // Ten characters from column 71 end exactly at column 80. Rows 24 and 25 both report row 24,
  // because the cursor does not go on to row 25 by itself.
  for (const Case c : {Case{10, 11}, Case{1, 2}, Case{23, 24}, Case{24, 24}, Case{25, 24}}) {
    console.moveCursor(c.row, 71);
    console.writeText("0123456789", false);
    EXPECT_EQ(cursor(), std::make_pair(c.wantRow, 1)) << "row " << c.row;
  }
}

// Stops lie eight columns apart, at 1, 9, 17, 25. The first tab leads from column 3 to 9, where c
// stands; the next two lead from 10 to 17 and from 17 to 25, where d stands.
TEST_F(ConsoleTest, TabWritesBlanksToTheNextStop) {
  console.writeText("ab\tc\t\td", false);
  EXPECT_EQ(row(1), "ab      c               d");
}

TEST_F(ConsoleTest, BellByteRingsTheBellAndDrawsNothing) {
  // The literal is split because a hex escape takes as many hex digits as follow: "\x07b" would be
  // the single character 0x7b.
  console.writeText(std::string("a\x07") + "b", false);
  EXPECT_EQ(row(1), "ab");
  ASSERT_EQ(platform.sounds().size(), 1u);
  EXPECT_EQ(platform.sounds()[0].kind, SoundEvent::Kind::Bell);
}

// The counterpart of writeText, which acts on tabs and the bell byte: here each byte fills one
// cell and moves the cursor by one, so ten bytes from column 5 end at column 15.
TEST_F(ConsoleTest, DrawGlyphShowsControlBytesAsGlyphsWithoutTheirMeanings) {
  console.moveCursor(3, 5);
  const std::string bytes = "\x07\x09\x0a\x0b\x0c\x0d\x1c\x1d\x1e\x1f";
  for (char byte : bytes) console.drawGlyph(static_cast<std::uint8_t>(byte));
  EXPECT_EQ(console.screen().rowBytes(3).substr(4, bytes.size()), bytes);
  EXPECT_EQ(cursor(), std::make_pair(3, 5 + static_cast<int>(bytes.size())));
  EXPECT_TRUE(platform.sounds().empty()) << "the bell byte is only a glyph here";
}

// The checks read the frame handed to the platform, not the console's own screen, so present() has
// to come before each group of them.
TEST_F(ConsoleTest, CursorLookAndLabelLineReachTheShownScreen) {
  console.setCursorLook(CursorLook::HalfBlock);
  console.toggleLabelLine();
  console.clearScreen();
  console.present();
  ASSERT_TRUE(platform.lastFrame().has_value());
  EXPECT_EQ(platform.lastFrame()->cursorLook(), CursorLook::HalfBlock);
  EXPECT_TRUE(platform.lastFrame()->labelLine());
  EXPECT_EQ(platform.lastFrame()->rowText(25).substr(0, 2), "1 ");
  console.toggleLabelLine();
  console.clearScreen();
  console.present();
  EXPECT_FALSE(platform.lastFrame()->labelLine());
  EXPECT_EQ(platform.lastFrame()->rowText(25), "");
}

TEST_F(ConsoleTest, ClearScreenBlanksAllRowsAndHomesTheCursor) {
  console.moveCursor(25, 1);
  console.writeText("status", false);
  console.moveCursor(12, 12);
  console.writeText("middle", false);
  console.clearScreen();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

// Valid positions are rows 1 to 25 and columns 1 to 80. A refused move throws and leaves the
// cursor where it was. While the label line is on, row 25 is refused as well.
TEST_F(ConsoleTest, MoveCursorPlacesTheCursorAndRefusesOffScreenPositions) {
  console.moveCursor(25, 80);
  EXPECT_EQ(cursor(), std::make_pair(25, 80));
  console.moveCursor(7, 3);
  EXPECT_EQ(cursor(), std::make_pair(7, 3));
  struct Case {
    int row, column;
  };
  for (const Case c : {Case{0, 1}, Case{26, 1}, Case{1, 0}, Case{1, 81}, Case{0, 0}}) {
    EXPECT_THROW(console.moveCursor(c.row, c.column), std::out_of_range)
        << c.row << "," << c.column;
    EXPECT_EQ(cursor(), std::make_pair(7, 3));
  }
  console.toggleLabelLine();
  EXPECT_THROW(console.moveCursor(25, 1), std::out_of_range);
}

// Two seconds are 2 * 18.2 = 36.4 ticks, and only the 36 whole ones are waited for, about 1.978 s.
// The upper bound therefore also rules out a wait of the full two seconds.
TEST_F(ConsoleTest, PauseOfTwoSecondsWaits36Ticks) {
  console.pause(2);
  const nanoseconds waited = platform.now();
  EXPECT_GE(waited, ticks(36));
  // The wait is kept to whole milliseconds; 36.4 ticks would be 2 s exactly.
  EXPECT_LT(waited, ticks(36) + milliseconds(1));
}

// The key ends the wait after 500 ms but is not consumed: it must still be there for the following
// readKey().
TEST_F(ConsoleTest, PauseEndsAtAKeyPressAndLeavesTheKeyPending) {
  platform.typeAfter(milliseconds(500), Key::character('x'));
  console.pause(2);
  EXPECT_EQ(platform.now(), milliseconds(500));
  EXPECT_EQ(platform.pendingKeys(), 1u);
  EXPECT_EQ(console.readKey(), Key::character('x'));
}

TEST_F(ConsoleTest, PauseWithAKeyAlreadyPendingReturnsAtOnce) {
  platform.typeScan(scans::F1);
  console.pause(2);
  EXPECT_EQ(platform.now(), nanoseconds(0));
  EXPECT_EQ(console.readKey(), Key::scan(scans::F1));
}

TEST_F(ConsoleTest, PauseShowsTheScreenBeforeWaiting) {
  console.writeText("shown", false);
  console.pause(2);
  ASSERT_TRUE(platform.lastFrame().has_value());
  EXPECT_EQ(platform.lastFrame()->rowText(1), "shown");
}

// A tone blocks only while an earlier one is sounding. The second call waits until the first
// tone's end, starts its own and returns, so the clock stands at the first duration and not at the
// sum of both.
TEST_F(ConsoleTest, ToneReturnsAtOnceAndTheNextToneWaitsForIt) {
  console.tone(40, 18.2);
  EXPECT_EQ(platform.now(), nanoseconds(0));
  console.tone(40, 0.1);
  const auto& sounds = platform.sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].at, nanoseconds(0));
  EXPECT_EQ(sounds[0].hertz, 40);
  EXPECT_EQ(sounds[1].at, sounds[0].duration);
  EXPECT_EQ(platform.now(), sounds[0].duration);  // returned as soon as it started
}

TEST_F(ConsoleTest, BellWaitsForTheSoundingToneToEnd) {
  console.tone(40, 18.2);
  console.bell();
  const auto& sounds = platform.sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].kind, SoundEvent::Kind::Bell);
  EXPECT_EQ(sounds[1].at, sounds[0].duration);
  // 18.2 ticks would be one second, but rounding to 400/22 of a tick makes it about 999 ms, so the
  // bound lies a little lower.
  EXPECT_GT(sounds[1].at, milliseconds(990));  // about one second later
}

TEST_F(ConsoleTest, BellWithoutAToneRingsAtOnce) {
  platform.sleepFor(seconds(3));
  console.bell();
  ASSERT_EQ(platform.sounds().size(), 1u);
  EXPECT_EQ(platform.sounds()[0].at, seconds(3));
}

// The first tone lasts about 5 ms and is long over after one second, so no waiting time may be
// added.
TEST_F(ConsoleTest, ToneAfterTheLastOneEndedStartsAtOnce) {
  console.tone(40, 0.1);
  platform.sleepFor(seconds(1));
  console.tone(40, 0.1);
  ASSERT_EQ(platform.sounds().size(), 2u);
  EXPECT_EQ(platform.sounds()[1].at, seconds(1));
}

TEST_F(ConsoleTest, WithSoundOffTonesNeitherSoundNorWaitAndTheBellStays) {
  // This second console shares the fixture's platform, so its sounds and waits show up in the same
  // log and clock.
  Console quiet(platform.platform(), Sound::Off);
  quiet.tone(40, 18.2);
  quiet.tone(40, 0.1);
  quiet.bell();
  ASSERT_EQ(platform.sounds().size(), 1u);
  EXPECT_EQ(platform.sounds()[0].kind, SoundEvent::Kind::Bell);
  EXPECT_EQ(platform.now(), nanoseconds(0)) << "a tone that is not played is not waited for";
  // The arguments are checked all the same: a wrong call is a fault either way.
  EXPECT_THROW(quiet.tone(36, 1), std::invalid_argument);
}

struct DurationCase {
  double ticks;
  int steps;  // 1/22 tick steps after rounding
};

class ToneDurationTest : public test_support::ConsoleFixture,
                         public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ToneDurationTest, RoundsToTheNearest22ndOfATick) {
  const DurationCase c = GetParam();
  console.tone(40, c.ticks);
  // A duration that rounds to zero steps is still logged as a sound.
  ASSERT_EQ(platform.sounds().size(), 1u);
  const double wantNs = c.steps / 22.0 * TICK_NS;
  // The platform holds whole nanoseconds, so the result may differ from the exact value by a
  // fraction of one.
  EXPECT_NEAR(static_cast<double>(platform.sounds()[0].duration.count()), wantNs, 1.0)
      << c.ticks << " ticks";
}

INSTANTIATE_TEST_SUITE_P(Durations, ToneDurationTest,
                         ::testing::Values(DurationCase{0.1, 2}, DurationCase{18.2, 400},
                                           DurationCase{1.0, 22}, DurationCase{0.02, 0},
                                           DurationCase{0.03, 1}, DurationCase{0.0, 0}));

// 37 is the lowest frequency accepted. Refused calls must throw before anything reaches the
// platform, which the empty log shows.
TEST_F(ConsoleTest, ToneRefusesFrequenciesBelow37HertzAndNegativeDurations) {
  EXPECT_THROW(console.tone(36, 1), std::invalid_argument);
  EXPECT_THROW(console.tone(1, 1), std::invalid_argument);
  EXPECT_THROW(console.tone(40, -0.5), std::invalid_argument);
  EXPECT_TRUE(platform.sounds().empty());
  console.tone(37, 1);
  console.tone(32767, 1);
  EXPECT_EQ(platform.tones().size(), 2u);
}

// There is no present() here: readKey() itself must show what was written, or the user would be
// asked for a key without seeing the prompt.
TEST_F(ConsoleTest, ReadKeyShowsTheScreenFirst) {
  console.writeText("before the key", false);
  platform.type("k");
  EXPECT_EQ(console.readKey(), Key::character('k'));
  ASSERT_TRUE(platform.lastFrame().has_value());
  EXPECT_EQ(platform.lastFrame()->rowText(1), "before the key");
}

}  // namespace
}  // namespace lexibox
