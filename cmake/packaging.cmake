# SPDX-License-Identifier: MIT
# What an installation carries beside the program and the completion: the
# manual page, and the README, which the manual page points to, in the
# documentation directory. The Debian package is made from packaging/debian/
# (tools/debian-source), which adds the copyright file and the changelog.

# LEXIBOX_BUG_URL (the top CMakeLists.txt), when set, adds REPORTING BUGS.
set(manual_page ${CMAKE_SOURCE_DIR}/doc/lexibox.1)
if(LEXIBOX_BUG_URL)
  if(LEXIBOX_BUG_URL MATCHES "[ \t\n\\\"]")
    message(FATAL_ERROR "LEXIBOX_BUG_URL holds a blank, a quote or a backslash: ${LEXIBOX_BUG_URL}")
  endif()
  # The section goes before AUTHORS, as manual pages order them.
  file(READ ${manual_page} page)
  string(FIND "${page}" "\n.SH AUTHORS\n" authors)
  if(authors EQUAL -1)
    message(FATAL_ERROR "doc/lexibox.1 has no AUTHORS section to put REPORTING BUGS before")
  endif()
  string(REPLACE "\n.SH AUTHORS\n"
         "\n.SH \"REPORTING BUGS\"\nReport bugs at\n.UR ${LEXIBOX_BUG_URL}\n.UE .\n.SH AUTHORS\n"
         page "${page}")
  set(manual_page ${CMAKE_BINARY_DIR}/lexibox.1)
  file(WRITE ${manual_page} "${page}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/lexibox.1)
endif()
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
