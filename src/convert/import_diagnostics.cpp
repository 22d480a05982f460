// SPDX-License-Identifier: MIT
#include "convert/import_diagnostics.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace lexibox {

// Gathers what an import reports and turns it into lines of text sorted by place. Errors are
// stored one by one up to a cap, while changes are folded by key into one entry with a count. Both
// draw on the same running order number, so entries at the same line and column come out in the
// order they were reported.
std::string counted(std::size_t count, std::string_view what) {
  return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

std::string placedMessage(const TextPlace& place, std::string_view what) {
  std::string text(place.source);
  if (place.line > 0) text += ':' + std::to_string(place.line);
  if (place.line > 0 && place.column > 0) text += ':' + std::to_string(place.column);
  text += ": ";
  text += what;
  return text;
}

void ImportDiagnostics::error(const TextPlace& place, std::string_view what) {
  ++errorCount_;
  // Errors past the cap still raise the count, but leave no text and use up no order number.
  if (shownErrors_.size() == MAX_SHOWN_ERRORS) return;
  shownErrors_.push_back(placedMessage(place, what));
  placedErrors_.push_back({place.line, place.column, order_++, shownErrors_.back()});
}

// The first call for a key fixes the place and the text; later ones only raise the count, and
// their own place and text are dropped.
void ImportDiagnostics::change(const TextPlace& place, std::string_view key,
                               std::string_view what) {
  auto found = changes_.find(key);
  if (found == changes_.end()) {
    found = changes_
                .emplace(std::string(key),
                         Change{{place.line, place.column, order_++, placedMessage(place, what)}})
                .first;
  }
  ++found->second.count;
}

std::string ImportDiagnostics::changeText(const Change& change) const {
  if (change.count == 1) return change.first.text;
  return change.first.text + ", " + std::to_string(change.count) + " times, the first here";
}

namespace {

// A place of the whole input (line 0) comes after every line's.
std::size_t lineKey(std::size_t line) {
  return line == 0 ? SIZE_MAX : line;
}

bool comesFirst(const auto& a, const auto& b) {
  return std::make_tuple(lineKey(a.line), a.column, a.order) <
         std::make_tuple(lineKey(b.line), b.column, b.order);
}

}  // namespace

std::vector<std::string> ImportDiagnostics::changes() const {
  std::vector<const Change*> sorted;
  sorted.reserve(changes_.size());
  for (const auto& [key, change] : changes_) sorted.push_back(&change);
  std::sort(sorted.begin(), sorted.end(),
            [](const Change* a, const Change* b) { return comesFirst(a->first, b->first); });
  std::vector<std::string> lines;
  lines.reserve(sorted.size());
  for (const Change* change : sorted) lines.push_back(changeText(*change));
  return lines;
}

std::vector<std::string> ImportDiagnostics::messages() const {
  std::vector<Placed> all = placedErrors_;
  all.reserve(all.size() + changes_.size());
  for (const auto& [key, change] : changes_) {
    all.push_back({change.first.line, change.first.column, change.first.order, changeText(change)});
  }
  std::stable_sort(all.begin(), all.end(), comesFirst<Placed, Placed>);
  std::vector<std::string> lines;
  lines.reserve(all.size());
  // Moving the texts out is harmless, since `all` is a local copy and the stored errors stay whole
  // for another call.
  for (Placed& placed : all) lines.push_back(std::move(placed.text));
  return lines;
}

}  // namespace lexibox
