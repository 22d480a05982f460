#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A distribution builds in the unpacked release itself: its debian/ beside the
# sources (debian/rules a makefile with a shebang and no licence line) and a
# configured build tree in obj-<triplet>/, full of generated CMake files and
# the compiler probe's .cpp. The tree checks must read the release's own files
# only and pass there. Run on a release tree copied from this one (its files
# and a MANIFEST, as tools/make-dist ships it).
#   debian_build_in_tree_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/lexibox"
mkdir "$tree"

fail() {
  echo "debian_build_in_tree_test: $*" >&2
  exit 1
}

"$source_dir/tools/tracked-files" "$source_dir" >"$scratch/files"
(cd "$source_dir" && tar --create --null --files-from="$scratch/files") | tar --extract -C "$tree"
tr '\0' '\n' <"$scratch/files" >"$tree/MANIFEST"

mkdir "$tree/debian"
printf '#!/usr/bin/make -f\n%%:\n\tdh $@ --buildsystem=cmake+ninja\n' >"$tree/debian/rules"
chmod +x "$tree/debian/rules"
build="$tree/obj-x86_64-linux-gnu"
if ! cmake -S "$tree" -B "$build" -G Ninja -DLEXIBOX_TESTS=OFF >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  fail "the copy does not configure"
fi
# What made the checks fail before: sources and scripts no list names.
find "$build" -name '*.cpp' | grep -q . || fail "the build tree holds no generated .cpp: nothing is tested"
find "$build" -name '*.cmake' | grep -q . || fail "the build tree holds no generated .cmake: nothing is tested"

for check in check-spdx check-sources; do
  "$tree/tools/$check" "$tree" || fail "$check fails beside a Debian build"
done
"$tree/tools/check-layers" "$tree/src" || fail "check-layers fails beside a Debian build"

# And each still reads the release's files: one unmarked, unlisted file that
# MANIFEST names fails the licence and source checks.
printf 'int stray;\n' >"$tree/src/text/stray.cpp"
echo src/text/stray.cpp >>"$tree/MANIFEST"
"$tree/tools/check-spdx" "$tree" >/dev/null 2>&1 && fail "check-spdx passed a listed file without its licence line"
"$tree/tools/check-sources" "$tree" >/dev/null 2>&1 && fail "check-sources passed a listed file no build list names"
echo "debian_build_in_tree_test: the tree checks pass beside debian/ and obj-x86_64-linux-gnu/"
