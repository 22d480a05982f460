// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexibox {

// The file of the list typed as `typed` (code page 437 bytes) in the current
// directory, the one name that every open and every save of that list uses,
// so that the locale it was saved under never makes one list two files. The
// first that exists of: NAME.vcb with the name in UTF-8, then in the typed
// bytes themselves (saved under a locale that is no UTF-8 one, or by an older
// system), then NAME.VCB in the same two spellings, then the first, in
// sorted order, of the list files whose suffix has any other case. With none
// of them there, the UTF-8 name with .vcb: where a new list is saved, and
// where an open fails.
std::string listFileOf(std::string_view typed);

// The same for a name that cannot have been typed (a command line's name that
// is no UTF-8, or holds a letter code page 437 lacks): that name's very
// bytes, with the suffix in the same order of cases.
std::string listFileNamedByBytes(std::string_view name);

}  // namespace lexibox
