// SPDX-License-Identifier: MIT
#include "convert/import_diagnostics.h"

namespace lexibox {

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
  if (shownErrors_.size() < MAX_SHOWN_ERRORS) shownErrors_.push_back(placedMessage(place, what));
}

void ImportDiagnostics::substitution(const TextPlace& place, std::string_view what) {
  substitutions_.push_back(placedMessage(place, what));
}

}  // namespace lexibox
