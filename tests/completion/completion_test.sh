#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion offers the commands, the options, list files where a
# list is asked for, any file where a text is read and any file but a list
# file where one is written.
#   completion_test.sh COMPLETION_SCRIPT
set -u
export LC_ALL=C
# shellcheck source=/dev/null
source "$1"
directory=$(mktemp -d)
trap 'rm -rf "$directory"' EXIT
cd "$directory" || exit 1
touch verbs.vcb nouns.vcb words.csv notes.txt Old.VCB
mkdir sub

# The completions of the last word of the command line given, sorted, in one line.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _lexibox 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

status=0
expect() {
  local want=$1 got
  shift
  got=$(completions "$@")
  if [ "$got" != "$want" ]; then
    echo "FAIL: for '$*' got '$got', want '$want'"
    status=1
  fi
}

expect "--help --version export import " lexibox ""
expect "export " lexibox ex
expect "--help --version " lexibox --
expect "nouns.vcb sub/ verbs.vcb " lexibox export ""
expect "verbs.vcb " lexibox export v
expect "notes.txt sub words.csv " lexibox export verbs ""
expect " " lexibox export verbs ver
expect " " lexibox export verbs Ol
expect " " lexibox export verbs out.txt ""
expect "Old.VCB notes.txt nouns.vcb sub verbs.vcb words.csv " lexibox import ""
expect "nouns.vcb sub/ verbs.vcb " lexibox import words.csv ""
expect "nouns.vcb sub/ verbs.vcb " lexibox import --csv --comment "my words" words.csv ""
expect "--columns --comment --csv " lexibox import --c
expect "--encoding " lexibox import --e
expect "--glyphs " lexibox import --g
expect "--header --help --html " lexibox import --h
expect "--separator --split --substitute " lexibox import --s
expect "semicolon space " lexibox import --separator s
expect "windows-1252 " lexibox import --encoding w
expect " " lexibox import --columns ""
expect "nouns.vcb sub/ verbs.vcb " lexibox import --separator semicolon --columns 1,3 --encoding latin1 words.csv ""
expect " " lexibox import --comment ""
expect "nouns.vcb sub/ verbs.vcb " lexibox import -- words.csv ""
expect " " lexibox import words.csv verbs ""
[ $status -eq 0 ] && echo "completion: every case offers what it should"
exit $status
