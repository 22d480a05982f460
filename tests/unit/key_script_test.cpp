// SPDX-License-Identifier: MIT
#include "support/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "keys/key_decoder.h"

namespace lexibox {
namespace {

// Checks the notation in which tests spell out typing: a script string becomes a list of keys,
// each paired with the bytes a terminal sends for it. One test compares parsed scripts with a
// table of expected pairs, and another lists scripts that must throw. The last closes the loop by
// feeding a long script's bytes to KeyDecoder and comparing the keys that come out with those the
// script names.
struct ScriptCase {
  const char* script;
  std::vector<ScriptKey> keys;
};

ScriptKey text(char c) {
  return ScriptKey{ch(static_cast<std::uint8_t>(c)), std::string(1, c)};
}
// The bytes come as std::string so that <C-@> can expect a single zero byte; the literal "\0"
// would convert to an empty string.
ScriptKey scan(std::uint8_t code, std::string bytes) {
  return ScriptKey{Key::scan(code), std::move(bytes)};
}

TEST(KeyScript, ReadsTextAndNamedKeys) {
  // Some literals are split because a hex escape takes in all hex digits after it: "\x1ba" would
  // be one escape, not Esc and an a. "\x1bq" needs no split.
  const ScriptCase cases[] = {
      {"ab c", {text('a'), text('b'), text(' '), text('c')}},
      {"a<lt>b>", {text('a'), text('<'), text('b'), text('>')}},
      {"<Space><Enter><Esc><BS><Tab>",
       {text(' '), {ch('\r'), "\r"}, {ch('\x1b'), "\x1b"}, {ch('\b'), "\x7f"}, {ch('\t'), "\t"}}},
      {"<Home><End><Ins><Del>",
       {scan(71, "\x1b[H"), scan(79, "\x1b[F"), scan(82, "\x1b[2~"), scan(83, "\x1b[3~")}},
      {"<C-Left><C-Right><C-End><C-Home>",
       {scan(115, "\x1b[1;5D"), scan(116, "\x1b[1;5C"), scan(117, "\x1b[1;5F"),
        scan(119, "\x1b[1;5H")}},
      {"<F1><F5><F10><F11><F12>",
       {scan(59, "\x1bOP"), scan(63, "\x1b[15~"), scan(68, "\x1b[21~"), scan(133, "\x1b[23~"),
        scan(134, "\x1b[24~")}},
      {"<S-F1><C-F12><A-F5><S-Tab>",
       {scan(84, "\x1b[1;2P"), scan(138, "\x1b[24;5~"), scan(108, "\x1b[15;3~"),
        scan(15, "\x1b[Z")}},
      {"<C-a><C-Z><C-]><C-\\><C-@>",
       {{ch('\x01'), "\x01"},
        {ch('\x1a'), "\x1a"},
        {ch('\x1d'), "\x1d"},
        {ch('\x1c'), "\x1c"},
        scan(3, std::string(1, '\0'))}},
      {"<M-q><M-a><M-m><M-0>",
       {scan(16, "\x1bq"),
        scan(30,
             "\x1b"
             "a"),
        scan(50, "\x1bm"),
        scan(129,
             "\x1b"
             "0")}},
      {"\xc3\xa9\xc3\x87", {{ch(0x82), "\xc3\xa9"}, {ch(0x80), "\xc3\x87"}}},
      // Other characters are what the decoder makes of them.
      {"\xe2\x98\xba\xc5\x93\xe2\x82\xac",
       {{Key::text("\x01"), "\xe2\x98\xba"},
        {Key::text("oe"), "\xc5\x93"},
        {Key::foreignCharacter(), "\xe2\x82\xac"}}},
      {"<Unknown>", {{Key::unknown(), ""}}},
  };
  for (const ScriptCase& c : cases) {
    EXPECT_EQ(parseKeyScript(c.script), c.keys) << c.script;
  }
}

TEST(KeyScript, RefusesWhatItCannotRead) {
  // Valid keys ahead of the fault don't save a script: "a<Hme>" and "ab<Home" throw as a whole.
  // "\xe2\x82" is a UTF-8 sequence cut short.
  for (const char* script :
       {"a<Hme>", "<", "ab<Home", "<F13>", "<F1x>", "<F>", "<F01x>", "<C-1>", "<M-;>", "\xff",
        "\xe2\x82", "\xf0\x9f\x98\x80" /* beyond the first plane */}) {
    EXPECT_THROW(parseKeyScript(script), std::invalid_argument) << script;
  }
}

// Whatever a script names, the decoder must read the bytes sent for it as
// that key: the unit tests and the terminal tests then type the same keys.
TEST(KeyScript, TheBytesOfEveryNamedKeyDecodeToThatKey) {
  std::string all =
      "<Enter><BS><Tab><S-Tab><Up><Down><Left><Right><Home><End><Ins><Del><PgUp><PgDn>";
  for (const char* modifier : {"C-", "A-"}) {
    for (const char* name :
         {"Up", "Down", "Left", "Right", "Home", "End", "Ins", "Del", "PgUp", "PgDn"}) {
      all += std::string("<") + modifier + name + ">";
    }
  }
  for (const char* modifier : {"", "S-", "C-", "A-"}) {
    // Builds names such as <F1>, <S-F1> and <A-F12>, 48 in all.
    for (int number = 1; number <= 12; ++number) {
      all += "<" + std::string(modifier) + "F" + std::to_string(number) + ">";
    }
  }
  all += "<C-a><C-z><C-]><C-\\><C-@><M-q><M-p><M-l><M-z><M-1>\xc3\xa9<Esc>";  // a lone Esc last:
                                                                              // before another key
                                                                              // it would be Alt

  KeyDecoder decoder;
  for (char byte : terminalBytes(all)) decoder.feed(static_cast<std::uint8_t>(byte));
  // Escape sequences start with the byte of Esc itself, so only silence shows that the last one
  // stands alone. The delay must be reported before the keys are drained.
  decoder.elapsed(KeyDecoder::ESCAPE_DELAY);
  std::vector<Key> decoded;
  while (const auto key = decoder.nextKey()) decoded.push_back(*key);
  EXPECT_EQ(decoded, keys(all));
}

}  // namespace
}  // namespace lexibox
