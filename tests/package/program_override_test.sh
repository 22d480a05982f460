#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end-to-end tests run the program LEXIBOX_BINARY names, so that a
# distribution can run them against its installed /usr/bin/lexibox. Checked
# both ways: a stand-in that notes its start and runs the built program passes
# the menu's first test and is seen to start; a copy of the program that draws
# another title fails it, for that title.
#   program_override_test.sh E2E_MENU_TEST BUILT_PROGRAM
set -euo pipefail
e2e_test=$1
built=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
one_test=--gtest_filter=MenuTest.StartsWithTheMenuAndAnUnderlineCursorAfterThePrompt

fail() {
  cat "$scratch/log" 2>/dev/null || true
  echo "program_override_test: $*" >&2
  exit 1
}

printf '#!/bin/sh\necho started >>"%s/starts"\nexec "%s" "$@"\n' "$scratch" "$built" \
  >"$scratch/noting-lexibox"
chmod +x "$scratch/noting-lexibox"
LEXIBOX_BINARY="$scratch/noting-lexibox" "$e2e_test" "$one_test" >"$scratch/log" 2>&1 ||
  fail "the test failed against the built program under another name"
[ -s "$scratch/starts" ] || fail "LEXIBOX_BINARY was set, but the program it names never started"

# The same binary with one byte of its title changed: it runs, but wrongly.
sed 's/LEXIBOX v1\.1/LEXIBOX v1.0/' "$built" >"$scratch/broken-lexibox"
chmod +x "$scratch/broken-lexibox"
cmp -s "$built" "$scratch/broken-lexibox" && fail "the program's title was not found in it"
LEXIBOX_BINARY="$scratch/broken-lexibox" "$e2e_test" "$one_test" >"$scratch/log" 2>&1 &&
  fail "the test passed against a program that draws the wrong title"
grep -q 'LEXIBOX v1\.0' "$scratch/log" || fail "the broken program failed, but not for its title"
echo "program_override_test: LEXIBOX_BINARY is honoured"
