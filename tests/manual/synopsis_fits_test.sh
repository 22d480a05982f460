#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual's SYNOPSIS lines fit an 80-column terminal: set at the width
# man gives it there (78 columns of text), it has the same lines as set on a
# line long enough for anything, so groff never had to wrap one of its own.
# A line left too long shows up as the lines that differ.
#   synopsis_fits_test.sh MANUAL_PAGE
set -euo pipefail
page=$1

synopsis_at() {
  groff -man -Tutf8 -P-c -P-u -P-b -rLL="$1"n "$page" 2>/dev/null |
    awk '/^SYNOPSIS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on && NF { $1 = $1; print }'
}
narrow=$(synopsis_at 78)
wide=$(synopsis_at 300)
if [ -z "$wide" ]; then
  echo "synopsis_fits_test: no SYNOPSIS found in $page" >&2
  exit 1
fi
if [ "$narrow" != "$wide" ]; then
  echo "synopsis_fits_test: SYNOPSIS wraps at 80 columns; as set there:" >&2
  diff <(echo "$wide") <(echo "$narrow") >&2 || true
  exit 1
fi
printf '%s\n' "$narrow"
