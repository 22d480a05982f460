// SPDX-License-Identifier: MIT
#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_script.h"
#include "text/utf8.h"

namespace lexibox {
namespace {

using namespace std::chrono_literals;

// Wraps a bare scan code, so the tables below can state the expected key as a number, or as a
// `scans` name where one is used.
Key sc(std::uint8_t scanCode) {
  return Key::scan(scanCode);
}
// Expected where the decoder takes in a whole escape sequence or Alt key and has no meaning for
// it. Such bytes must still give one key rather than spill into the text as letters.
const Key UNKNOWN = Key::unknown();
// Expected for a character the program cannot type and for bytes that form no character.
const Key FOREIGN = Key::foreignCharacter();

// Counts copies, not bytes: fifteen copies of two marks of two bytes each are thirty marks in 60
// bytes. A count of zero or less gives an empty string.
std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Takes the ready keys out of the decoder, oldest first, until `nextKey` has none. A second call
// on the same decoder therefore shows only what became ready in between, which the tests that
// drain twice rely on. Held bytes that may still begin a sequence are not keys yet and do not
// appear.
std::vector<Key> drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const auto key = decoder.nextKey()) keys.push_back(*key);
  return keys;
}

// Feeds `bytes` as one burst; with `settle`, the terminal then stays silent.
std::vector<Key> decode(const std::string& bytes, bool settle = true) {
  KeyDecoder decoder;
  // The cast matters where `char` is signed: 0xC3 would otherwise be a negative number before it
  // reaches the decoder.
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte));
  // A second of silence settles what is still held, such as a lone Esc or a sequence cut short.
  if (settle) decoder.elapsed(1s);
  return drain(decoder);
}

// One row of the tables, shared by `Decoding` and `Composing`. The bytes are a `std::string`, so a
// row can hold a NUL if it is built with an explicit length.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The tables that instantiate this suite differ only in theme. Each row gets a fresh decoder
// through `decode`, so no row can depend on what an earlier one left behind.
class Decoding : public ::testing::TestWithParam<Case> {};

TEST_P(Decoding, GivesTheKeys) {
  const Case& c = GetParam();
  // The whole list is compared, so a key too many, a missing key or a wrong order fails as surely
  // as a wrong key.
  EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// Terminals send the same key in different forms, and all the forms listed must meet in one scan
// code. Home alone has four: "[H" and "OH" after the Esc, and the numbered "[1~" and "[7~".
INSTANTIATE_TEST_SUITE_P(CursorAndEditingKeys, Decoding,
                         ::testing::Values(Case{"csi up", "\x1b[A", {sc(scans::UP)}},
                                           Case{"csi down", "\x1b[B", {sc(scans::DOWN)}},
                                           Case{"csi right", "\x1b[C", {sc(scans::RIGHT)}},
                                           Case{"csi left", "\x1b[D", {sc(scans::LEFT)}},
                                           Case{"ss3 up", "\x1bOA", {sc(scans::UP)}},
                                           Case{"ss3 left", "\x1bOD", {sc(scans::LEFT)}},
                                           Case{"home csi H", "\x1b[H", {sc(scans::HOME)}},
                                           Case{"home ss3 H", "\x1bOH", {sc(scans::HOME)}},
                                           Case{"home 1~", "\x1b[1~", {sc(scans::HOME)}},
                                           Case{"home 7~", "\x1b[7~", {sc(scans::HOME)}},
                                           Case{"end csi F", "\x1b[F", {sc(scans::END)}},
                                           Case{"end ss3 F", "\x1bOF", {sc(scans::END)}},
                                           Case{"end 4~", "\x1b[4~", {sc(scans::END)}},
                                           Case{"end 8~", "\x1b[8~", {sc(scans::END)}},
                                           Case{"insert", "\x1b[2~", {sc(scans::INSERT)}},
                                           Case{"delete", "\x1b[3~", {sc(scans::DELETE)}},
                                           Case{"page up", "\x1b[5~", {sc(scans::PAGE_UP)}},
                                           Case{"page down", "\x1b[6~", {sc(scans::PAGE_DOWN)}},
                                           Case{"shift tab", "\x1b[Z", {sc(scans::SHIFT_TAB)}}));

// Neither side of this mapping runs without gaps, so it cannot be worked out by one addition. The
// numbers sent skip 16 and 22: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23. The scan codes
// run from 59 for F1 to 68 for F10 and then jump to 133 and 134. F1 and F4 also come in an "O"
// form and a numbered one, and the Linux console puts a second bracket before its letter.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, Decoding,
    ::testing::Values(Case{"xterm F1", "\x1bOP", {sc(59)}}, Case{"xterm F2", "\x1bOQ", {sc(60)}},
                      Case{"xterm F3", "\x1bOR", {sc(61)}}, Case{"xterm F4", "\x1bOS", {sc(62)}},
                      Case{"vt F1", "\x1b[11~", {sc(59)}}, Case{"vt F4", "\x1b[14~", {sc(62)}},
                      Case{"linux F1", "\x1b[[A", {sc(59)}}, Case{"linux F5", "\x1b[[E", {sc(63)}},
                      Case{"F5", "\x1b[15~", {sc(63)}}, Case{"F6", "\x1b[17~", {sc(64)}},
                      Case{"F7", "\x1b[18~", {sc(65)}}, Case{"F8", "\x1b[19~", {sc(66)}},
                      Case{"F9", "\x1b[20~", {sc(67)}}, Case{"F10", "\x1b[21~", {sc(68)}},
                      Case{"F11", "\x1b[23~", {sc(133)}}, Case{"F12", "\x1b[24~", {sc(134)}}));

// The number after the semicolon is one more than a sum of Shift 1, Alt 2 and Ctrl 4. So 6 is Ctrl
// with Shift and 7 is Ctrl with Alt. Where two are held, Alt wins over Ctrl and Ctrl over Shift:
// "1;7D" gives 155 as Alt+Left does, and "1;6D" gives 115 as Ctrl+Left does. Shift alone leaves a
// cursor key as it is, but moves function keys to a row of their own: F1 is 84 with Shift, 94 with
// Ctrl and 104 with Alt.
INSTANTIATE_TEST_SUITE_P(
    ModifiedKeys, Decoding,
    ::testing::Values(
        Case{"ctrl left", "\x1b[1;5D", {sc(115)}}, Case{"ctrl right", "\x1b[1;5C", {sc(116)}},
        Case{"ctrl end", "\x1b[1;5F", {sc(117)}}, Case{"ctrl home", "\x1b[1;5H", {sc(119)}},
        Case{"ctrl up", "\x1b[1;5A", {sc(141)}}, Case{"ctrl down", "\x1b[1;5B", {sc(145)}},
        Case{"alt up", "\x1b[1;3A", {sc(152)}}, Case{"alt left", "\x1b[1;3D", {sc(155)}},
        Case{"shift left is left", "\x1b[1;2D", {sc(scans::LEFT)}},
        Case{"ctrl shift left is ctrl left", "\x1b[1;6D", {sc(115)}},
        Case{"ctrl alt left is alt left", "\x1b[1;7D", {sc(155)}},
        Case{"ctrl delete", "\x1b[3;5~", {sc(147)}}, Case{"alt insert", "\x1b[2;3~", {sc(162)}},
        Case{"ctrl page up", "\x1b[5;5~", {sc(132)}},
        Case{"ctrl page down", "\x1b[6;5~", {sc(118)}}, Case{"shift F1", "\x1b[1;2P", {sc(84)}},
        Case{"ctrl F1", "\x1b[1;5P", {sc(94)}}, Case{"alt F1", "\x1b[1;3P", {sc(104)}},
        Case{"shift F5", "\x1b[15;2~", {sc(88)}}, Case{"ctrl F10", "\x1b[21;5~", {sc(103)}},
        Case{"shift F11", "\x1b[23;2~", {sc(135)}}, Case{"ctrl F12", "\x1b[24;5~", {sc(138)}},
        Case{"alt F12", "\x1b[24;3~", {sc(140)}}));

// Carriage return and line feed must stay two different keys, while 0x7F and 0x08 both become
// Backspace, 8. The NUL row is built with a length, because a plain literal would end at the NUL
// and give an empty string. In the last row the "A" ends the sequence, so the "c" after it is a
// letter again.
INSTANTIATE_TEST_SUITE_P(
    OrdinaryBytes, Decoding,
    ::testing::Values(
        Case{"carriage return is enter", "\r", {ch(13)}},
        Case{"line feed is ctrl enter", "\n", {ch(10)}}, Case{"del is backspace", "\x7f", {ch(8)}},
        Case{"ctrl h is backspace", "\b", {ch(8)}}, Case{"tab", "\t", {ch(9)}},
        Case{"control letters pass through",
             "\x01\x03\x11\x13\x1a\x1c\x1d",
             {ch(1), ch(3), ch(17), ch(19), ch(26), ch(28), ch(29)}},
        Case{"nul is the ctrl-at extended key", std::string(1, '\0'), {sc(3)}},
        Case{"printable ascii", "a Z~", {ch('a'), ch(' '), ch('Z'), ch('~')}},
        Case{"keys in one burst", "ab\x1b[Ac", {ch('a'), ch('b'), sc(scans::UP), ch('c')}}));

// Esc with a letter or digit right behind it is Alt with that key. "O" and "[" are harder, since
// they also begin longer sequences: only silence shows that they were Alt+O, 24, or an Alt key
// without a code. A second Esc or a non-ASCII character does not join the first Esc, which then
// stands as a key of its own. Some literals are split in two because a hex escape takes in every
// hex digit after it: "\x1ba" would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    EscapeAndAlt, Decoding,
    ::testing::Values(
        Case{"lone esc after silence", "\x1b", {ch(27)}},
        Case{"two escs", "\x1b\x1b", {ch(27), ch(27)}},
        // Esc with a control byte at once is one Alt key without meaning.
        Case{"alt enter", "\x1b\r", {UNKNOWN}}, Case{"alt backspace", "\x1b\x7f", {UNKNOWN}},
        Case{"alt tab", "\x1b\t", {UNKNOWN}}, Case{"alt ctrl enter", "\x1b\n", {UNKNOWN}},
        Case{"ctrl alt a", "\x1b\x01", {UNKNOWN}}, Case{"ctrl alt z", "\x1b\x1a", {UNKNOWN}},
        Case{"ctrl alt backslash", "\x1b\x1c", {UNKNOWN}},
        Case{"ctrl alt space", std::string("\x1b\0", 2), {UNKNOWN}},
        Case{"alt enter then a letter", "\x1b\rq", {UNKNOWN, ch('q')}},
        Case{"esc before a non-ascii character", "\x1b\xc3\xa9", {ch(27), ch(0x82)}},
        Case{"alt q", "\x1bq", {sc(16)}}, Case{"alt p", "\x1bp", {sc(25)}},
        Case{"alt a",
             "\x1b"
             "a",
             {sc(30)}},
        Case{"alt l", "\x1bl", {sc(38)}}, Case{"alt z", "\x1bz", {sc(44)}},
        Case{"alt m", "\x1bm", {sc(50)}}, Case{"alt shift q", "\x1bQ", {sc(16)}},
        Case{"alt 1",
             "\x1b"
             "1",
             {sc(120)}},
        Case{"alt 0",
             "\x1b"
             "0",
             {sc(129)}},
        Case{"alt O after silence", "\x1bO", {sc(24)}},
        Case{"alt with punctuation has no code", "\x1b-", {UNKNOWN}},
        Case{"esc bracket after silence", "\x1b[", {UNKNOWN}}));

// An unknown sequence is swallowed up to its final byte, so "[99X" after an Esc gives one key and
// not two nines and an X. A control byte or a new Esc inside a sequence breaks it off: the part
// before gives one unknown key, and the breaking byte keeps its own meaning, as Enter or as the
// start of the next sequence. The Linux form with two brackets ends after one more byte, so the
// "a" behind "[[Z" is typed.
INSTANTIATE_TEST_SUITE_P(
    UnknownSequences, Decoding,
    ::testing::Values(Case{"unknown csi is one key", "\x1b[99X", {UNKNOWN}},
                      Case{"unknown modifier", "\x1b[1;9D", {UNKNOWN}},
                      Case{"unknown csi with intermediate", "\x1b[2 q", {UNKNOWN}},
                      Case{"unknown ss3", "\x1bOx", {UNKNOWN}},
                      Case{"unknown linux form", "\x1b[[Za", {UNKNOWN, ch('a')}},
                      Case{"unknown then known", "\x1b[99X\x1b[B", {UNKNOWN, sc(scans::DOWN)}},
                      Case{"sequence broken by a control byte", "\x1b[1\r", {UNKNOWN, ch(13)}},
                      Case{"sequence broken by esc", "\x1b[1;5\x1b[A", {UNKNOWN, sc(scans::UP)}},
                      Case{"truncated sequence after silence", "\x1b[1;", {UNKNOWN}},
                      Case{"bracket then enter", "\x1b[\r", {UNKNOWN, ch(13)}}));

// A character becomes its code page 437 byte: 0xC3 0xA9 is U+00E9, which is 0x82 there. A
// well-formed character outside that page is one refused key, however many bytes it has. Bytes
// that can form no character are refused one by one, so the surrogate gives three keys. A good
// beginning cut short by an Esc, 0xE2 0x82, is refused as one. The smiley gives a text key, not
// `ch(1)`, because the bare byte 1 is a control key.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Decoding,
    ::testing::Values(
        Case{"e acute", "\xc3\xa9", {ch(0x82)}}, Case{"e grave", "\xc3\xa8", {ch(0x8A)}},
        Case{"a grave", "\xc3\xa0", {ch(0x85)}}, Case{"c cedilla", "\xc3\xa7", {ch(0x87)}},
        Case{"capital c cedilla", "\xc3\x87", {ch(0x80)}},
        Case{"o circumflex", "\xc3\xb4", {ch(0x93)}}, Case{"u circumflex", "\xc3\xbb", {ch(0x96)}},
        Case{"i diaeresis", "\xc3\xaf", {ch(0x8B)}},
        Case{"three-byte glyph of code page 437", "\xe2\x96\x91", {ch(0xB0)}},
        Case{"euro sign is not in code page 437", "\xe2\x82\xac", {FOREIGN}},
        Case{"smiley is byte 1 to type", "\xe2\x98\xba", {Key::text("\x01")}},
        Case{"four-byte character is one key", "\xf0\x9f\x98\x80", {FOREIGN}},
        Case{"oe ligature", "s\xc5\x93ur", {ch('s'), Key::text("oe"), ch('u'), ch('r')}},
        // A byte that is no UTF-8 is a character of no encoding the program
        // knows: a key that is refused aloud, never one that vanishes.
        Case{"lead byte before ascii",
             "\xc3"
             "a",
             {FOREIGN, ch('a')}},
        Case{"stray continuation byte", "\xa9x", {FOREIGN, ch('x')}},
        Case{"overlong form", "\xc0\x80", {FOREIGN, FOREIGN}},
        Case{"surrogate", "\xed\xa0\x80", {FOREIGN, FOREIGN, FOREIGN}},
        Case{
            "beyond the last code point", "\xf4\x90\x80\x80", {FOREIGN, FOREIGN, FOREIGN, FOREIGN}},
        Case{"latin-1 byte after silence", "\xe9", {FOREIGN}},
        Case{"latin-1 byte before a letter", "\xe9t\xe9", {FOREIGN, ch('t'), FOREIGN}},
        Case{"invalid byte", "\xff", {FOREIGN}},
        Case{"cut short by esc", "\xe2\x82\x1b[A", {FOREIGN, sc(scans::UP)}}));

// Kept apart from `Decoding` because these rows must reach the decoder through the `feed` that
// takes a whole read. A letter at the end of a read is already a key, so a mark that comes in a
// later read finds nothing to join.
class Composing : public ::testing::TestWithParam<Case> {};

// Each case arrives in one read, as a paste or an input method sends it.
TEST_P(Composing, JoinsMarksToTheCharacterBeforeThemInOneRead) {
  const Case& c = GetParam();
  KeyDecoder decoder;
  decoder.feed(std::string_view(c.bytes));
  decoder.elapsed(1s);
  EXPECT_EQ(drain(decoder), c.keys) << c.name;
}

// The composed character is looked up, not the letter: "e" with U+0301 becomes U+00E9 and so 0x82.
// Fifteen pairs of marks are exactly thirty and give one key; ten more give a second. U+0344
// counts as two, so fifteen of them fill the limit and the next accent starts another key. The
// count starts anew at each letter: twice twenty marks on two letters are two keys, though forty
// in a row on one letter would pass the limit.
INSTANTIATE_TEST_SUITE_P(
    CombiningMarks, Composing,
    ::testing::Values(
        Case{"e and acute", "e\xcc\x81", {ch(0x82)}},
        Case{"cafe and acute", "cafe\xcc\x81", {ch('c'), ch('a'), ch('f'), ch(0x82)}},
        Case{"capital a and ring", "A\xcc\x8a", {ch(0x8F)}},
        Case{"u and diaeresis", "u\xcc\x88", {ch(0x81)}},
        Case{"c and cedilla", "c\xcc\xa7", {ch(0x87)}},
        Case{"angstrom sign is the letter", "\xe2\x84\xab", {ch(0x8F)}},
        Case{"o and tilde, a letter code page 437 lacks, is o", "o\xcc\x83", {Key::text("o")}},
        Case{"two accents on one letter", "e\xcc\x81\xcc\x81", {FOREIGN}},
        Case{"precomposed letter and one more accent", "\xc3\xa9\xcc\x81", {FOREIGN}},
        Case{"mark alone", "\xcc\x81", {FOREIGN}},
        Case{"mark after a control byte", "\t\xcc\x81", {ch(9), FOREIGN}},
        Case{"composed letter before a sequence", "e\xcc\x81\x1b[A", {ch(0x82), sc(scans::UP)}},
        Case{"mark cut from its letter by a sequence",
             "e\x1b[A\xcc\x81",
             {ch('e'), sc(scans::UP), FOREIGN}},
        // At most 30 marks in a row are composed with their letter, counted
        // by the compatibility decomposition of each; the rest of the run is
        // one more refused key.
        Case{"thirty marks are one key",
             "e" + repeated("\xcc\x81\xcc\x96", 15) + "x",
             {FOREIGN, ch('x')}},
        Case{"the marks past thirty are one more key",
             "e" + repeated("\xcc\x81\xcc\x96", 15) + repeated("\xcc\x81", 10) + "x",
             {FOREIGN, FOREIGN, ch('x')}},
        Case{"a mark that decomposes into two counts as two",
             "e" + repeated("\xcd\x84", 15) + "\xcc\x81",
             {FOREIGN, FOREIGN}},
        Case{"a letter ends the run",
             "e" + repeated("\xcc\x81", 20) + "e" + repeated("\xcc\x81", 20),
             {FOREIGN, FOREIGN}}));

TEST(KeyDecoder, PlainLetterIsAKeyAtOnceAndALateMarkIsNotJoinedToIt) {
  KeyDecoder decoder;
  decoder.feed(std::string_view("e"));
  // The decoder does not hold a letter back in case a mark follows, since ordinary typing would
  // then lag behind.
  EXPECT_FALSE(decoder.waiting());
  EXPECT_EQ(drain(decoder), std::vector<Key>{ch('e')});
  decoder.feed(std::string_view("\xcc\x81"));
  // No silence is reported here: a mark with no letter before it in its read is refused at once.
  EXPECT_EQ(drain(decoder), std::vector<Key>{FOREIGN});
}

TEST(KeyDecoder, EscTypedSlowlyBeforeAControlKeyKeepsItsMeaning) {
  const std::vector<std::pair<std::uint8_t, Key>> keys{
      {'\r', ch(chars::ENTER)}, {0x7f, ch(chars::BACKSPACE)}, {1, ch(1)}, {'\t', ch(chars::TAB)}};
  for (const auto& [byte, key] : keys) {
    KeyDecoder decoder;
    decoder.feed(chars::ESC);
    // The silence settles the Esc before the next byte arrives. Without this call, Esc and a
    // carriage return would be the one unknown key of the "alt enter" row.
    decoder.elapsed(KeyDecoder::ESCAPE_DELAY);
    decoder.feed(byte);
    // The byte is cast for the message because a `std::uint8_t` prints as a character, and these
    // are mostly control bytes.
    EXPECT_EQ(drain(decoder), (std::vector<Key>{ch(chars::ESC), key})) << int(byte);
  }
}

// `waiting` tells of bytes held back and `hasKey` of keys ready to take. A lone Esc moves from the
// first to the second when the silence reaches the delay; one millisecond less is not enough.
TEST(KeyDecoder, HoldsAPossibleSequenceUntilTheTerminalHasBeenSilentLongEnough) {
  KeyDecoder decoder;
  decoder.feed(27);
  EXPECT_TRUE(decoder.waiting());
  decoder.elapsed(KeyDecoder::ESCAPE_DELAY - 1ms);
  EXPECT_FALSE(decoder.hasKey());
  decoder.elapsed(KeyDecoder::ESCAPE_DELAY);
  EXPECT_EQ(drain(decoder), std::vector<Key>{ch(27)});
  EXPECT_FALSE(decoder.waiting());
}

// Both kinds of unfinished input must outlast short gaps: an escape sequence before its final "D",
// and the first byte of a two-byte character before its second.
TEST(KeyDecoder, JoinsASequenceOrACharacterSplitAcrossReads) {
  KeyDecoder decoder;
  for (char byte : std::string("\x1b[1;5")) {
    decoder.feed(static_cast<std::uint8_t>(byte));
    decoder.elapsed(10ms);
  }
  decoder.feed('D');
  // 0xC3 alone is held. With 0xA9 after it, the pair is one character and gives 0x82.
  decoder.feed(0xC3);
  decoder.elapsed(10ms);
  decoder.feed(0xA9);
  EXPECT_EQ(drain(decoder), (std::vector<Key>{sc(scans::CTRL_LEFT), ch(0x82)}));
  EXPECT_FALSE(decoder.waiting());
}

// Digits never end a sequence, so without a bound on its length the decoder would hold these for
// as long as they came.
TEST(KeyDecoder, GivesUpARunawaySequenceWithoutWaitingForSilence) {
  KeyDecoder decoder;
  decoder.feed(27);
  decoder.feed('[');
  for (int i = 0; i < 100; ++i) decoder.feed('1');
  EXPECT_FALSE(decoder.waiting());
  const auto keys = drain(decoder);
  // Stops the test here if there is no key, since `front` on an empty vector is undefined. Only
  // the first key is fixed; what the remaining digits give is left open.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), UNKNOWN);
}

// The result of `addSequence` tells whether the sequence was accepted. Those accepted here begin
// with Esc and go on after it. A lone Esc, a letter and 0x7F are refused, so the meanings of these
// plain keys cannot be taken over.
TEST(KeyDecoder, LearnsTheTerminalsOwnSequences) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.addSequence("\x1bOd", sc(scans::CTRL_LEFT)));
  // These bytes mean Home until now, so this also shows that a learnt sequence goes before a
  // built-in one.
  EXPECT_TRUE(decoder.addSequence("\x1b[1~", sc(scans::INSERT)));
  EXPECT_FALSE(decoder.addSequence("\x1b", sc(scans::F1)));
  EXPECT_FALSE(decoder.addSequence("x", sc(scans::F1)));
  EXPECT_FALSE(decoder.addSequence("\x7f", sc(scans::DELETE)));
  for (char byte : std::string("\x1bOd\x1b[1~x\x7f")) decoder.feed(static_cast<std::uint8_t>(byte));
  // The refused calls leave no trace: "x" is still typed as a letter and 0x7F is still Backspace,
  // not Delete.
  EXPECT_EQ(drain(decoder),
            (std::vector<Key>{sc(scans::CTRL_LEFT), sc(scans::INSERT), ch('x'), ch(8)}));
}

// The table is sorted lazily: what is learnt after keys were decoded still
// replaces an earlier meaning of the same bytes, and the last one learnt wins.
TEST(KeyDecoder, ASequenceLearntLaterReplacesTheEarlierMeaning) {
  KeyDecoder decoder;
  const auto feedAll = [&](const std::string& bytes) {
    for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte));
  };
  // Decoding once before anything is learnt puts the built-in table to use, so the additions below
  // have to change a table that has already been searched.
  feedAll("\x1b[1~");
  EXPECT_EQ(drain(decoder), (std::vector<Key>{sc(scans::HOME)}));
  decoder.addSequence("\x1b[1~", sc(scans::F1));
  // Added straight after another meaning for the same bytes, with no decoding between the two.
  // `INSERT` must come out, not `F1`.
  decoder.addSequence("\x1b[1~", sc(scans::INSERT));
  decoder.addSequence("\x1bOz", sc(scans::F12));
  feedAll("\x1b[1~\x1bOz");
  EXPECT_EQ(drain(decoder), (std::vector<Key>{sc(scans::INSERT), sc(scans::F12)}));
}

// A sequence that is also the start of a longer one waits for the longer one,
// and is taken alone when the longer one does not come.
TEST(KeyDecoder, PrefersTheLongerOfTwoOverlappingSequences) {
  struct Overlap {
    std::string bytes;
    std::vector<Key> keys;
  };
  // The three ways a shorter match can end: silence follows it, the longer sequence completes, or
  // a byte comes that cannot continue it. In the last case the short key is given first and "x" is
  // then decoded afresh.
  const std::vector<Overlap> cases{
      {"\x1b[9", {sc(scans::F1)}},
      {"\x1b[9~", {sc(scans::F10)}},
      {"\x1b[9x", {sc(scans::F1), ch('x')}},
  };
  for (const Overlap& c : cases) {
    KeyDecoder decoder;
    decoder.addSequence("\x1b[9", sc(scans::F1));
    decoder.addSequence("\x1b[9~", sc(scans::F10));
    for (char byte : c.bytes) decoder.feed(static_cast<std::uint8_t>(byte));
    decoder.elapsed(1s);
    // The Esc at the front is left out of the message, so that printing a failure does not send an
    // escape sequence to the terminal.
    EXPECT_EQ(drain(decoder), c.keys) << c.bytes.substr(1);
  }
}

TEST(KeyDecoder, ClearDropsReadyKeysAndHeldBytes) {
  KeyDecoder decoder;
  // Leaves the decoder in both states at once: "a" and "b" are ready, and the three bytes from the
  // Esc on are held.
  for (char byte : std::string("ab\x1b[1")) decoder.feed(static_cast<std::uint8_t>(byte));
  decoder.clear();
  EXPECT_FALSE(decoder.hasKey());
  EXPECT_FALSE(decoder.waiting());
  // "A" would complete the held bytes as a cursor sequence if any were left, so a plain letter
  // proves that they are gone.
  decoder.feed('A');
  EXPECT_EQ(drain(decoder), std::vector<Key>{ch('A')});
}

// Codes run on within a row and jump between rows: "q" to "p" is 16 to 25, "a" to "l" 30 to 38 and
// "z" to "m" 44 to 50. The digits start at 120, with "0" last at 129 as on the keyboard.
TEST(AltLetterScan, FollowsTheRowsOfTheKeyboard) {
  // The PC keyboard's scan codes, key by key.
  const std::pair<char, int> scansOfKeys[] = {
      {'q', 16},  {'w', 17},  {'e', 18},  {'r', 19},  {'t', 20},  {'y', 21},
      {'u', 22},  {'i', 23},  {'o', 24},  {'p', 25},  {'a', 30},  {'s', 31},
      {'d', 32},  {'f', 33},  {'g', 34},  {'h', 35},  {'j', 36},  {'k', 37},
      {'l', 38},  {'z', 44},  {'x', 45},  {'c', 46},  {'v', 47},  {'b', 48},
      {'n', 49},  {'m', 50},  {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123},
      {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129}};
  for (const auto& [letter, scan] : scansOfKeys) {
    EXPECT_EQ(altLetterScan(static_cast<std::uint8_t>(letter)), scan) << letter;
  }
  // Upper case gives the same code as lower case, because Alt with Shift is not a separate key.
  // Punctuation and bytes above ASCII have no code, and the empty result is what tells a caller
  // so.
  EXPECT_EQ(altLetterScan('M'), 50);
  EXPECT_EQ(altLetterScan('-'), std::nullopt);
  EXPECT_EQ(altLetterScan(0x82), std::nullopt);
}

// Encodes one code point, so the tests below can name characters by number and still feed the
// decoder real bytes.
std::string utf8(char32_t codePoint) {
  std::string bytes;
  appendUtf8(bytes, codePoint);
  return bytes;
}

// The glyphs of the control bytes, written out here apart from the program's
// own table: those of the bytes that do nothing on the screen give the byte
// to type, even where the byte as a key would be a command (◘ 8 Backspace,
// ♥ 3 Ctrl+C, ← 27 Esc, ⌂ 127 Backspace).
TEST(KeyDecoder, TheGlyphOfAControlByteTypesItUnlessTheByteActs) {
  // Together with the glyphs of the second loop, these cover the bytes 1 to 31 and 127, so a
  // change to the rule for one byte shows up in one of the two lists.
  const std::pair<char32_t, char> typed[] = {
      {0x263A, 1},  {0x263B, 2},  {0x2665, 3},  {0x2666, 4},  {0x2663, 5},  {0x2660, 6},
      {0x25D8, 8},  {0x266B, 14}, {0x263C, 15}, {0x25BA, 16}, {0x25C4, 17}, {0x2195, 18},
      {0x203C, 19}, {0x00B6, 20}, {0x00A7, 21}, {0x25AC, 22}, {0x21A8, 23}, {0x2191, 24},
      {0x2193, 25}, {0x2190, 27}, {0x2302, 127}};
  for (const auto& [glyph, byte] : typed) {
    // A text key is a different key from a control key with the same byte: the heart must give
    // text 3, while a raw byte 3 gives `ch(3)`.
    EXPECT_EQ(decode(utf8(glyph)), std::vector<Key>{Key::text(std::string(1, byte))})
        << "U+" << std::hex << int(glyph);
  }
  // The bell, tab, line feed, cursor home, form feed, carriage return,
  // Ctrl+Z and the four cursor moves keep their keys: their glyphs ring.
  for (const char32_t glyph : {U'\u2022', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A',
                               U'\u2192', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'}) {
    // The refusal must be a key of its own. If the line feed's glyph gave `ch(10)`, pasting that
    // character would act as Ctrl+Enter.
    EXPECT_EQ(decode(utf8(glyph)), std::vector<Key>{FOREIGN}) << "U+" << std::hex << int(glyph);
  }
}

// A letter code page 437 lacks types the letters an import stores for it;
// a character that is no letter stays refused, whatever stands for it there.
TEST(KeyDecoder, ALetterCodePage437LacksTypesItsStandIn) {
  // One character may stand for two letters but is still one key: U+0153 gives a single key with
  // the text "oe". Case is kept, so U+0152 gives "OE".
  const std::pair<char32_t, std::string> letters[] = {
      {0x0153, "oe"}, {0x0152, "OE"}, {0x00C0, "A"}, {0x0178, "Y"}, {0x0101, "a"}, {0x00C3, "A"}};
  for (const auto& [letter, standIn] : letters) {
    EXPECT_EQ(decode(utf8(letter)), std::vector<Key>{Key::text(standIn)})
        << "U+" << std::hex << int(letter);
  }
  // The euro sign, an em dash, a typographic apostrophe, a bullet, an emoji,
  // and a letter with no accent to lose (ł).
  for (const char32_t other :
       {U'\u20AC', U'\u2014', U'\u2019', U'\u2022', U'\U0001F600', U'\u0142'}) {
    // The bullet is refused although code page 437 has a glyph for it, since its byte is the bell,
    // one of those that act.
    EXPECT_EQ(decode(utf8(other)), std::vector<Key>{FOREIGN}) << "U+" << std::hex << int(other);
  }
}

// A key whose bytes are complete is delivered at once: only a byte that may
// still begin a longer sequence waits for the terminal's silence.
TEST(KeyDecoder, DeliversEveryCompleteKeyWithoutWaiting) {
  // A lone Esc is left out of the script on purpose: it begins every sequence and so has to wait
  // for silence.
  std::string script =
      "a~<Enter><BS><Tab><S-Tab><Up><Down><Left><Right><Home><End><Ins><Del><PgUp><PgDn>"
      "<C-a><C-z><C-]><M-q><M-1>\xc3\xa9\xe2\x98\xba\xc5\x93";
  for (const char* modifier : {"C-", "A-"}) {
    for (const char* name : {"Up", "Down", "Left", "Right", "Home", "End", "Ins", "Del"}) {
      script += std::string("<") + modifier + name + ">";
    }
  }
  // Four variants of twelve keys make 48 more entries. The empty modifier gives the plain keys.
  for (const char* modifier : {"", "S-", "C-", "A-"}) {
    for (int number = 1; number <= 12; ++number) {
      script += "<" + std::string(modifier) + "F" + std::to_string(number) + ">";
    }
  }
  for (const ScriptKey& key : parseKeyScript(script)) {
    // A new decoder for each key, so that the first byte of the next key cannot be what completes
    // this one.
    KeyDecoder decoder;
    // Byte by byte, as separate reads, with no time passing at all.
    for (char byte : key.bytes) decoder.feed(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(decoder.nextKey(), std::optional<Key>(key.key))
        << testing::PrintToString(key.bytes) << " waited for the escape delay";
    // A key alone is not proof enough: the decoder must also hold no bytes back, or they would mix
    // with the next key typed.
    EXPECT_FALSE(decoder.waiting()) << testing::PrintToString(key.bytes);
  }
}

}  // namespace
}  // namespace lexibox
