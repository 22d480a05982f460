#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves that tools/check-spdx bites: a tree of well-marked files passes, and
# the same tree with any one file below added fails and names that file. The
# project's files are those git tracks in a checkout, or those MANIFEST lists
# in an unpacked release: both forms are tried, and in both a build tree and a
# distribution's packaging beside the sources (untracked, unmarked) are never
# read.
#   check_spdx_test.sh SOURCE_DIR
set -euo pipefail
check="$1/tools/check-spdx"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

C_LINE='// SPDX-License-Identifier: MIT'
HASH_LINE='# SPDX-License-Identifier: MIT'

# Makes the tree's files the project's: tracked by git, or listed in MANIFEST.
track() {
  if [ "$form" = git ]; then
    git -C "$work/tree" add -A .
  else
    (cd "$work/tree" && find . -type f ! -name MANIFEST -printf '%P\n' | LC_ALL=C sort >MANIFEST)
  fi
}

good_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src" "$work/tree/tools" "$work/tree/tests/fuzz/corpus/x"
  printf '%s\nint main() {}\n' "$C_LINE" >"$work/tree/src/main.cpp"
  printf '%s\n#pragma once\n' "$C_LINE" >"$work/tree/src/main.h"
  printf '%s\nadd_subdirectory(src)\n' "$HASH_LINE" >"$work/tree/CMakeLists.txt"
  printf '#!/bin/sh\n%s\necho hi\n' "$HASH_LINE" >"$work/tree/tools/hello"
  printf 'Plain text, no source.\n' >"$work/tree/README.md"
  # Fuzz corpora are no sources, whatever their names.
  printf '#!not a script\n' >"$work/tree/tests/fuzz/corpus/x/seed"
  [ "$form" = git ] && git init -q "$work/tree"
  track
  # Added after: what a Debian build and a build tree leave in the tree.
  mkdir -p "$work/tree/build" "$work/tree/debian" "$work/tree/obj-x86_64-linux-gnu/CMakeFiles"
  printf 'int generated;\n' >"$work/tree/build/generated.cpp"
  printf '#!/usr/bin/make -f\n%%:\n\tdh $@\n' >"$work/tree/debian/rules"
  printf 'set(CMAKE_CXX_COMPILER g++)\n' >"$work/tree/obj-x86_64-linux-gnu/CMakeFiles/generated.cmake"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Each case: a file's path in the tree and its content.
cases=(
  "src/unmarked.cpp|int x;"
  "src/unmarked.h|#pragma once"
  "src/hash_form.cpp|$HASH_LINE"
  "src/second_line.cpp|// A comment first.\n$C_LINE"
  "tools/after_comment|#!/bin/sh\n# A comment first.\n$HASH_LINE"
  "scripts/run.sh|echo unmarked"
  "cmake/extra.cmake|set(X 1)"
  "lib/CMakeLists.txt|$C_LINE"
  "other/launcher|#!/usr/bin/env python3\nprint(1)"
)
for form in git manifest; do
  good_tree
  "$check" "$work/tree" >/dev/null 2>"$work/err" || fail "a well-marked tree ($form) is refused: $(cat "$work/err")"
  for entry in "${cases[@]}"; do
    path=${entry%%|*}
    content=${entry#*|}
    good_tree
    mkdir -p "$(dirname "$work/tree/$path")"
    printf '%b\n' "$content" >"$work/tree/$path"
    track
    if "$check" "$work/tree" >/dev/null 2>"$work/err"; then
      fail "$path passed unmarked ($form)"
    fi
    grep -qF "$path" "$work/err" || fail "$path is not named ($form): $(cat "$work/err")"
  done
done
echo "check-spdx passes a marked tree and catches each of ${#cases[@]} unmarked files, tracked by git or listed"
