// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import_diagnostics.h"

namespace lexibox {

// Where a refused character stood in its field's text: the bytes
// [begin, end) it was read from (a character of a normalised cluster has the
// cluster's end, and its marks begin where the cluster's first mark did),
// and how many bytes the text's conversion had stored before it.
struct RefusedSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t stored = 0;
};

// Gathers the refusals of one text that follow each other with nothing
// stored between, and reports each run as one error at its first place: a
// run of one character refused for one reason, or of combining marks
// refused for one reason, whichever marks they are. One line then stands for
// a line of 10,000 refused letters, or for a letter's 30 marks.
class RefusalRun {
 public:
  explicit RefusalRun(ImportDiagnostics& diagnostics) : diagnostics_(diagnostics) {}

  // One more refused character: `why` is what the message says after the
  // character's name (the reason and the hint). It carries on the run when
  // it is refused for the same reason right after it; else the run is
  // reported and this one begins the next.
  void add(const TextPlace& place, const RefusedSpan& span, char32_t codePoint,
           std::string_view why);
  // Reports the run, if there is one: before any other message of the text,
  // and at the text's end.
  void end();

 private:
  bool carriesOn(const RefusedSpan& span, char32_t codePoint, std::string_view why) const;
  std::string message() const;

  ImportDiagnostics& diagnostics_;
  std::size_t count_ = 0;  // characters of the run; 0: none
  TextPlace first_;
  RefusedSpan last_;
  bool marks_ = false;           // every character of the run is a combining mark
  std::vector<char32_t> kinds_;  // its distinct characters, in order, the first few
  std::string why_;
};

}  // namespace lexibox
