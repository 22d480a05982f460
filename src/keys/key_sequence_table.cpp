// SPDX-License-Identifier: MIT
#include "keys/key_sequence_table.h"

namespace lexibox {

void KeySequenceTable::add(std::string_view bytes, Key key) {
  sequences_.insert_or_assign(std::string(bytes), key);
}

KeySequenceTable::Lookup KeySequenceTable::find(std::string_view bytes) const {
  const auto exact = sequences_.find(bytes);
  const auto after = sequences_.upper_bound(bytes);
  const bool longer = after != sequences_.end() && after->first.starts_with(bytes);
  if (exact == sequences_.end()) return {longer ? Match::Partial : Match::None, Key::unknown()};
  return {longer ? Match::CompleteAndPartial : Match::Complete, exact->second};
}

}  // namespace lexibox
