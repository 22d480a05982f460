// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

// For text that is no UTF-8 and names no encoding: how the word that holds
// its first such byte reads in each encoding the text may be in, those that
// read it alike together, each with the option that reads the text so:
// "'école' as windows-1252 (--encoding windows-1252) or ISO-8859-15
// (--encoding ISO-8859-15), 'Ècole' as Mac Roman (--encoding MACINTOSH)".
// An encoding is named only when it reads all of `ahead` (the raw bytes
// from that byte on) as text: characters, no control codes but TAB and
// line ends. `before` and `ahead` are the bytes before and from the byte;
// the word is what stands between blanks and separators around it. Empty
// when no encoding reads the text, and when the word holds UTF-8 beyond
// ASCII: then the byte is a damaged character of UTF-8 text. The encoding is never chosen for the
// learner: each reading is a guess only the learner can judge.
std::string likelyReadings(std::string_view before, std::string_view ahead);

}  // namespace lexibox
