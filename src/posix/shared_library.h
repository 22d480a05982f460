// SPDX-License-Identifier: MIT
#pragma once

#include <dlfcn.h>

#include <optional>

namespace lexibox {

// Opens the shared library `file` at run time, with every symbol bound at
// once and none of them visible to other libraries; nullptr where it cannot
// be opened (dlerror() says why). For libraries that only some paths need:
// a start that never takes those paths neither maps nor relocates them.
inline void* openSharedLibrary(const char* file) {
  return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

// Points `symbol` (a function or object pointer) at the library's symbol
// `name`; false where the library has none.
template <typename Symbol>
bool lookUpSymbol(void* library, const char* name, Symbol& symbol) {
  symbol = reinterpret_cast<Symbol>(dlsym(library, name));
  return symbol != nullptr;
}

// Opens `file` and fills a `Table` of its symbols with
// `lookUpAll(library, table)`, which says whether it found every one; nothing
// where the library cannot be opened or lacks any of them, so that a table
// never has holes. A library that loads stays loaded for the program's life:
// the table points into it.
template <typename Table, typename LookUpAll>
std::optional<Table> loadSymbolTable(const char* file, LookUpAll lookUpAll) {
  void* library = openSharedLibrary(file);
  if (library == nullptr) return std::nullopt;
  Table table{};
  if (!lookUpAll(library, table)) {
    dlclose(library);
    return std::nullopt;
  }
  return table;
}

}  // namespace lexibox
