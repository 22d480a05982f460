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
touch verbs.vcb VERBS.VCB nouns.vcb words.csv notes.txt Old.VCB
mkdir sub

# The completions of the last word of the command line given, sorted, in one line.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _lexibox 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

# What the completion asks of bash's display, recorded instead of applied
# (compopt works only while bash itself completes).
completion_options=
compopt() { completion_options+="$* "; }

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

# Program options and commands.
expect "export import " lexibox ""
expect "export " lexibox ex
expect "--directory --help --quiet --reverse --version -C -q -r " lexibox -
expect "--directory --help --quiet --reverse --version " lexibox --
expect "--quiet " lexibox --q
expect "--reverse " lexibox --r
expect " " lexibox -r ""
expect "sub " lexibox -C ""
expect "sub " lexibox --directory s
expect "sub " lexibox --directory = s
expect "--directory --help --quiet --reverse --version -C -q -r " lexibox -q -
expect " " lexibox -q ""
expect " " lexibox -C sub ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox -- export ""
# export: a list, then an output that is no list file.
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox export ""
expect "verbs.vcb " lexibox export v
expect "VERBS.VCB " lexibox export VER
expect "notes.txt sub words.csv " lexibox export verbs ""
expect " " lexibox export verbs ver
expect " " lexibox export verbs Ol
expect " " lexibox export verbs out.txt ""
# import: a text, then a list name; --comment takes a word of its own or
# one joined with "=", which bash splits off.
expect "Old.VCB VERBS.VCB notes.txt nouns.vcb sub verbs.vcb words.csv " lexibox import ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --csv --comment "my words" words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --comment = X words.csv ""
expect "Old.VCB VERBS.VCB notes.txt nouns.vcb sub verbs.vcb words.csv " lexibox import --comment = X ""
expect " " lexibox import --comment = ""
expect "--columns --comment --csv " lexibox import --c
expect "--encoding " lexibox import --e
expect "--glyphs " lexibox import --g
expect "--header --help --html " lexibox import --h
expect "--separator --split --substitute " lexibox import --s
expect "semicolon space " lexibox import --separator s
expect "semicolon space " lexibox import --separator = s
expect "windows-1252 " lexibox import --encoding w
expect " " lexibox import --columns ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --separator semicolon --columns 1,3 --encoding latin1 words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --separator=semicolon --columns = 1,3 words.csv ""
expect " " lexibox import --comment ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import -- words.csv ""
expect " " lexibox import words.csv verbs ""
# A directory is marked by bash itself ("sub/", not "sub//"), and a completed
# name is followed by a space: nothing asks bash to leave the space out.
expect "sub " lexibox export su
for line in "import words.csv v" "export v" "-C s"; do
  read -ra COMP_WORDS <<<"lexibox $line"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  completion_options=
  _lexibox 2>/dev/null
  if [[ $completion_options != *filenames* || $completion_options == *nospace* ]]; then
    echo "FAIL: for 'lexibox $line' bash was asked for '$completion_options', want filenames and a space"
    status=1
  fi
done
[ $status -eq 0 ] && echo "completion: every case offers what it should"
exit $status
