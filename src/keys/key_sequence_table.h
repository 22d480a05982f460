// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keys/key.h"

namespace lexibox {

// The byte sequences a terminal sends for its keys, each with the key it
// stands for, looked up with complete / partial / no match so that a decoder
// knows whether to emit, to wait for more bytes, or to give up.
//
// The few hundred sequences are built at every start: they are kept in one
// sorted array rather than a node per sequence, each short enough to need no
// allocation of its own, and sorted once at the first lookup after additions
// rather than at each of them. Not for use by two threads at once.
class KeySequenceTable {
 public:
  // How a run of received bytes relates to the table.
  enum class Match {
    None,                // no sequence is or begins with these bytes
    Partial,             // the bytes begin one or more longer sequences
    Complete,            // the bytes are a sequence, and no longer one begins with them
    CompleteAndPartial,  // the bytes are a sequence and also begin a longer one
  };

  // The result of a lookup: `key` is meaningful for the complete matches.
  struct Lookup {
    Match match = Match::None;
    Key key = Key::unknown();
  };

  // Adds `bytes` as the sequence of `key`, replacing an earlier entry.
  void add(std::string_view bytes, Key key);

  // Looks `bytes` up.
  Lookup find(std::string_view bytes) const;

  // The number of sequences held.
  std::size_t size() const;

 private:
  struct Entry {
    std::string bytes;
    Key key;
  };

  // Sorts what was added since the last lookup; of two entries for the same
  // bytes only the later one stays.
  void order() const;

  mutable std::vector<Entry> entries_;
  mutable bool ordered_ = true;  // entries_ is sorted by bytes, each bytes once
};

}  // namespace lexibox
