// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "convert/record_splitter.h"

namespace lexibox {

// How often one kind of markup was met in a field, and the offset in the
// field's text of the first.
struct MarkupSeen {
  std::size_t count = 0;
  std::size_t first = 0;

  void note(std::size_t offset) {
    if (count++ == 0) first = offset;
  }
};

// What a flashcard program's field became as the text a learner types.
struct CardMarkup {
  enum class Shown {
    Text,          // the field's text, its markup read
    PictureNames,  // the file names of the pictures that were all it showed
    SoundNames,    // the file names of the sounds that were all it held
  };
  Shown shown = Shown::Text;
  bool rewritten = false;     // the text is no longer the field's own
  MarkupSeen droppedSounds;   // "[sound:NAME]" beside what the field shows
  MarkupSeen clozeDeletions;  // "{{c1::answer::hint}}" read as its answer
};

// Reads the markup a flashcard program keeps in the text of its fields:
// a sound, "[sound:NAME]", which a quiz on the screen cannot play, is
// dropped beside other text (one blank stays where it stood between two);
// a cloze deletion, "{{cN::answer}}" or "{{cN::answer::hint}}", nested or
// not, is its answer, the text the card asks for. A field that shows
// nothing else keeps what the card shows instead: the file names of its
// `pictures` (those of its HTML, in their order), else of its sounds, one
// blank between two. Braces that do not close are text as written.
// When the text changes, it goes to `out`, whose anchors place each
// character where it stood in `field`; `field` is left as it was.
CardMarkup readCardMarkup(const SplitField& field, const std::vector<std::string>& pictures,
                          SplitField& out);

}  // namespace lexibox
