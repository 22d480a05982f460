#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layer check must fail on a wrong-way include and on an include of the
# test support, and pass again once the include is gone. It runs on a copy of
# the real src/ so that the real layer table is what is tested.
set -euo pipefail
check="$1/tools/check-layers"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$1/src" "$copy/src"
# The copy is a release tree: its MANIFEST names the files the check reads.
(cd "$copy" && find src -type f | LC_ALL=C sort >MANIFEST)

expect_failure() {  # file, include as written, what the report must name
  local original
  original=$(cat "$copy/src/$1")
  printf '#include %s\n' "$2" >> "$copy/src/$1"
  if output=$("$check" "$copy/src" 2>&1); then
    echo "check-layers passed with $2 planted in $1"; exit 1
  fi
  grep -q "$3" <<<"$output" || { echo "report does not name $3: $output"; exit 1; }
  printf '%s\n' "$original" > "$copy/src/$1"
}

"$check" "$copy/src" >/dev/null
expect_failure text/screen.h '"console/console.h"' 'text/screen.h:.*"console/console.h"'
expect_failure lists/list_file.cpp '"actions/program_state.h"' 'lists/list_file.cpp:.*"actions/program_state.h"'
expect_failure quiz/draw_word.cpp '"console/console.h"' 'quiz/draw_word.cpp'
expect_failure console/console.cpp '"lists/vocab_list.h"' 'console/console.cpp:.*"lists/vocab_list.h"'
expect_failure app/main.cpp '"support/scripted_platform.h"' 'app/main.cpp:.*"support/scripted_platform.h"'
# The same wrong ways written with angle brackets.
expect_failure text/cp437.cpp '<console/console.h>' 'text/cp437.cpp:.*<console/console.h>'
expect_failure lists/list_file.cpp '<actions/program_state.h>  // spaced' 'lists/list_file.cpp:.*<actions/program_state.h>'
expect_failure app/main.cpp '<support/scripted_platform.h>' 'app/main.cpp:.*<support/scripted_platform.h>'
"$check" "$copy/src" >/dev/null

# A system or library header in angle brackets is no layer's, and one of the
# layer's own or below it is allowed either way.
printf '#include <sys/types.h>\n#include <text/screen.h>\n' >> "$copy/src/console/console.cpp"
"$check" "$copy/src" >/dev/null || { echo "an allowed <...> include was refused"; exit 1; }

# A layer that names one declared after it would make a cycle possible.
sed -i 's/^lexibox_layer(text)$/lexibox_layer(text DEPENDS app)/' "$copy/src/CMakeLists.txt"
if "$check" "$copy/src" >/dev/null 2>&1; then echo "an upward DEPENDS was accepted"; exit 1; fi
echo "planted includes caught"
