# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build directory (or the `package`
# workflow preset) makes lexibox_<version>_<arch>.deb from what
# `cmake --install` puts in place, plus the files Debian's policy asks of every
# package: the copyright file and the compressed changelog.

# The project has no mailing list or domain of its own yet. The default says so
# plainly with a domain that can never exist (the reserved .invalid), rather
# than inventing a list that looks real; whoever distributes the package sets
# their own working address here.
set(LEXIBOX_UPSTREAM_CONTACT "The LEXIBOX developers <developers@lexibox.invalid>"
    CACHE STRING "Upstream-Contact of the copyright file: the project, Name <address>")
set(LEXIBOX_MAINTAINER "${LEXIBOX_UPSTREAM_CONTACT}"
    CACHE STRING "Maintainer field of the Debian package: whoever builds it, Name <address>")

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
# The package's version is the project's own, without a Debian revision (a
# native version), so that a distribution's packaging of the same release,
# 1.1-1, supersedes it. Its changelog is the project's NEWS, kept in the
# Debian changelog's form, since lintian reads a native package's changelog
# as one; its newest entry must be this version.
file(STRINGS ${CMAKE_SOURCE_DIR}/NEWS newest_entry LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT newest_entry MATCHES "^lexibox \\(${version_pattern}\\) ")
  message(FATAL_ERROR "NEWS: the newest entry is not for version ${PROJECT_VERSION}")
endif()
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
can be exported as UTF-8 text and imported from the separated text that
spreadsheets, editors and flashcard programs write. The program draws an
80x25 screen on any terminal of 80 columns and 24 rows or more, row 25
only when there is room for it.")
# dpkg-shlibdeps reads the libraries the binary really links and turns them
# into the Depends line, so it can never fall out of step with the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is loaded at run time, at the first tone, and the program
# plays in silence without it: recommended, not required. 1.0.16 is the oldest
# version with every function the speaker looks up (the library's symbols file).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2 (>= 1.0.16)")
# The HTML library is loaded at the first HTML field of an import, so
# dpkg-shlibdeps cannot see it; an import of such fields needs it, so it is
# required, at the version the library's shlibs file names for its ABI.
# dpkg-shlibdeps' findings are added after it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgumbo1 (>= 0.10.1+dfsg)")

# The machine-readable copyright file, in every installation.
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The README, which the manual page points to, and the changelog, both
# compressed by the staging script as Debian's policy asks of documentation.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What the staging script needs, handed over through CPack's configuration.
set(CPACK_LEXIBOX_CHANGELOG ${CMAKE_SOURCE_DIR}/NEWS)
set(CPACK_LEXIBOX_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_LEXIBOX_STRIP ${CMAKE_STRIP})
set(CPACK_LEXIBOX_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_LEXIBOX_DEBUG_FILE ${CMAKE_BINARY_DIR}/lexibox.debug)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package-staging.cmake)

include(CPack)
