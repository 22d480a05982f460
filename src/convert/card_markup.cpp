// SPDX-License-Identifier: MIT
#include "convert/card_markup.h"

#include <string_view>
#include <utility>

#include "convert/unicode_text.h"

namespace lexibox {
namespace {

constexpr std::string_view SOUND_OPENING = "[sound:";
constexpr char SOUND_CLOSING = ']';
constexpr std::string_view CLOZE_OPENING = "{{c";
constexpr std::string_view HINT_MARK = "::";
constexpr std::string_view CLOZE_CLOSING = "}}";
// The bytes at which some markup may begin or end.
constexpr std::string_view SOUND_STARTS = "[";
constexpr std::string_view MARKUP_STARTS = "[{:}";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the cloze opening "{{cN::" at `at`, 0 when none begins there.
std::size_t clozeOpeningAt(std::string_view text, std::size_t at) {
  if (text.substr(at, CLOZE_OPENING.size()) != CLOZE_OPENING) return 0;
  std::size_t end = at + CLOZE_OPENING.size();
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end == at + CLOZE_OPENING.size() || text.substr(end, HINT_MARK.size()) != HINT_MARK) {
    return 0;
  }
  return end + HINT_MARK.size() - at;
}

// Whether the text shows nothing: blanks of any width and characters that
// do not show, or nothing at all.
bool showsNothing(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto character = decodeUtf8(text, i);
    if (!character) return false;
    const CharacterKind kind = characterKind(character->codePoint);
    if (character->codePoint != ' ' && kind != CharacterKind::SpaceSeparator &&
        kind != CharacterKind::Invisible) {
      return false;
    }
    i += character->length;
  }
  return true;
}

// A sound's file name, where it stands in the field's text.
struct NameAt {
  std::size_t offset;
  std::size_t length;
};

// The markup that may stand at a place of a field's text.
enum class Mark { None, Sound, ClozeOpening, Hint, ClozeClosing };
struct MarkAt {
  Mark mark = Mark::None;
  std::size_t length = 0;
};

// Copies a field's text without its markup into another field, run by run,
// each run anchored where it stood.
class MarkupReader {
 public:
  MarkupReader(const SplitField& field, SplitField& out)
      : field_(field),
        text_(field.text),
        lastSoundClosing_(text_.rfind(SOUND_CLOSING)),
        places_(field),
        out_(out) {}

  // Reads the sounds, and the cloze deletions when `clozes`; false when a
  // cloze deletion is left open, and the text is then no cloze.
  bool read(bool clozes, CardMarkup& markup);
  const std::vector<NameAt>& sounds() const { return sounds_; }

 private:
  void start();
  MarkAt markAt(std::size_t at, bool clozes, const std::vector<bool>& open) const;
  void copy(std::size_t from, std::size_t to);
  std::size_t dropSound(std::size_t at, std::size_t end, CardMarkup& markup);

  const SplitField& field_;
  std::string_view text_;
  // A sound's opening after the last "]" closes no sound: it is known at
  // once, not by a search to the text's end for each one.
  std::size_t lastSoundClosing_;
  FieldPlaces places_;
  std::size_t nextAnchor_ = 1;  // the first of field_'s anchors not yet passed
  SplitField& out_;
  std::vector<NameAt> sounds_;
};

void MarkupReader::start() {
  out_.text.clear();
  out_.anchors.clear();
  out_.quoted = field_.quoted;
  nextAnchor_ = 1;
  sounds_.clear();
}

// `open` holds the cloze deletions open at `at`, innermost last: whether
// each is in its hint.
MarkAt MarkupReader::markAt(std::size_t at, bool clozes, const std::vector<bool>& open) const {
  if (text_.substr(at, SOUND_OPENING.size()) == SOUND_OPENING &&
      lastSoundClosing_ != std::string_view::npos &&
      lastSoundClosing_ >= at + SOUND_OPENING.size()) {
    const std::size_t closing = text_.find(SOUND_CLOSING, at + SOUND_OPENING.size());
    return {Mark::Sound, closing + 1 - at};
  }
  if (!clozes) return {};
  if (const std::size_t opening = clozeOpeningAt(text_, at); opening > 0) {
    return {Mark::ClozeOpening, opening};
  }
  if (open.empty()) return {};
  if (!open.back() && text_.substr(at, HINT_MARK.size()) == HINT_MARK) {
    return {Mark::Hint, HINT_MARK.size()};
  }
  if (text_.substr(at, CLOZE_CLOSING.size()) == CLOZE_CLOSING) {
    return {Mark::ClozeClosing, CLOZE_CLOSING.size()};
  }
  return {};
}

void MarkupReader::copy(std::size_t from, std::size_t to) {
  if (from >= to) return;
  const LineColumn place = places_.placeOf(from);
  out_.anchors.push_back({out_.text.size(), place.line, place.column});
  const std::vector<FieldAnchor>& anchors = field_.anchors;
  while (nextAnchor_ < anchors.size() && anchors[nextAnchor_].offset <= from) ++nextAnchor_;
  for (; nextAnchor_ < anchors.size() && anchors[nextAnchor_].offset < to; ++nextAnchor_) {
    const FieldAnchor& anchor = anchors[nextAnchor_];
    out_.anchors.push_back({out_.text.size() + anchor.offset - from, anchor.line, anchor.column});
  }
  out_.text.append(text_, from, to - from);
}

// Drops the shown sound from `at` to `end`, and returns where the text goes
// on: where the sound stood between two blanks, or at the text's start, the
// blanks after it would be one too many.
std::size_t MarkupReader::dropSound(std::size_t at, std::size_t end, CardMarkup& markup) {
  const std::size_t name = at + SOUND_OPENING.size();
  sounds_.push_back({name, end - 1 - name});
  markup.droppedSounds.note(at);
  if (out_.text.empty() || out_.text.back() == ' ') {
    while (end < text_.size() && text_[end] == ' ') ++end;
  }
  return end;
}

bool MarkupReader::read(bool clozes, CardMarkup& markup) {
  start();
  std::vector<bool> open;   // the cloze deletions open, innermost last: in its hint
  std::size_t hidden = 0;   // those of them in their hints, whose text is not shown
  std::size_t pending = 0;  // the start of the text not copied yet
  const std::string_view starts = clozes ? MARKUP_STARTS : SOUND_STARTS;
  for (std::size_t at = text_.find_first_of(starts); at != std::string_view::npos;
       at = text_.find_first_of(starts, at)) {
    const MarkAt found = markAt(at, clozes, open);
    if (found.mark == Mark::None) {
      ++at;
      continue;
    }
    const bool shown = hidden == 0;
    if (shown) copy(pending, at);
    std::size_t after = at + found.length;
    switch (found.mark) {
      case Mark::Sound:
        if (shown) after = dropSound(at, after, markup);
        break;
      case Mark::ClozeOpening:
        open.push_back(false);
        if (shown) markup.clozeDeletions.note(at);
        break;
      case Mark::Hint:
        open.back() = true;
        ++hidden;
        break;
      case Mark::ClozeClosing:
        if (open.back()) --hidden;
        open.pop_back();
        break;
      case Mark::None:
        break;
    }
    pending = after;
    at = after;
  }
  if (!open.empty()) return false;
  copy(pending, text_.size());
  if (out_.anchors.empty()) {
    const FieldAnchor& start = field_.anchors.front();
    out_.anchors.push_back({0, start.line, start.column});
  }
  return true;
}

}  // namespace

CardMarkup readCardMarkup(const SplitField& field, const std::vector<std::string>& pictures,
                          SplitField& out) {
  CardMarkup markup;
  const std::string_view text(field.text);
  const bool hasMarkup = text.find(SOUND_OPENING) != std::string_view::npos ||
                         text.find(CLOZE_OPENING) != std::string_view::npos;
  std::vector<NameAt> sounds;
  if (hasMarkup) {
    MarkupReader reader(field, out);
    if (!reader.read(true, markup)) {
      markup = CardMarkup{};
      reader.read(false, markup);
    }
    sounds = reader.sounds();
    markup.rewritten = markup.droppedSounds.count > 0 || markup.clozeDeletions.count > 0;
  }
  const std::string_view shown = markup.rewritten ? std::string_view(out.text) : text;
  if ((pictures.empty() && sounds.empty()) || !showsNothing(shown)) return markup;

  // What the card shows instead of text: its pictures, else what it plays.
  std::string names;
  const auto addName = [&](std::string_view name) {
    if (!names.empty()) names += ' ';
    names += name;
  };
  if (!pictures.empty()) {
    for (const std::string& picture : pictures) addName(picture);
    markup.shown = CardMarkup::Shown::PictureNames;
  } else {
    for (const NameAt& sound : sounds) addName(text.substr(sound.offset, sound.length));
    markup.shown = CardMarkup::Shown::SoundNames;
    markup.droppedSounds = MarkupSeen{};
  }
  // Every character of the names is placed at the field's start: they stood
  // in no one run of it.
  const FieldAnchor start = field.anchors.front();
  out.text = std::move(names);
  out.quoted = field.quoted;
  out.anchors.assign(1, FieldAnchor{out.text.size(), start.line, start.column});
  markup.rewritten = true;
  return markup;
}

}  // namespace lexibox
