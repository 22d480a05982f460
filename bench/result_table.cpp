// SPDX-License-Identifier: MIT
#include "result_table.h"

#include <cstdio>
#include <iostream>
#include <ostream>

namespace lexibox::bench {

void ResultTable::addFailure(const std::string& measure, const std::string& reason) {
  // The table keeps one line; the whole reason (often a screen dump) goes to the log.
  std::cerr << "not measured: " << measure << ": " << reason << "\n";
  rows_.push_back(
      ResultRow{measure, "n/a", "", "", "not measured: " + reason.substr(0, reason.find('\n'))});
  ++failures_;
}

void ResultTable::printRows(std::ostream& out) const {
  for (const auto& row : rows_) {
    out << "| " << row.measure << " | " << row.lexibox << " | " << row.reference << " | " << row.aim
        << " | " << row.verdict << " |\n";
  }
}

std::string verdictAtMost(double value, double limit) {
  return value <= limit ? "meets" : "misses";
}

std::string withUnit(double value, int decimals, const std::string& unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return unit.empty() ? text : std::string(text) + " " + unit;
}

}  // namespace lexibox::bench
