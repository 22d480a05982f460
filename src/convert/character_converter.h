// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import_diagnostics.h"
#include "convert/record_splitter.h"
#include "convert/refusal_run.h"

namespace lexibox {

// Where a converted text goes in the list file, which decides what it may
// hold: a word or definition stands between double quotes, the comment is
// the file's first line; a word is answered on one line, a definition may
// show on several.
enum class TextRole { Word, Definition, Comment };

// Whose text is read. Own text is what lexibox export wrote: each glyph
// stands for its byte, the control bytes' glyphs included. Foreign text
// comes from any other program: a glyph of a byte that the screen carries
// out (a bell, a line end, a cursor move) must not become that byte.
enum class TextOrigin { Own, Foreign };

// Why a character cannot be stored, and what the user may do about it.
struct Refusal {
  std::string why;
  std::string hint;  // empty when nothing helps
};

// Turns normalised UTF-8 into the code page 437 bytes of a list file. A
// character the file cannot hold and read back as written is an error, or,
// when substituting, is stored as its substitute where it has one.
class CharacterConverter {
 public:
  CharacterConverter(bool substitute, ImportDiagnostics& diagnostics)
      : substitute_(substitute), diagnostics_(diagnostics), refusals_(diagnostics) {}

  // Reads the texts from here on as text of `origin` (foreign at first).
  void setOrigin(TextOrigin origin) { origin_ = origin; }
  TextOrigin origin() const { return origin_; }

  // Appends the bytes for the characters of `field`'s well-formed UTF-8 text
  // from byte `begin` to byte `end`, normalised to NFC, without the blanks
  // at its ends when it is a word or definition of foreign text (see
  // dropEndBlanks); `source` names the input in messages, and each error
  // gets its own place, but for a run of refusals, which is one error (see
  // RefusalRun). The places are found in one pass over the text, however
  // many there are.
  void append(std::string& out, const SplitField& field, std::size_t begin, std::size_t end,
              std::string_view source, TextRole role);

 private:
  void appendText(std::string& out, const SplitField& field, std::size_t begin, std::size_t end,
                  std::string_view source, TextRole role);
  // `read` is where the character stood in the field (see RefusedSpan; its
  // `stored` is left to fill); its place is found only for a message.
  void appendCharacter(std::string& out, char32_t codePoint, FieldPlaces& places, RefusedSpan read,
                       std::string_view source, TextRole role);
  bool takeBlankOrInvisible(std::string& out, char32_t codePoint, const TextPlace& place);
  // Stores the substitute of a character that cannot be stored as it is, or
  // reports `why` it cannot; `hasByte`: code page 437 has it.
  void refuse(std::string& out, char32_t codePoint, const Refusal& why, bool hasByte,
              const TextPlace& place, const RefusedSpan& read, TextRole role);
  bool substitute(std::string& out, char32_t codePoint, bool hasByte, const TextPlace& place,
                  TextRole role);
  void note(const TextPlace& place, const std::string& what);
  // Drops the blanks at both ends of what was appended to `out` from `start` on.
  void dropEndBlanks(std::string& out, std::size_t start);
  void noteBlanks(std::size_t first, std::size_t last);
  // Makes one blank of the blanks around each place in `out`, from `start`
  // on, where a character was dropped.
  void closeGapsOfDrops(std::string& out, std::size_t start) const;

  bool substitute_;
  ImportDiagnostics& diagnostics_;
  RefusalRun refusals_;
  TextOrigin origin_ = TextOrigin::Foreign;
  // Another space stored as a plain blank at `at` of the text being appended.
  struct StoredBlank {
    std::size_t at;
    TextPlace place;
    char32_t codePoint;
  };
  std::vector<std::size_t> drops_;  // where in the text being appended characters were dropped
  std::vector<StoredBlank> blanks_;
};

// A character as messages name it: 'œ' (U+0153), or only U+0009 for a
// control character, which would not show.
std::string describeCharacter(char32_t codePoint);

}  // namespace lexibox
