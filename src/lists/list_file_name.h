// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexibox {

// Every list file's name ends in this suffix; the user types the name without it.
inline constexpr std::string_view LIST_FILE_SUFFIX = ".vcb";

// The longest list name, suffix not counted, that the dialogues accept.
inline constexpr std::size_t MAX_LIST_NAME_LENGTH = 8;

// The file name of the list called `name`.
inline std::string listFileName(std::string_view name) {
  return std::string(name) + std::string(LIST_FILE_SUFFIX);
}

}  // namespace lexibox
