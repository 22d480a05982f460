#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README as a user reads it where an installation puts it: every
# relative link names a file installed beside it (the source tree's other
# files are not there), and no line is wider than 80 characters.
#   installed_readme_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
readme="$scratch/usr/share/doc/lexibox/README.md"
[ -f "$readme" ] || { echo "installed_readme_test: the installation has no README.md" >&2; exit 1; }

status=0
# Markdown links and images, [text](target): none to another site or an
# anchor is checked; the rest must be there beside the README.
while IFS= read -r target; do
  case "$target" in http://* | https://* | mailto:* | '#'*) continue ;; esac
  if [ ! -e "$(dirname "$readme")/${target%%#*}" ]; then
    echo "installed_readme_test: README.md links $target, which is not installed beside it" >&2
    status=1
  fi
done < <(grep -o '\]([^)]*)' "$readme" | sed 's/^\](\(.*\))$/\1/')

wide=$(perl -CSD -ne 'chomp; print "$.: ", length, " characters\n" if length > 80' "$readme")
if [ -n "$wide" ]; then
  echo "installed_readme_test: README.md lines over 80 characters:" >&2
  printf '%s\n' "$wide" >&2
  status=1
fi
[ $status -eq 0 ] && echo "installed_readme_test: README.md's links resolve where it is installed, its lines fit 80 columns"
exit $status
