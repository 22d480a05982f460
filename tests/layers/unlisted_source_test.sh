#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/check-sources must pass on the real tree, fail on a .cpp file of each
# kind that no list names (naming that file), not count a name that appears
# only in a comment, and pass again once the file is listed.
#   unlisted_source_test.sh SOURCE_DIR
set -euo pipefail
check="$1/tools/check-sources"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$1/CMakeLists.txt" "$1/src" "$1/tests" "$1/bench" "$copy/"
# The copy is a release tree, whose MANIFEST names the files the check reads:
# listed again after each file is added.
track() { (cd "$copy" && find . -type f ! -name MANIFEST -printf '%P\n' | LC_ALL=C sort >MANIFEST); }
track

"$check" "$copy" >/dev/null || { echo "the real tree fails"; exit 1; }

for file in src/text/extra.cpp src/app/extra.cpp tests/unit/extra_test.cpp tests/e2e/extra_test.cpp \
            tests/e2e/probes/extra_probe.cpp tests/fuzz/extra_fuzz.cpp tests/support/extra.cpp \
            tests/support/pty/extra.cpp bench/extra_bench.cpp src/text/deeper/extra.cpp; do
  mkdir -p "$copy/${file%/*}"
  printf '// SPDX-License-Identifier: MIT\n' > "$copy/$file"
  track
  if output=$("$check" "$copy" 2>&1); then echo "unlisted $file passed"; exit 1; fi
  grep -q "^$file: " <<<"$output" || { echo "report does not name $file: $output"; exit 1; }
  rm "$copy/$file"
done

# A name in a comment lists nothing; the same name in the list does.
printf '// SPDX-License-Identifier: MIT\n' > "$copy/src/text/extra.cpp"
track
printf '# extra.cpp is not built yet\n' >> "$copy/src/text/CMakeLists.txt"
if "$check" "$copy" >/dev/null 2>&1; then echo "a name in a comment counted as listed"; exit 1; fi
printf 'target_sources(lexibox_text PRIVATE extra.cpp)\n' >> "$copy/src/text/CMakeLists.txt"
"$check" "$copy" >/dev/null || { echo "a listed file was refused"; exit 1; }
echo "unlisted sources caught"
