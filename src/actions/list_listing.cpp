// SPDX-License-Identifier: MIT
#include "actions/list_listing.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "lists/list_file_name.h"
#include "lists/list_files.h"

namespace lexibox {
namespace {

constexpr std::string_view PAGE_PROMPT = "Press any key to continue . . .";
constexpr std::string_view NO_FILES = "No quiz files in this directory";

// A control byte in a file name would move the cursor instead of showing a
// glyph, and throw the row count off.
std::string printableName(std::string name) {
  std::replace_if(
      name.begin(), name.end(), [](char byte) { return static_cast<unsigned char>(byte) < 32; },
      '?');
  return name;
}

// Rows a name takes when written from column 1.
int rowsFor(const std::string& name) {
  const int length = static_cast<int>(name.size());
  return std::max(1, (length + Screen::COLUMNS - 1) / Screen::COLUMNS);
}

// How far rows 1 to 24 scroll when `rows` rows and a line end are written
// from `row`.
int scrollsFor(int row, int rows) {
  return std::max(0, row + rows - Screen::LAST_SCROLL_ROW);
}

void waitForPage(Console& console) {
  console.writeText(PAGE_PROMPT, false);
  console.readKey();
  console.writeText("", true);
}

}  // namespace

void showListFiles(Console& console) {
  const std::vector<std::string> names = listFilesWithSuffixInAnyCase(LIST_FILE_SUFFIX);
  if (names.empty()) {
    console.writeText(NO_FILES, true);
    return;
  }
  int firstRow = 0;  // the row that the screenful's first name now stands on
  for (const std::string& rawName : names) {
    const std::string name = printableName(nameOnScreen(rawName));
    const int rows = rowsFor(name);
    if (firstRow > 0 && firstRow - scrollsFor(console.cursorRow(), rows) < 1) {
      waitForPage(console);
      firstRow = 0;
    }
    const int scrolls = scrollsFor(console.cursorRow(), rows);
    if (firstRow == 0) firstRow = console.cursorRow();
    firstRow -= scrolls;
    console.writeText(name, true);
  }
}

}  // namespace lexibox
