// SPDX-License-Identifier: MIT
#include "app/named_list.h"

#include "app/command_line.h"
#include "convert/cp437_glyphs.h"
#include "lists/list_file_lookup.h"
#include "lists/list_file_name.h"

namespace lexibox {

// Turns a list name given on the command line into the form the dialogues use, then into a file, a
// shown name or a name to save under. Every function here goes through typedListName. When it
// yields nothing, finding and showing a list fall back to the name's own bytes, while saving
// refuses it.
std::optional<std::string> typedListName(std::string_view name) {
  return utf8AsCp437(withoutListSuffix(name));
}

std::string listFileNamed(std::string_view list) {
  if (const std::optional<std::string> typed = typedListName(list)) {
    return listFileOf(*typed);
  }
  return listFileNamedByBytes(withoutListSuffix(list));
}

std::string listNameShown(std::string_view list) {
  if (const std::optional<std::string> typed = typedListName(list)) return listFileName(*typed);
  return listFileName(nameOnScreen(withoutListSuffix(list)));
}

std::optional<std::string> listNameToSave(std::string_view name, std::string& error) {
  std::optional<std::string> bytes = typedListName(name);  // not const: returned by moving
  if (!bytes) {
    error = "holds a character that code page 437 lacks";
  } else if (const std::optional<ListNameFault> fault = listNameFault(*bytes)) {
    error = describeListNameFault(*fault);
  } else {
    return bytes;
  }
  return std::nullopt;
}

void takeListToOpen(CommandLine& line) {
  if (line.kind != CommandKind::Interactive || line.operands.empty()) return;
  Settings& settings = line.settings;
  settings.listToOpen = line.operands.front();
  // missedList already holds converted bytes without a suffix, so the operand is converted before
  // comparing. An operand that cannot be converted is nothing and equals no name.
  if (settings.missedList.empty() || typedListName(settings.listToOpen) != settings.missedList) {
    return;
  }
  line.kind = CommandKind::Usage;
  line.usageError = "the list of missed words '" + settings.listToOpen + "' is the LIST to load";
}

}  // namespace lexibox
