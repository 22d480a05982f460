// SPDX-License-Identifier: MIT
#include "text/combining_mark_run.h"

#include <utf8proc.h>

#include <array>

namespace lexibox {
namespace {

// The longest compatibility decomposition of one character (U+FDFA).
constexpr std::size_t LONGEST_DECOMPOSITION = 18;

// The non-starters at the start and at the end of a character's
// compatibility decomposition, and whether it is non-starters only.
struct NonStarters {
  std::size_t leading = 0;
  std::size_t trailing = 0;
  bool only = false;
};

NonStarters nonStartersOf(char32_t codePoint) {
  std::array<utf8proc_int32_t, LONGEST_DECOMPOSITION> parts{};
  int boundClass = 0;
  const utf8proc_ssize_t count = utf8proc_decompose_char(
      static_cast<utf8proc_int32_t>(codePoint), parts.data(),
      static_cast<utf8proc_ssize_t>(parts.size()),
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT), &boundClass);
  if (count <= 0 || count > static_cast<utf8proc_ssize_t>(parts.size())) return {};
  const auto length = static_cast<std::size_t>(count);
  const auto isNonStarter = [&](std::size_t i) {
    return utf8proc_get_property(parts[i])->combining_class != 0;
  };
  NonStarters result;
  while (result.leading < length && isNonStarter(result.leading)) ++result.leading;
  result.only = result.leading == length;
  while (result.trailing < length && isNonStarter(length - 1 - result.trailing)) {
    ++result.trailing;
  }
  return result;
}

}  // namespace

bool CombiningMarkRun::take(char32_t codePoint) {
  const NonStarters marks = nonStartersOf(codePoint);
  const bool within = !past_ && nonStarters_ + marks.leading <= MOST_COMBINING_MARKS;
  if (marks.only) {
    nonStarters_ += marks.leading;
    past_ = !within;
    return within;
  }
  // A starter ends the run; the marks that trail it begin the next one.
  nonStarters_ = marks.trailing;
  past_ = false;
  return within || marks.leading == 0;
}

void CombiningMarkRun::reset() {
  nonStarters_ = 0;
  past_ = false;
}

}  // namespace lexibox
