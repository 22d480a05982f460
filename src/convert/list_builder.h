// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "convert/list_text_reader.h"
#include "lists/byte_source.h"

namespace lexibox {

// Reads a list from the text of `raw` (UTF-8 unless an encoding is given or
// a byte-order mark shows one), record by record: the headers and the
// comment line before the pairs, then each record as a pair; every text
// checked against the limits of a list file and turned into code page 437.
// `source` names the input in messages.
ImportResult buildList(ByteSource& raw, std::string_view source, const ImportOptions& options);

}  // namespace lexibox
