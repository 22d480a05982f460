// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexibox {

// Every list file's name ends in this suffix; the user types the name without it.
inline constexpr std::string_view LIST_FILE_SUFFIX = ".vcb";

// The longest list name, suffix not counted, that the dialogues accept. It
// counts the name as typed: bytes of code page 437.
inline constexpr std::size_t MAX_LIST_NAME_LENGTH = 8;

// What keeps a typed name from being a list's name.
enum class ListNameFault {
  EMPTY,
  TOO_LONG,        // over MAX_LIST_NAME_LENGTH bytes
  NAMES_ELSEWHERE  // a '/': the file would be in another directory
};

// The one rule for a list's name, typed in a dialogue or given on the command
// line (code page 437 bytes, suffix left off): the first fault it has, in the
// order above, or nothing when a list may be saved under it. Each dialogue
// decides what a fault means to it (an empty name gives up, a long one is
// asked again).
std::optional<ListNameFault> listNameFault(std::string_view typed);

// The fault as a message says it after the name: "is empty".
std::string describeListNameFault(ListNameFault fault);

// The file name of the list called `name`, as the screen shows it.
inline std::string listFileName(std::string_view name) {
  return std::string(name) + std::string(LIST_FILE_SUFFIX);
}

// Whether `name` ends in the list file suffix, in any case: "verbs.VCB" does.
bool hasListSuffix(std::string_view name);

// `name` without a list file suffix at its end in any case: "verbs.VCB" and
// "verbs.vcb" give "verbs"; a name without one is given back whole.
std::string_view withoutListSuffix(std::string_view name);

// The suffix in capitals, as the prompts name it and as files from older
// systems carry it.
std::string listFileSuffixInCapitals();

// The typed name (code page 437 bytes) as UTF-8, the spelling a new list's
// file gets under every locale: each byte from 128 on becomes the UTF-8 of
// the letter the screen shows for it; the bytes below 128 are the same in
// both.
std::string nameInUtf8(std::string_view typed);

// A name read from the file system, for the screen (code page 437): a name
// that is valid UTF-8 as the letters it holds, whatever the locale, each
// letter code page 437 lacks as "?"; any other name as its bytes, which are
// then taken to be the code page 437 bytes that were typed.
std::string nameOnScreen(std::string_view onDisk);

}  // namespace lexibox
