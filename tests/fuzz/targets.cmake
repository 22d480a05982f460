# SPDX-License-Identifier: MIT
# The fuzz targets, NAME for NAME_fuzz.cpp and its corpus corpus/NAME. A new
# target is added here; the fuzzing build and the corpus replay both read it.
set(LEXIBOX_FUZZ_TARGETS
  import_html
  import_parser
  item_parser
  key_decoder
  list_reader
  screen
)
