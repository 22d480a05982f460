// SPDX-License-Identifier: MIT
#include "support/scoped_locale_environment.h"

#include <cstdlib>

namespace lexibox::test_support {

// Overrides LC_ALL for the whole process and undoes it on destruction, removing the variable again
// if it was not set before.
ScopedLocaleEnvironment::ScopedLocaleEnvironment(const std::string& locale) {
  // Copied before setenv, which may invalidate the pointer from getenv.
  if (const char* value = std::getenv("LC_ALL")) previous_ = value;
  ::setenv("LC_ALL", locale.c_str(), 1);
}

ScopedLocaleEnvironment::~ScopedLocaleEnvironment() {
  if (previous_) {
    ::setenv("LC_ALL", previous_->c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace lexibox::test_support
