# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build directory (or the `package`
# workflow preset) makes lexibox_<version>-1_<arch>.deb from what
# `cmake --install` puts in place, plus the files Debian's policy asks of every
# package: the copyright file and the compressed Debian changelog.

# The project has no mailing list or domain of its own yet. The default says so
# plainly with a domain that can never exist (the reserved .invalid), rather
# than inventing a list that looks real; whoever distributes the package sets
# their own working address here.
set(LEXIBOX_MAINTAINER "The LEXIBOX developers <developers@lexibox.invalid>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexibox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The LEXIBOX developers")
set(CPACK_PACKAGE_CONTACT "${LEXIBOX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for the text terminal")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripping happens in the staging script below, which also takes the
# .comment section out and keeps the debug symbols beside the package.
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_PACKAGE_NAME lexibox)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LEXIBOX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The package's version is the newest entry of its Debian changelog, whose
# upstream part must be the project's version.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog.in newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^lexibox \\(${PROJECT_VERSION}-([0-9]+)\\)")
  message(FATAL_ERROR "packaging/changelog.in: the newest entry is not for version ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The control file's long description; CPack puts the summary line first and
# indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "LEXIBOX helps you learn vocabulary, for instance French words, at the
text terminal. You type a list of word/definition pairs and save it with a
one-line comment as a small list file in the current directory. LEXIBOX
then quizzes you on it: it shows a definition, you type the word, and every
word answered wrong comes back in random order until each one has been
answered right once; a summary counts the wrong answers.
.
The function keys type the French accented letters, a keyboard that types
them directly works as well, and a short tone marks a wrong answer. Lists
can be exported as UTF-8 text and imported from tab- or comma-separated
text. The program draws an 80x25 screen on any terminal of that size.")
# dpkg-shlibdeps reads the libraries the binary really links and turns them
# into the Depends line, so it can never fall out of step with the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is loaded at run time, at the first tone, and the program
# plays in silence without it: recommended, not required. 1.0.16 is the oldest
# version with every function the speaker looks up (the library's symbols file).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2 (>= 1.0.16)")

# The machine-readable copyright file, in every installation.
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian changelog belongs to the package alone; the staging script
# compresses it into the package's documentation folder.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)

# What the staging script needs, handed over through CPack's configuration.
set(CPACK_LEXIBOX_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.Debian)
set(CPACK_LEXIBOX_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_LEXIBOX_STRIP ${CMAKE_STRIP})
set(CPACK_LEXIBOX_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_LEXIBOX_DEBUG_FILE ${CMAKE_BINARY_DIR}/lexibox.debug)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package-staging.cmake)

include(CPack)
