#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion offers the commands, the options the program lists
# for it, list files where a list is asked for, any file where a text is
# read, any file but a list file where one is written, and an option's
# values. Where a case would name every option, it reads them from the
# program's own listing, so that an option added to the program is checked
# as it is.
#   completion_test.sh COMPLETION_SCRIPT PROGRAM   (LEXIBOX_BINARY overrides PROGRAM)
set -u
export LC_ALL=C
# shellcheck source=/dev/null
source "$1"
program=$(realpath "${LEXIBOX_BINARY:-$2}")
directory=$(mktemp -d)
trap 'rm -rf "$directory"' EXIT
# The completion runs the program by the name the command line gives it.
mkdir "$directory/bin" "$directory/work"
ln -s "$program" "$directory/bin/lexibox"
export PATH="$directory/bin:$PATH"
cd "$directory/work" || exit 1
touch verbs.vcb VERBS.VCB nouns.vcb words.csv notes.txt Old.VCB
mkdir sub
listing=$(lexibox --list-options) || { echo "FAIL: lexibox --list-options"; exit 1; }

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

# The listing's lines for options of place $1 (the program's name or a
# command's), as "NAME OFFER [CHOICE]...".
options_of() { awk -v place="$1" '$1 == "option" && $2 == place { $1 = $2 = ""; print substr($0, 3) }' <<<"$listing"; }
# The names among them that start with $2, sorted, in one line.
names_of() { options_of "$1" | awk -v start="$2" 'index($1, start) == 1 { print $1 }' | sort | tr '\n' ' '; }
# A value the option takes: its first choice, or a word.
value_of() { if [ "$1" = words ]; then echo "$2"; else echo value; fi; }

# Every place lists options, and import its own: the listing is no empty shell.
for place in lexibox export import; do
  [ -n "$(options_of "$place")" ] || { echo "FAIL: no options listed for $place"; status=1; }
done
[ "$(names_of import --)" != "$(names_of lexibox --)" ] || { echo "FAIL: import lists the program's options"; status=1; }

# Each place offers exactly the options listed for it, and each option's
# values where it takes one, as the next word or after "=".
expect "$(names_of lexibox -)" lexibox -
expect "$(names_of lexibox --)" lexibox --
expect "$(names_of lexibox --)" lexibox -q --
expect "$(names_of import --)" lexibox import --
expect "$(names_of import --)" lexibox import words.csv --
expect "$(names_of export --)" lexibox export --
for place in lexibox import; do
  command=() && [ "$place" = import ] && command=(import)
  while read -r name offer choices; do
    [ "$offer" = - ] && continue
    case $offer in
      words) want=$(printf '%s\n' $choices | sort | tr '\n' ' ') ;;
      directories) want="sub " ;;
      files) want="Old.VCB VERBS.VCB notes.txt nouns.vcb sub verbs.vcb words.csv " ;;
      lists) want="Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " ;;
      outputs) want="notes.txt sub words.csv " ;;
      nothing) want=" " ;;
      *) echo "FAIL: $name offers '$offer', which the completion does not know" && status=1 && continue ;;
    esac
    expect "$want" lexibox "${command[@]}" "$name" ""
    [[ $name == --* ]] && expect "$want" lexibox "${command[@]}" "$name" = ""
    # The value is no operand: the first operand is still to come.
    value=$(value_of "$offer" $choices)
    if [ "$place" = import ]; then
      expect "Old.VCB VERBS.VCB notes.txt nouns.vcb sub verbs.vcb words.csv " lexibox import "$name" "$value" ""
      expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import "$name" "$value" words.csv ""
    else
      # A command may follow an option that stands in the commands too.
      want="Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb "
      options_of import | awk '{ print $1 }' | grep -qxF -- "$name" &&
        want="Old.VCB VERBS.VCB edit export import nouns.vcb sub verbs.vcb "
      expect "$want" lexibox "$name" "$value" ""
    fi
  done < <(options_of "$place")
done

# Program options, commands and the list to load.
expect "Old.VCB VERBS.VCB edit export import nouns.vcb sub verbs.vcb " lexibox ""
expect "export " lexibox ex
expect "verbs.vcb " lexibox ve
expect "--quiet " lexibox --q
expect "--reverse " lexibox --r
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox -r ""
expect "--quiet " lexibox verbs --q
expect " " lexibox verbs ""
expect "Old.VCB VERBS.VCB edit export import nouns.vcb sub verbs.vcb " lexibox -- ""
expect "sub " lexibox -C ""
expect "sub " lexibox --directory s
expect "sub " lexibox --dir s
expect "sub " lexibox --directory = s
expect "sub " lexibox -qC ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox -q ""
expect "Old.VCB VERBS.VCB edit export import nouns.vcb sub verbs.vcb " lexibox -C sub ""
expect "Old.VCB VERBS.VCB edit export import nouns.vcb sub verbs.vcb " lexibox -Csub ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox -C sub export ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox edit ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox -C sub edit ""
expect "sub " lexibox edit -C ""
expect " " lexibox edit verbs ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox -qC sub ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox -- export ""
# export: a list, then an output that is no list file.
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox export ""
expect "verbs.vcb " lexibox export v
expect "VERBS.VCB " lexibox export VER
expect "notes.txt sub words.csv " lexibox export verbs ""
expect " " lexibox export verbs ver
expect " " lexibox export verbs Ol
expect " " lexibox export verbs out.txt ""
mkdir kept
touch kept/a.vcb~ kept/A.VCB~ kept/a.vcb.~3~ kept/a.VCB.~12~ kept/a.txt kept/a.vcb.~x~
expect "kept/a.txt kept/a.vcb.~x~ " lexibox export verbs kept/
rm -r kept
# import: a text, then a list name; an option's value is a word of its own
# or one joined with "=", which bash splits off, and a long option may be
# cut short.
expect "Old.VCB VERBS.VCB notes.txt nouns.vcb sub verbs.vcb words.csv " lexibox import ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --csv --comment "my words" words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --comment = X words.csv ""
expect "Old.VCB VERBS.VCB notes.txt nouns.vcb sub verbs.vcb words.csv " lexibox import --comment = X ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --com X words.csv ""
expect "semicolon space " lexibox import --separator s
expect "semicolon space " lexibox import --sep s
expect "semicolon space " lexibox import --separator = s
expect "windows-1252 " lexibox import --encoding w
expect " " lexibox import --columns ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --separator semicolon --columns 1,3 --encoding latin1 words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import --separator=semicolon --columns = 1,3 words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import -- words.csv ""
expect "Old.VCB VERBS.VCB nouns.vcb sub verbs.vcb " lexibox import -- --csv ""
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
# A program that cannot be run offers nothing, and says nothing.
expect " " ./no-such-lexibox -
[ $status -eq 0 ] && echo "completion: every case offers what it should"
exit $status
