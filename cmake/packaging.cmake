# The Debian package: `cpack -G DEB` in a build directory makes
# lexibox_<version>-1_<arch>.deb from what `cmake --install` puts in place.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexibox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "LEXIBOX developers")
set(CPACK_PACKAGE_CONTACT "LEXIBOX developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for the text terminal")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME lexibox)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "LEXIBOX developers")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The control file's long description; CPack puts the summary line first and
# indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "LEXIBOX keeps lists of word/definition pairs in small list files of the
current directory and quizzes you on them: it shows a definition, you type
the word, and every word answered wrong comes back in random order until
each one has been answered right once. The function keys type the French
accented letters. It runs on an 80x25 screen of any terminal.")
# dpkg-shlibdeps reads the libraries the binary really links and turns them
# into the Depends line, so it can never fall out of step with the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is loaded at run time, where dpkg-shlibdeps cannot see it;
# CPack adds the libraries it finds to this line. 1.0.16 is the oldest version
# with every function the speaker looks up (the library's symbols file).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2 (>= 1.0.16)")

# Debian ships manual pages compressed with gzip -9n; `cmake --install` keeps
# the plain page, and only the package's staging tree gets the compressed one.
set(LEXIBOX_COMPRESS_MAN_SCRIPT ${CMAKE_BINARY_DIR}/compress-man-pages.cmake)
file(WRITE ${LEXIBOX_COMPRESS_MAN_SCRIPT} [=[
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man[1-9]/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9n -f "${page}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not compress ${page}")
  endif()
endforeach()
]=])
set(CPACK_PRE_BUILD_SCRIPTS ${LEXIBOX_COMPRESS_MAN_SCRIPT})

include(CPack)
