// SPDX-License-Identifier: MIT
#include "convert/html_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "convert/gumbo_library.h"
#include "convert/html_nesting.h"

namespace lexibox {
namespace {

// A field as a flashcard program's export writes it with HTML on, and the
// one line of text it shows.
struct HtmlCase {
  // Becomes the last part of the test's name through the lambda below, so it must be unique in the
  // list and hold only letters, digits and underscores.
  const char* name;
  std::string html;
  std::string text;
};
// GoogleTest finds this overload by argument-dependent lookup, which is why it sits in the same
// namespace as the struct. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const HtmlCase& c, std::ostream* out) {
  *out << c.name;
}

class HtmlToTextTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlToTextTest, ShowsTheFieldAsOneLine) {
  EXPECT_EQ(htmlToText(GetParam().html).text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HtmlToTextTest,
    ::testing::Values(
        HtmlCase{"PlainText", "to go", "to go"}, HtmlCase{"Empty", "", ""},
        HtmlCase{"FlashcardDefinition", "<div>to go</div><br>(irregular)&nbsp;&amp; common",
                 "to go (irregular)\u00A0& common"},
        HtmlCase{"NamedReference", "&eacute;t&eacute;", "\u00E9t\u00E9"},
        HtmlCase{"DecimalReference", "&#233;", "\u00E9"},
        HtmlCase{"HexadecimalReference", "&#xE9;&#Xe9;", "\u00E9\u00E9"},
        // Names that only HTML5 has, and a legacy one without its semicolon.
        HtmlCase{"Html5OnlyNames", "&check; &NotEqualTilde; &bigstar;",
                 "\u2713 \u2242\u0338 \u2605"},
        HtmlCase{"LegacyNameWithoutSemicolon", "caf&eacute au lait", "caf\u00E9 au lait"},
        HtmlCase{"UnknownReferenceLeftAsWritten", "a &nosuchname; b &#xZZ;",
                 "a &nosuchname; b &#xZZ;"},
        HtmlCase{"NestedTags", "<div><b>le <i>chat</i></b></div><div><u>noir</u></div>",
                 "le chat noir"},
        HtmlCase{"AttributeWithGreaterThanInQuotes",
                 "<span title=\"a > b\" class='x>y'>word</span>", "word"},
        HtmlCase{"ParagraphsAndListItems",
                 "<p>one</p><p>two</p><ul><li>three</li><li>four</li></ul>", "one two three four"},
        HtmlCase{"NoBlankAtEitherEnd", "<br><div><br>mot<br></div><br>", "mot"},
        HtmlCase{"NoBlankDoubled", "a <br> b<div> c </div>", "a b c"},
        // Two texts a line break parts, with no blank beside it, stay two words.
        HtmlCase{"BreakWithNoBlankBesideItPartsTwoTexts", "aller<br>partir<BR/>venir",
                 "aller partir venir"},
        HtmlCase{"WhiteSpaceRunsShowAsOneBlank", "  le \t  chat  ", "le chat"},
        HtmlCase{"NoBreakSpacesStay", "&nbsp;oui&nbsp;&nbsp;?", "\u00A0oui\u00A0\u00A0?"},
        HtmlCase{"LineBreaksInTheSource", "first\r\nsecond\nthird", "first second third"},
        HtmlCase{"WhitespaceBetweenElements", "<i>le</i>\n  <i>chat</i>", "le chat"},
        HtmlCase{"InlineTagsPartNothing", "in<b>divis</b>ible", "indivisible"},
        HtmlCase{"CommentsScriptsAndStylesShowNothing",
                 "a<!-- note --><script>x = 1 < 2;</script><style>b { }</style>b", "ab"},
        HtmlCase{"UnclosedAndStrayTags", "<div>open</span> <b>bold", "open bold"},
        HtmlCase{"LessThanThatStartsNoTag", "1 < 2 &lt; 3", "1 < 2 < 3"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

std::string times(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// A field's HTML, the most elements the scan counts open in it, and where
// it goes past the bound, if it does.
struct NestingCase {
  const char* name;
  std::string html;
  std::size_t deepest;
  std::optional<std::size_t> overBound;
};
void PrintTo(const NestingCase& c, std::ostream* out) {
  *out << c.name;
}

class HtmlNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(HtmlNestingTest, CountsTheElementsLeftOpen) {
  const HtmlNesting nesting = scanHtmlNesting(GetParam().html);
  EXPECT_EQ(nesting.deepest, GetParam().deepest);
  EXPECT_EQ(nesting.overBound, GetParam().overBound);
}

constexpr std::size_t BOUND = MOST_NESTED_HTML_ELEMENTS;

INSTANTIATE_TEST_SUITE_P(
    Fields, HtmlNestingTest,
    ::testing::Values(
        NestingCase{"AtTheBound", times("<b>", BOUND) + "x", BOUND, std::nullopt},
        // The tag that opens one element too many, at its '<'.
        NestingCase{"PastTheBound", "ab" + times("<i >", BOUND + 5), BOUND + 1, 2 + 4 * BOUND},
        NestingCase{"ClosedElementsInARow", times("<b>x</B>", 5000), 1, std::nullopt},
        NestingCase{"VoidElements", times("<br><img src=a.png><hr/>", 2000), 0, std::nullopt},
        // The last item stays counted: "</ul>" closes only a list counted last.
        NestingCase{"ElementsThatCloseTheirOwnKind",
                    "<ul>" + times("<li>a", 2000) + "</ul><table>" + times("<tr><td>a<td>b", 2000),
                    5, std::nullopt},
        NestingCase{"TagsInAComment", "<!-- " + times("<b>", 2000) + " -->", 0, std::nullopt},
        NestingCase{"ACommentThatEndsAtOnce", "<!-->" + times("<b>", 2000), BOUND + 1,
                    5 + 3 * BOUND},
        NestingCase{"TagsInAQuotedValue", "<span title=\"" + times("<b>", 2000) + "\">x</span>", 1,
                    std::nullopt},
        // A quote opens a value only right after an '=': here the tag ends
        // at the first '>'.
        NestingCase{"AQuoteThatOpensNoValue", "<a b/=\"x>" + times("<b>", 2000), BOUND + 1,
                    9 + 3 * (BOUND - 1)},
        // An end tag closes only the element opened last.
        NestingCase{"EndTagsOfOtherElements",
                    times("<span>", 600) + times("</i>", 600) + times("<u>", 600), BOUND + 1,
                    6 * 600 + 4 * 600 + 3 * (BOUND - 600)},
        // Inside SVG a void element's name is an element like any other.
        NestingCase{"SvgElementsWithVoidNames", "<svg>" + times("<col>", 2000), BOUND + 1,
                    5 + 5 * (BOUND - 1)},
        // A field is parsed as a fragment: there even "<br>" stays inside
        // the SVG element, and a paragraph inside one holds the next.
        NestingCase{"BreaksInsideSvg", "<svg>" + times("<br>", 2000), BOUND + 1,
                    5 + 4 * (BOUND - 1)},
        NestingCase{"ParagraphsInsideMath", "<math>" + times("<p>a", 2000), BOUND + 1,
                    6 + 4 * (BOUND - 1)},
        // The content of a style may be text or markup: every tag counts.
        NestingCase{"TagsAfterAStyle", "<style>" + times("<b></b>", 2000), BOUND + 1,
                    7 + 7 * (BOUND - 1)},
        NestingCase{"TagsAfterCdata", "<![CDATA[" + times("<b></b>", 2000), BOUND + 1,
                    9 + 7 * BOUND}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The files of a field's pictures, in their order, whatever else it shows.
TEST(HtmlToTextTest, PicturesAreKeptApartFromTheText) {
  const HtmlText alone = htmlToText("<div><img src=\"chat.jpg\"></div><IMG SRC='b&amp;w.png'>");
  EXPECT_EQ(alone.text, "");
  EXPECT_EQ(alone.pictures, (std::vector<std::string>{"chat.jpg", "b&w.png"}));
  const HtmlText beside = htmlToText("le <img alt=\"x\" src=chat.jpg> chat<img><img src=\"\">");
  EXPECT_EQ(beside.text, "le chat");
  EXPECT_EQ(beside.pictures, std::vector<std::string>{"chat.jpg"});
}

TEST(HtmlToTextTest, NestingPastTheBoundIsNotParsed) {
  const HtmlText over = htmlToText("x" + times("<b>", BOUND + 1) + "y");
  EXPECT_EQ(over.text, "");
  EXPECT_EQ(over.overNested, 1 + 3 * BOUND);
  const HtmlText at = htmlToText(times("<div>", BOUND) + "deep" + times("</div>", BOUND) + "end");
  EXPECT_EQ(at.text, "deep end");
  EXPECT_FALSE(at.overNested.has_value());
}

TEST(GumboLibraryTest, NothingWithoutTheLibraryOrWithoutItsSymbols) {
  // A library that loads but lacks the parser must not yield a table with
  // holes in it.
  for (const char* file : {"libnothere-lexibox.so.0", "libm.so.6"}) {
    // The two names fail at different steps, the first when the library is opened and libm.so.6
    // when the parser's symbols are looked up. Both must give an empty result, so has_value()
    // alone tells a caller whether the table can be used.
    EXPECT_FALSE(GumboLibrary::load(file).has_value()) << file;
  }
}

}  // namespace
}  // namespace lexibox
