// SPDX-License-Identifier: MIT
#include "convert/html_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "convert/gumbo_library.h"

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
  // The comparison is exact, so a no-break space in the result does not match a plain blank, nor
  // does a stray blank at either end pass.
  EXPECT_EQ(htmlToText(GetParam().html), GetParam().text);
}

// Breaks next to each other count once: in FlashcardDefinition the closing div and the br after it
// give a single blank before "(irregular)". The no-break space then stays as U+00A0 and no plain
// blank joins it before "&". Inline tags add nothing, so "in<b>divis</b>ible" stays one word.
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
