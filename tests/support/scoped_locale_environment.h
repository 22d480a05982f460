// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace lexibox::test_support {

// Sets LC_ALL to `locale` while the object lives, as a user's environment
// would, so that what the program reads from the user's locale is the test's
// choice; the old value comes back when it goes.
class ScopedLocaleEnvironment {
 public:
  explicit ScopedLocaleEnvironment(const std::string& locale);
  ~ScopedLocaleEnvironment();
  ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
  ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

 private:
  std::optional<std::string> previous_;  // LC_ALL before, if it was set
};

}  // namespace lexibox::test_support
