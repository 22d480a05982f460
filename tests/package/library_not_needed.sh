#!/bin/sh
# SPDX-License-Identifier: MIT
# The libraries that the program loads only where it needs them (the sound
# library at the first tone, the HTML library at the first HTML field) must
# not be asked of the loader at every start. Fails when the binary's dynamic
# section names the library STEM, and when that section cannot be read at
# all (so that a broken check never passes).
#   library_not_needed.sh BINARY STEM
set -eu
binary=$1
stem=$2
dynamic=$(readelf --dynamic "$binary")
needed=$(printf '%s\n' "$dynamic" | grep '(NEEDED)' || true)
if [ -z "$needed" ]; then
  echo "no NEEDED entries read from $binary" >&2
  exit 1
fi
if printf '%s\n' "$needed" | grep -q "\[$stem"; then
  echo "$binary is linked against $stem:" >&2
  printf '%s\n' "$needed" >&2
  exit 1
fi
printf '%s\n' "$needed"
