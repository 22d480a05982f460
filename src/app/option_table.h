// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexibox {

struct CommandLine;

// What the completion offers for an option's value or a command's operand.
enum class Offer {
  Nothing,      // free text: nothing to offer
  Words,        // the option's choices
  Directories,  // a directory
  Files,        // any file, to be read
  Lists,        // a list file (*.vcb in any case)
  Outputs,      // any file but a list file, to be written
};

// The names an option row gives the places it stands in, besides the
// commands' own names.
inline constexpr std::string_view ON_TERMINAL = "lexibox";  // the program on the terminal
inline constexpr std::string_view EVERYWHERE = "*";         // before any command and after each

// Takes an option's value (empty for an option that takes none) into the
// command line. Returns what is wrong with the value, as it reads after the
// option's name ("takes two different columns ..."); empty when taken.
using OptionSetter = std::string (*)(CommandLine& line, std::string_view value);

// The choices the completion offers for an option's value.
using OptionChoices = std::vector<std::string_view> (*)();

// One option: every fact about it that the parser, --help, the usage
// messages and the completion need.
struct OptionRow {
  std::string_view longName;        // without its "--"
  char shortName = 0;               // without its "-"; 0: none
  std::string_view value = {};      // the value's name (DIR); empty: takes none
  std::string_view help = {};       // one paragraph; empty: hidden, matched only in full
  std::string_view in = {};         // where it stands: blank-separated places
  OptionSetter set = nullptr;       // what it sets
  Offer offer = Offer::Nothing;     // what the completion offers for its value
  OptionChoices choices = nullptr;  // for Offer::Words
  bool endsLine = false;            // help, version: anywhere before "--", the rest is not read
};

// Every option of the program and of its commands.
std::span<const OptionRow> optionTable();

// Whether `row` may stand in `place`: ON_TERMINAL or a command's name.
bool standsIn(const OptionRow& row, std::string_view place);

// The names a row's `in` holds, in order.
std::vector<std::string_view> placesOf(const OptionRow& row);

// "--name", the option's full long form.
std::string longForm(const OptionRow& row);

// "-x"; empty for a row without a short name.
std::string shortForm(const OptionRow& row);

}  // namespace lexibox
