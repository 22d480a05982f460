#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# LEXIBOX_BUG_URL, a distribution's address for bug reports, reaches both
# places it is shown and nothing appears without it: configured with it, the
# program's help text is compiled with the address and the manual page that
# is installed has REPORTING BUGS naming it (and formats without a warning);
# configured without, the page installed is the project's, without the
# section. Configures the program alone in scratch directories.
#   bug_url_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
url=https://bugs.example.org/lexibox

fail() {
  echo "bug_url_test: $*" >&2
  exit 1
}
configure() {  # build_dir [cmake option]...
  local build=$1
  shift
  cmake -S "$source_dir" -B "$build" -G Ninja -DLEXIBOX_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" \
    >"$build.log" 2>&1 || { cat "$build.log"; fail "configuring $* failed"; }
}
# The manual page the installation takes, as cmake_install.cmake names it.
installed_page() {
  grep -o '"[^"]*/lexibox\.1"' "$1/cmake_install.cmake" | tr -d '"'
}

configure "$scratch/with" "-DLEXIBOX_BUG_URL=$url"
# compile_commands.json writes the definition -DLEXIBOX_BUG_URL=\"URL\" with
# each backslash and quote escaped again: \\\"URL\\\".
compiled_with() {  # build_dir url
  grep '"command"' "$1/compile_commands.json" | grep 'run_command_line\.cpp' |
    grep -qF "LEXIBOX_BUG_URL=\\\\\\\"$2\\\\\\\""
}
compiled_with "$scratch/with" "$url" || fail "the help text is not compiled with the address"
page=$(installed_page "$scratch/with")
[ -f "$page" ] || fail "the installed manual page $page is not there"
grep -qx '\.SH "REPORTING BUGS"' "$page" || fail "the installed manual page has no REPORTING BUGS"
warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "the page with REPORTING BUGS formats with warnings: $warnings"
groff -man -Tutf8 -P-c -P-u -P-b "$page" 2>/dev/null | grep -A2 '^REPORTING BUGS' | grep -qF "$url" ||
  fail "REPORTING BUGS does not show $url"

configure "$scratch/without"
compiled_with "$scratch/without" "" || fail "without the setting, the help text is not compiled with an empty address"
page=$(installed_page "$scratch/without")
[ "$page" = "$source_dir/doc/lexibox.1" ] || [ "$(realpath "$page")" = "$(realpath "$source_dir/doc/lexibox.1")" ] ||
  fail "without the setting, the page installed is $page, not the project's"
grep -q 'REPORTING BUGS' "$page" && fail "the project's own page has REPORTING BUGS"
echo "bug_url_test: LEXIBOX_BUG_URL reaches --help and the manual page, and nothing shows without it"
