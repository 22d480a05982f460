// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "lists/list_file_name.h"

namespace lexibox {

// The file to open for the list the user typed as `typed` (code page 437
// bytes), in the current directory: NAME.vcb with the name as the file
// system spells it; when there is none, the typed bytes themselves (files
// from older systems), then NAME.VCB, then the first, in sorted order, of the
// list files whose suffix has any other case. With none of them there, the
// first name, whose opening then fails.
std::string listFileToOpen(std::string_view typed, NameEncoding encoding);

}  // namespace lexibox
