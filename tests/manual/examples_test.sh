#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the manual's EXAMPLES as written and compares what each command
# prints (standard output and error together) with the lines the page shows
# under it: "$ cat FILE" makes FILE of the lines shown, every other command
# runs in a scratch directory with `lexibox` the program under test, and must
# succeed and print exactly what is shown. The dialogue itself (a command of
# `lexibox` alone) needs a terminal and is left out. LEXIBOX_BINARY, when
# set, names the program instead, as for every end-to-end test.
#   examples_test.sh MANUAL_PAGE PROGRAM
set -euo pipefail
page=$1
program=${LEXIBOX_BINARY:-$2}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/work"
ln -s "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")" "$scratch/bin/lexibox"

# The example blocks as text: roff's escapes turned into the characters they
# set, one line per line, each block ended by a line "%%".
perl -CSD -ne '
  $on = 1 if /^\.SH EXAMPLES/; $on = 0 if /^\.SH / && !/EXAMPLES/;
  next unless $on;
  if (/^\.EX/) { $block = 1; next }
  if (/^\.EE/) { $block = 0; print "%%\n"; next }
  next unless $block;
  s/\\\[u([0-9A-Fa-f]{4,5})\]/chr(hex($1))/ge; s/\\\[aq\]|\\\(aq/\x27/g;
  s/\\-/-/g; s/\\[&%]//g; s/\\e/\\/g;
  print;
' "$page" >"$scratch/examples"
[ -s "$scratch/examples" ] || { echo "examples_test: no examples found in $page" >&2; exit 1; }

status=0
ran=0
command=""
expected=""
# Runs the command gathered so far against the lines shown under it.
finish() {
  [ -n "$command" ] || return 0
  local shown=$expected
  if [[ $command =~ ^cat\ ([^ ]+)$ ]]; then
    printf '%s' "$shown" >"$scratch/work/${BASH_REMATCH[1]}"
  elif [[ $command =~ ^lexibox[[:space:]]*(#.*)?$ ]]; then
    :  # the dialogue
  else
    local actual rc=0
    actual=$(cd "$scratch/work" && PATH="$scratch/bin:$PATH" bash -c "$command" </dev/null 2>&1) || rc=$?
    ran=$((ran + 1))
    if [ "$rc" -ne 0 ]; then
      echo "examples_test: \`$command\` exited $rc: $actual" >&2
      status=1
    elif [ "$actual" != "${shown%$'\n'}" ]; then
      echo "examples_test: \`$command\` prints what the page does not show:" >&2
      diff <(printf '%s\n' "${shown%$'\n'}") <(printf '%s\n' "$actual") >&2 || true
      status=1
    fi
  fi
  command=""
  expected=""
}
while IFS= read -r line; do
  if [ "$line" = "%%" ]; then
    finish
  elif [[ $line == '$ '* ]]; then
    finish
    command=${line#'$ '}
  elif [ -n "$command" ]; then
    expected+="$line"$'\n'
  fi
done <"$scratch/examples"
[ "$ran" -gt 0 ] || { echo "examples_test: no example command was run" >&2; exit 1; }
[ $status -eq 0 ] && echo "examples_test: the $ran example commands print what the page shows"
exit $status
