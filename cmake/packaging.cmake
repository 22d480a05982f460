# SPDX-License-Identifier: MIT
# What an installation carries beside the program, the manual page and the
# completion: the README, which the manual page points to, in the
# documentation directory. The Debian package is made from packaging/debian/
# (tools/debian-source), which adds the copyright file and the changelog.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
