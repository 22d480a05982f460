// SPDX-License-Identifier: MIT
// Import of a flashcard program's text, in memory: the columns its headers
// name, the lines before the pairs, what its cards show (pictures, sounds,
// cloze deletions) and pairs that come out the same.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "convert/list_text_reader.h"

namespace lexibox {
namespace {

// The headers of the flashcard program's export of notes with every column.
const std::string FULL_EXPORT_HEADERS =
    "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
    "#tags column:6\n";

// One text to import and what must come of it, filled by position in the suites below. A row whose
// import must be refused leaves `pairs` empty and gives the errors in `messages`; nothing else
// marks it as a refusal.
struct CardCase {
  const char* name;
  std::string input;
  ImportOptions options;
  // Expected texts are bytes of code page 437, while `input` is UTF-8: "\xC3\xAAtre" goes in and
  // "\x88tre" is stored.
  std::vector<WordPair> pairs;
  std::vector<std::string> messages;  // errors and changes, in the order of their places
  // A row may leave this off, which still asserts something: a successful import is then required
  // to have read no comment.
  std::string comment = "";
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CardCase. A failing row is then reported by its name instead of a dump of the struct.
void PrintTo(const CardCase& c, std::ostream* out) {
  *out << c.name;
}

class CardImportTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardImportTest, StoresWhatTheCardShows) {
  const CardCase& example = GetParam();
  // "in" is the input's name, which begins the expected messages, as in "in:3: ...".
  const ImportResult result = importListText(example.input, "in", example.options);
  // Compared before the outcome is looked at, since a successful import has messages too, for what
  // it changed or dropped.
  EXPECT_EQ(result.diagnostics.messages(), example.messages);
  if (result.succeeded()) {
    // Vector equality makes order and repeats count, which the RepeatedPairs rows depend on.
    EXPECT_EQ(result.list.pairs, example.pairs);
    EXPECT_EQ(result.list.comment, example.comment);
  } else {
    // A row that expects pairs fails here if its import is refused, so a refusal cannot pass
    // unnoticed.
    EXPECT_TRUE(example.pairs.empty()) << "refused";
  }
}

// Columns count from 1 and may be given in either order: columnsOption(6, 4) on the fields x1,
// Basic, Verbes, aller, to go, verbs gives the pair "verbs", "aller".
ImportOptions columnsOption(std::size_t word, std::size_t definition) {
  ImportOptions options;
  options.columns = PairColumns{word, definition};
  return options;
}

ImportOptions commaSeparated() {
  ImportOptions options;
  options.separator = ",";
  return options;
}

// The pair comes from the first two columns that no header claims. The full export claims 1, 2, 3
// and 6, so the word is in 4 and the definition in 5; with "#tags column:2" they are in 1 and 3. A
// field beyond those needed is refused, not ignored, unless the columns option picks the two.
// String literals are cut after \xA7 because a hex escape takes in the hex digits that follow it,
// and the "a" of "ais" is one. The last argument names each test, so `name` must be unique in its
// suite and fit for an identifier.
INSTANTIATE_TEST_SUITE_P(
    Columns, CardImportTest,
    ::testing::Values(
        CardCase{"FullExportTakesTheFirstTwoFieldsAfterGuidNoteTypeAndDeck",
                 FULL_EXPORT_HEADERS + "e.P4[nW8<c\tBasic\tFran\xC3\xA7" +
                     "ais\taller\t<b>to go</b>\tverbs irregular\n"
                     "Fd;7w~Xp2u\tBasic\tFran\xC3\xA7" +
                     "ais\t\xC3\xAAtre\tto be\t\n",
                 {},
                 {{"aller", "to go"}, {"\x88tre", "to be"}},
                 {}},
        CardCase{"DeckColumnAloneMovesThePairToTheNextTwo",
                 "#separator:tab\n#deck column:1\nVerbes\taller\tto go\n",
                 {},
                 {{"aller", "to go"}},
                 {}},
        CardCase{"ColumnBetweenTheWordAndTheDefinitionIsPassedOver",
                 "#separator:tab\n#tags column:2\naller\tverbs\tto go\n",
                 {},
                 {{"aller", "to go"}},
                 {}},
        CardCase{"NamesOfTheColumnsHeaderMarkThemInAnyCaseAndBlanks",
                 "#separator:tab\n#columns:GUID\tNote Type\tFront\tBack\tTAGS\n"
                 "x1\tBasic\taller\tto go\tverbs\n",
                 {},
                 {{"aller", "to go"}},
                 {}},
        CardCase{"ColumnsOptionOverridesTheHeaders",
                 FULL_EXPORT_HEADERS + "x1\tBasic\tVerbes\taller\tto go\tverbs\n",
                 columnsOption(6, 4),
                 {{"verbs", "aller"}},
                 {}},
        // The hint names the columns the pair is taken from, never the
        // one the file says holds the tags.
        CardCase{"HintNamesNoColumnTheFileDeclares",
                 "#separator:tab\n#tags column:2\naller\tverbs\tto go\textra\n",
                 {},
                 {},
                 {"in:3: a pair line needs 3 fields, the word in column 1 and the definition in "
                  "column 3; this one holds 4; to take the word and the definition from two of "
                  "them and ignore the rest, add --columns 1,3"}},
        CardCase{"TooFewFieldsForTheColumnsLeftSaySo",
                 "#separator:tab\n#deck column:1\nVerbes\taller\n",
                 {},
                 {},
                 {"in:3: a pair line needs 3 fields, the word in column 2 and the definition in "
                  "column 3; this one holds 2"}},
        // The first rows read as a whole hold 4 fields, but the row left
        // after the stray quote's line holds 3: the pair is the measure.
        CardCase{"ARowWithFewerFieldsThanTheFirstRowsIsMeasuredByThePair",
                 "a,\"b\"c,\"\nd,e\",f\n",
                 commaSeparated(),
                 {},
                 {"in:1:6: only a separator or the line's end may follow a closing double quote",
                  "in:2:6: field 3 begins here, after ','; a pair line holds two fields, the "
                  "word and the definition; if ',' belongs to a text, put that text between "
                  "double quotes"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A '#' line with an unknown name becomes the comment and ends the headers. After
// "#seperator:comma", "#html:true" is therefore read as a pair line and, having no tab, is refused
// for want of a definition. In the last row "# c" has already taken the comment's place, so
// "#time:le temps\tx" is an ordinary pair and draws no message. Headers that give a deck, note
// type or tags shared by all notes are accepted silently and claim no column.
INSTANTIATE_TEST_SUITE_P(
    LinesBeforeThePairs, CardImportTest,
    ::testing::Values(
        CardCase{"UnknownHeaderIsTheCommentAndSaidSo",
                 "#time:le temps\nchat\tcat\n",
                 {},
                 {{"chat", "cat"}},
                 {"in:1: no header is named so: the line is read as the list's comment"},
                 "time:le temps"},
        CardCase{"UnknownHeaderAfterKnownOnesEndsThem",
                 "#separator:tab\n#seperator:comma\n#html:true\nchat\tcat\n",
                 {},
                 {},
                 {"in:2: no header is named so: the line is read as the list's comment",
                  "in:3: this line begins with '#' among the pairs, where it is read as a pair, "
                  "and holds no definition: headers and the comment stand only before the first "
                  "pair; remove it or move it there"},
                 "seperator:comma"},
        CardCase{"HeadersOfWhatAllNotesShareAreRead",
                 std::string("#separator:tab\n#deck:Fran\xC3\xA7") +
                     "ais\n#notetype:Basic\n#tags:verbs\nchat\tcat\n",
                 {},
                 {{"chat", "cat"}},
                 {}},
        CardCase{"PairLinesThatBeginWithAHashAfterTheCommentStayPairs",
                 "# c\n#time:le temps\tx\n#\ty\n",
                 {},
                 {{"#time:le temps", "x"}, {"#", "y"}},
                 {},
                 "c"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// For rows whose text has no "#html:true" header of its own. Sounds and cloze deletions need
// neither: rows with default options have them read too.
ImportOptions html() {
  ImportOptions options;
  options.html = true;
  return options;
}

// The fixed middle of four messages. A row puts the place before it and, when the same change
// happens more than once, ", N times, the first here" after it, since repeats are gathered into
// one message.
const std::string SOUND_DROPPED = "sound dropped beside the text: a quiz cannot play it";
const std::string CLOZE_READ = "cloze deletion read as its answer";
const std::string PICTURES_NAMED = "a field of pictures alone read as their file names";
const std::string SOUNDS_NAMED = "a field of sounds alone read as their file names";

// A cloze deletion gives the text between its first and second "::", nested ones included: the
// three cloze lines hold 1, 2 and 2 of them, hence "5 times". Without a number or its closing
// braces it stays text. A sound or picture beside words is dropped, but a field with nothing else
// keeps the file names, so that it is not left empty. Places count characters of the input, not of
// the result: in "{{c1::x}} \xC5\x93" the bad character is at column 11, though it would be third
// after conversion. In the HTML rows, changes are placed at the field's beginning, as 1:22 shows.
INSTANTIATE_TEST_SUITE_P(
    WhatCardsShow, CardImportTest,
    ::testing::Values(
        CardCase{"SoundBetweenWordsLeavesOneBlank",
                 "le [sound:chat.mp3] chat\tthe cat\n[sound:x.mp3] deux\ttwo\n",
                 {},
                 {{"le chat", "the cat"}, {"deux", "two"}},
                 {"in:1:4: " + SOUND_DROPPED + ", 2 times, the first here"}},
        CardCase{"FieldOfSoundsAloneKeepsTheirNames",
                 "[sound:bonjour.mp3]\thello\n[sound:a.mp3] [sound:b.mp3]\tab\n",
                 {},
                 {{"bonjour.mp3", "hello"}, {"a.mp3 b.mp3", "ab"}},
                 {"in:1:1: " + SOUNDS_NAMED + ", 2 times, the first here"}},
        CardCase{"ClozeDeletionsAreTheirAnswers",
                 "{{c1::Paris::capital}}\tx\n{{c1::Paris}} est la {{c12::capitale}}\ty\n"
                 "{{c1::le {{c2::chat::animal}} noir}}\tz\n",
                 {},
                 {{"Paris", "x"}, {"Paris est la capitale", "y"}, {"le chat noir", "z"}},
                 {"in:1:1: " + CLOZE_READ + ", 5 times, the first here"}},
        CardCase{"BracesThatAreNoMarkupStayText",
                 "{{c1::Paris\tx\n{{Paris}} [sound:\ty\n{{c::a}}\tz\n[a] [sound:b\tw\n",
                 {},
                 {{"{{c1::Paris", "x"},
                  {"{{Paris}} [sound:", "y"},
                  {"{{c::a}}", "z"},
                  {"[a] [sound:b", "w"}},
                 {}},
        CardCase{"FieldOfAPictureAloneKeepsItsFileName",
                 "<img src=\"chat.jpg\">\tle chat\n&nbsp;<img src=a.png><img src='b.png'>\tab\n"
                 "<img src=\"c.jpg\"> chat\tcat\n",
                 html(),
                 {{"chat.jpg", "le chat"}, {"a.png b.png", "ab"}, {"chat", "cat"}},
                 {"in:1:1: " + PICTURES_NAMED + ", 2 times, the first here"}},
        CardCase{"PictureWinsOverASoundBesideIt",
                 "<div><img src=\"chat.jpg\"></div>[sound:chat.mp3]\tle chat\n",
                 html(),
                 {{"chat.jpg", "le chat"}},
                 {"in:1:1: " + SOUND_DROPPED, "in:1:1: " + PICTURES_NAMED}},
        CardCase{"MarkupIsReadInTheTextTheHtmlShows",
                 "{{c1::<b>Paris</b>}}\t<i>caf&eacute;</i>[sound:caf&eacute;.mp3]\n",
                 html(),
                 {{"Paris", "caf\x82"}},
                 {"in:1:1: " + CLOZE_READ, "in:1:22: " + SOUND_DROPPED}},
        CardCase{"OwnTextKeepsWhatLooksLikeMarkup",
                 "#lexibox:glyphs\n# c\n[sound:a.mp3]\t{{c1::x}}\n",
                 {},
                 {{"[sound:a.mp3]", "{{c1::x}}"}},
                 {},
                 "c"},
        // Each character after the markup is placed where it stood, on its
        // own line in a quoted field too.
        CardCase{"ErrorsAfterMarkupAreAtTheirColumns",
                 "{{c1::x}} \xC5\x93\ty\nw\t\"[sound:s.mp3]{{c1::a}}\nb \xE2\x82\xAC\"\n",
                 {},
                 {},
                 {"in:1:1: " + CLOZE_READ + ", 2 times, the first here",
                  "in:1:11: '\xC5\x93' (U+0153) has no code page 437 form; add --substitute to "
                  "store the nearest it has",
                  "in:2:4: " + SOUND_DROPPED,
                  "in:3:3: '\xE2\x82\xAC' (U+20AC) has no code page 437 form; add --substitute "
                  "to store the nearest it has"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

INSTANTIATE_TEST_SUITE_P(
    RepeatedPairs, CardImportTest,
    ::testing::Values(
        CardCase{"PairsThatComeOutTheSameAreSaidAndKept",
                 "a\tb\nc\td\na\tb\nc\t d \na\tb\n",
                 {},
                 {{"a", "b"}, {"c", "d"}, {"a", "b"}, {"c", "d"}, {"a", "b"}},
                 {"in:3: a pair repeated (here that of line 1), 3 times, the first here"}},
        CardCase{"SameWordWithAnotherDefinitionIsNoRepeat",
                 "a\tb\na\tc\nb\ta\n",
                 {},
                 {{"a", "b"}, {"a", "c"}, {"b", "a"}},
                 {}},
        CardCase{"CardsOfPicturesAloneComeOutApart",
                 "<img src=\"chat.jpg\">\tx\n<img src=\"chien.jpg\">\tx\n",
                 html(),
                 {{"chat.jpg", "x"}, {"chien.jpg", "x"}},
                 {"in:1:1: " + PICTURES_NAMED + ", 2 times, the first here"}},
        CardCase{"AnExportKeepsItsRepeatedPairsSilently",
                 "#lexibox:glyphs\n# c\na\tb\na\tb\n",
                 {},
                 {{"a", "b"}, {"a", "b"}},
                 {},
                 "c"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace lexibox
