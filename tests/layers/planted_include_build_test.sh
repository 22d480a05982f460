#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The compiler, not only tools/check-layers, refuses an include of a layer
# that the including layer does not link. A real source of a layer is
# compiled with that layer's include directories, once as it is (it must
# compile) and once with a wrong-way include put before it (it must fail, on
# that header). The wrong include is added through a wrapper file, so the
# source keeps its own folder for its own includes.
#   planted_include_build_test.sh COMPILER SRC_DIR LAYER=DIR:DIR... ...
set -euo pipefail
compiler=$1
src=$2
shift 2
declare -A roots=()
for argument in "$@"; do roots[${argument%%=*}]=${argument#*=}; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compile() {  # layer, wrapper file
  local flags=() dir
  IFS=: read -r -a dirs <<<"${roots[$1]}"
  for dir in "${dirs[@]}"; do flags+=("-I$dir"); done
  "$compiler" -std=c++20 -fsyntax-only "${flags[@]}" "$2" 2>&1
}

check() {  # layer, source under src/, include line to plant, header the failure must name
  printf '#include "%s"\n' "$src/$2" >"$work/plain.cpp"
  compile "$1" "$work/plain.cpp" >/dev/null || { echo "$2 does not compile with the $1 layer's roots"; exit 1; }
  printf '%s\n#include "%s"\n' "$3" "$src/$2" >"$work/planted.cpp"
  if output=$(compile "$1" "$work/planted.cpp"); then echo "$2 compiled with $3 planted"; exit 1; fi
  grep -q "$4" <<<"$output" || { echo "the failure is not the planted header: $output"; exit 1; }
}

[ -n "${roots[text]+set}" ] && [ -n "${roots[quiz]+set}" ] || { echo "usage: text= and quiz= roots needed"; exit 2; }
check text text/cp437.cpp '#include <console/console.h>' 'console/console.h'
check text text/screen.cpp '#include "keys/function_keys.h"' 'keys/function_keys.h'
check quiz quiz/draw_word.cpp '#include "console/console.h"' 'console/console.h'
check quiz quiz/draw_word.cpp '#include <actions/program_state.h>' 'actions/program_state.h'
# A layer below, reached through one the quiz names, is no failure.
printf '#include <text/screen.h>\n#include "%s"\n' "$src/quiz/draw_word.cpp" >"$work/below.cpp"
compile quiz "$work/below.cpp" >/dev/null || { echo "a header two layers down was refused"; exit 1; }
echo "planted includes fail to compile"
