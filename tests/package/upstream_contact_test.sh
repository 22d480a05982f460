#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A distributor who puts their own address in the Maintainer field must not
# become the project's Upstream-Contact: the copyright file names upstream
# from its own setting. Configures the program alone in a scratch directory
# with a distributor's maintainer, then reads both fields.
#   upstream_contact_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
distributor="Dana Distributor <dana@distribution.example>"

build="$scratch/build"
if ! cmake -S "$source_dir" -B "$build" -G Ninja -DLEXIBOX_TESTS=OFF \
       "-DLEXIBOX_MAINTAINER=$distributor" >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  exit 1
fi
contact=$(sed -n 's/^Upstream-Contact: //p' "$build/copyright")
maintainer=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
echo "Maintainer: $maintainer"
echo "Upstream-Contact: $contact"
[ "$maintainer" = "$distributor" ] || { echo "the Maintainer field is not the one given" >&2; exit 1; }
[ -n "$contact" ] || { echo "the copyright file names no Upstream-Contact" >&2; exit 1; }
[ "$contact" != "$distributor" ] || { echo "the distributor became the Upstream-Contact" >&2; exit 1; }
