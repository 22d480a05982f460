#!/bin/sh
# SPDX-License-Identifier: MIT
# The program must start where the sound library is missing: the loader may
# not be asked for it. Fails when the binary's dynamic section names it, and
# when that section cannot be read at all (so that a broken check never passes).
#   sound_library_not_needed.sh BINARY
set -eu
binary=$1
dynamic=$(readelf --dynamic "$binary")
needed=$(printf '%s\n' "$dynamic" | grep '(NEEDED)' || true)
if [ -z "$needed" ]; then
  echo "no NEEDED entries read from $binary" >&2
  exit 1
fi
if printf '%s\n' "$needed" | grep -q 'libasound'; then
  echo "$binary is linked against the sound library:" >&2
  printf '%s\n' "$needed" >&2
  exit 1
fi
printf '%s\n' "$needed"
