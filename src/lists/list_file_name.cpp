// SPDX-License-Identifier: MIT
#include "lists/list_file_name.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/ascii_case.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace lexibox {
namespace {

constexpr unsigned char FIRST_HIGH_BYTE = 0x80;
constexpr char MISSING = '?';

// The name of the locale category that decides the character set, as the C
// library picks it: the first of these that is set and not empty.
std::string localeNameFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool namesUtf8(std::string_view localeName) {
  const std::string name = lowered(localeName);
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

}  // namespace

std::optional<ListNameFault> listNameFault(std::string_view typed) {
  if (typed.empty()) return ListNameFault::EMPTY;
  if (typed.size() > MAX_LIST_NAME_LENGTH) return ListNameFault::TOO_LONG;
  if (typed.find('/') != std::string_view::npos) return ListNameFault::NAMES_ELSEWHERE;
  return std::nullopt;
}

std::string describeListNameFault(ListNameFault fault) {
  switch (fault) {
    case ListNameFault::EMPTY:
      return "is empty";
    case ListNameFault::TOO_LONG:
      return "is longer than " + std::to_string(MAX_LIST_NAME_LENGTH) + " characters";
    case ListNameFault::NAMES_ELSEWHERE:
      return "holds a '/': lists are files of the current directory";
  }
  return "is no list name";
}

bool hasListSuffix(std::string_view name) {
  return endsWithInAnyCase(name, LIST_FILE_SUFFIX);
}

std::string_view withoutListSuffix(std::string_view name) {
  return hasListSuffix(name) ? name.substr(0, name.size() - LIST_FILE_SUFFIX.size()) : name;
}

std::string listFileSuffixInCapitals() {
  std::string suffix(LIST_FILE_SUFFIX);
  for (char& letter : suffix)
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return suffix;
}

// A locale that is not installed cannot be loaded, yet its name still says
// how the user's other programs spell file names.
NameEncoding userNameEncoding() {
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) {
    return namesUtf8(localeNameFromEnvironment()) ? NameEncoding::UTF8 : NameEncoding::BYTES;
  }
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  ::freelocale(user);
  return utf8 ? NameEncoding::UTF8 : NameEncoding::BYTES;
}

std::string nameOnDisk(std::string_view typed, NameEncoding encoding) {
  if (encoding == NameEncoding::BYTES) return std::string(typed);
  std::string name;
  for (const char byte : typed) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code < FIRST_HIGH_BYTE) {
      name += byte;
      continue;
    }
    appendUtf8(name, cp437ToUnicode(code));
  }
  return name;
}

std::string nameOnScreen(std::string_view onDisk, NameEncoding encoding) {
  if (encoding == NameEncoding::BYTES) return std::string(onDisk);
  std::string name;
  for (std::size_t at = 0; at < onDisk.size();) {
    const auto character = decodeUtf8(onDisk, at);
    if (!character) {
      name += MISSING;  // one byte that is no part of UTF-8
      ++at;
      continue;
    }
    at += character->length;
    const char32_t codePoint = character->codePoint;
    if (codePoint < FIRST_HIGH_BYTE) {
      name += static_cast<char>(codePoint);
    } else if (const auto byte = typedCharacterToCp437(codePoint)) {
      name += static_cast<char>(*byte);
    } else {
      name += MISSING;
    }
  }
  return name;
}

std::string newListFileName(std::string_view typed, NameEncoding encoding) {
  return nameOnDisk(typed, encoding) + std::string(LIST_FILE_SUFFIX);
}

}  // namespace lexibox
