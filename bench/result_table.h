// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lexibox::bench {

// One line of the results: a figure of LEXIBOX beside its reference and aim.
struct ResultRow {
  std::string measure;
  std::string lexibox;
  std::string reference;
  std::string aim;
  std::string verdict;  // "meets", "misses", "info", or why nothing was measured
};

// The rows measured in one run, printed as a markdown table.
class ResultTable {
 public:
  void add(ResultRow row) { rows_.push_back(std::move(row)); }
  // A row for a measurement that could not be taken, with the reason.
  void addFailure(const std::string& measure, const std::string& reason);
  // Whether any measurement could not be taken.
  bool anyFailed() const { return failures_ > 0; }
  // The rows alone, without a header (the runner prints the header once).
  void printRows(std::ostream& out) const;

 private:
  std::vector<ResultRow> rows_;
  int failures_ = 0;
};

// "meets" when `value` <= `limit`, else "misses".
std::string verdictAtMost(double value, double limit);

// `value` printed with `decimals` digits after the point and a unit.
std::string withUnit(double value, int decimals, const std::string& unit);

}  // namespace lexibox::bench
