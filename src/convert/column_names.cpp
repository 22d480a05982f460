// SPDX-License-Identifier: MIT
#include "convert/column_names.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/ascii_case.h"

namespace lexibox {
namespace {

// The names spreadsheets of vocabulary head their columns with, in the
// languages learners most often keep them in, lower case as UTF-8.
constexpr auto COLUMN_NAMES = std::to_array<std::string_view>({
    // what a column holds
    "word",
    "words",
    "term",
    "terms",
    "front",
    "back",
    "definition",
    "definitions",
    "meaning",
    "translation",
    "question",
    "answer",
    "vocabulary",
    "expression",
    "mot",
    "mots",
    "d\xC3\xA9"
    "finition",
    "traduction",
    "sens",
    "signification",
    "recto",
    "verso",
    "r\xC3\xA9"
    "ponse",
    "vocabulaire",
    "wort",
    "w\xC3\xB6rter",
    "bedeutung",
    "\xC3\xBC"
    "bersetzung",
    "antwort",
    "frage",
    "vokabel",
    "palabra",
    "significado",
    "traducci\xC3\xB3n",
    "pregunta",
    "respuesta",
    "parola",
    "significato",
    "traduzione",
    // the languages they are in
    "english",
    "french",
    "german",
    "spanish",
    "italian",
    "anglais",
    "fran\xC3\xA7"
    "ais",
    "allemand",
    "espagnol",
    "italien",
    "englisch",
    "franz\xC3\xB6sisch",
    "deutsch",
    "spanisch",
    "italienisch",
    "ingl\xC3\xA9s",
    "franc\xC3\xA9s",
    "alem\xC3\xA1n",
    "espa\xC3\xB1ol",
    "italiano",
    "inglese",
    "francese",
    "tedesco",
    "spagnolo",
});

// Matches the whole cell, not a part of it: "Front" is found once lowered, while "front side" is
// not, since the table is searched for an equal string.
bool isColumnName(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An empty or all-blank cell names nothing; leaving here also keeps npos from reaching substr,
  // which would throw.
  if (first == std::string_view::npos) return false;
  // The last non-blank's index plus one, less `first`, is the length kept: for "  Front " that is
  // 6 + 1 - 2 = 5.
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  const std::string lower = lowered(text);
  // The lowered text is compared byte for byte, so an entry added to the table with a capital
  // letter would never match.
  return std::find(COLUMN_NAMES.begin(), COLUMN_NAMES.end(), lower) != COLUMN_NAMES.end();
}

}  // namespace

bool looksLikeColumnNames(std::string_view word, std::string_view definition) {
  // Both cells must pass, so "Word" beside "maison" is no header; "Mot" beside "mot" fails the
  // last test, being equal once lowered.
  return isColumnName(word) && isColumnName(definition) && lowered(word) != lowered(definition);
}

}  // namespace lexibox
