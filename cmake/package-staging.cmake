# SPDX-License-Identifier: MIT
# Run by CPack on the package's staging tree, after `cmake --install` and before
# the .deb is built: puts the tree in the shape Debian's policy asks for.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "package staging failed: ${ARGN}")
  endif()
endfunction()

# The program: its debug symbols kept beside the package (found again through
# the build id, which stays), then stripped of symbols and of the compiler's
# .comment notes, which only tell which compiler built it.
file(GLOB programs "${root}/bin/*")
foreach(program IN LISTS programs)
  run(${CPACK_LEXIBOX_OBJCOPY} --only-keep-debug "${program}" "${CPACK_LEXIBOX_DEBUG_FILE}")
  run(${CPACK_LEXIBOX_STRIP} --strip-all --remove-section=.comment --remove-section=.note "${program}")
endforeach()

# Manual pages are shipped compressed with gzip -9n (no name, no time stamp).
file(GLOB_RECURSE pages "${root}/share/man/man[1-9]/*.[1-9]")
foreach(page IN LISTS pages)
  run(gzip -9n -f "${page}")
endforeach()

# The changelog of a native package is changelog.gz, and documentation over
# 4 kB is compressed; both the same way.
set(docs "${root}/${CPACK_LEXIBOX_DOCDIR}")
file(MAKE_DIRECTORY "${docs}")
file(COPY_FILE "${CPACK_LEXIBOX_CHANGELOG}" "${docs}/changelog")
run(gzip -9n -f "${docs}/changelog")
file(SIZE "${docs}/README.md" readme_size)
if(readme_size GREATER 4096)
  run(gzip -9n -f "${docs}/README.md")
endif()
