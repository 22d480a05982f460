// SPDX-License-Identifier: MIT
// The program's save with everything around it that a signal meets: the real
// terminal and its restore, the speaker's thread and the list file code, on a
// list far larger than anyone would type, so that a save takes long enough to
// be hit. Usage: lexibox_save_probe FILE GENERATION. It saves the list of that
// generation to FILE, shows "saved" and waits for a key.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "app/real_platform.h"
#include "console/console.h"
#include "e2e/probes/save_probe_list.h"
#include "lists/list_file.h"
#include "lists/vocab_list.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // A generation that is no whole number is a usage error, not generation 0.
  const std::string_view given = argv[2];
  int generation = 0;
  const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), generation);
  if (error != std::errc{} || end != given.data() + given.size()) return 2;
  lexibox::VocabList list;
  list.comment = lexibox::e2e::probeComment(generation);
  for (int pair = 1; pair <= lexibox::e2e::PROBE_PAIRS; ++pair) {
    const auto at = static_cast<std::size_t>(pair);
    list.words[at] = lexibox::e2e::probeText(generation, pair, 'w');
    list.definitions[at] = lexibox::e2e::probeText(generation, pair, 'd');
  }
  list.wordCount = lexibox::e2e::PROBE_PAIRS;

  lexibox::RealPlatform real(lexibox::Sound::On);
  lexibox::Console console(real.platform());
  lexibox::saveList(argv[1], list);
  console.writeText("saved", true);
  console.readKey();
  return 0;
}
