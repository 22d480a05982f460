// SPDX-License-Identifier: MIT
#include "convert/refusal_run.h"

#include <algorithm>

#include "convert/character_converter.h"
#include "convert/unicode_text.h"

namespace lexibox {
namespace {

// The marks a message names; a longer run of mixed marks ends the list
// with "...".
constexpr std::size_t NAMED_MARKS = 5;

}  // namespace

void RefusalRun::add(const TextPlace& place, const RefusedSpan& span, char32_t codePoint,
                     std::string_view why) {
  if (count_ > 0 && carriesOn(span, codePoint, why)) {
    ++count_;
    last_ = span;
    if (std::find(kinds_.begin(), kinds_.end(), codePoint) == kinds_.end() &&
        kinds_.size() <= NAMED_MARKS) {
      kinds_.push_back(codePoint);
    }
    return;
  }
  end();
  count_ = 1;
  first_ = place;
  last_ = span;
  marks_ = isNonStarter(codePoint);
  kinds_.assign(1, codePoint);
  why_ = why;
}

// The same reason, nothing stored since, and the character read where the
// last one ended, or from the same cluster; the same character, or marks.
bool RefusalRun::carriesOn(const RefusedSpan& span, char32_t codePoint,
                           std::string_view why) const {
  const bool adjacent =
      span.stored == last_.stored && span.begin >= last_.begin && span.begin <= last_.end;
  const bool alike = marks_ ? isNonStarter(codePoint) : codePoint == kinds_.front();
  return adjacent && alike && why == why_;
}

std::string RefusalRun::message() const {
  if (count_ == 1) return describeCharacter(kinds_.front()) + " " + why_;
  if (kinds_.size() == 1) {
    return describeCharacter(kinds_.front()) + " " + std::to_string(count_) +
           " times in a row from here: each " + why_;
  }
  std::string names;
  for (std::size_t i = 0; i < std::min(kinds_.size(), NAMED_MARKS); ++i) {
    if (i > 0) names += ", ";
    names += describeCharacter(kinds_[i]);
  }
  if (kinds_.size() > NAMED_MARKS) names += ", ...";
  return std::to_string(count_) + " combining marks in a row from here (" + names + "): each " +
         why_;
}

void RefusalRun::end() {
  if (count_ == 0) return;
  diagnostics_.error(first_, message());
  count_ = 0;
}

}  // namespace lexibox
