# SPDX-License-Identifier: MIT
# The compiler and linker flags a Debian package build uses, as dpkg-buildflags
# gives them with every hardening feature on: _FORTIFY_SOURCE, the strong stack
# protector, read-only relocations bound at start (relro, now) and, through the
# compiler's default, a position-independent executable. Taken from the tool
# rather than written out, so that they follow the distribution's own policy.

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# Reads one flag variable (CPPFLAGS, CXXFLAGS, LDFLAGS) into `out`.
function(lexibox_debian_flags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${variable}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

lexibox_debian_flags(CPPFLAGS debian_cppflags)
lexibox_debian_flags(CXXFLAGS debian_cxxflags)
lexibox_debian_flags(LDFLAGS debian_ldflags)
# Two features that newer dpkg-buildflags give under hardening=+all, and that
# hardening-check looks for, came after the tool of Debian 12: stack clash
# protection and control-flow protection. Added here where the tool left them out.
include(CheckCXXCompilerFlag)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|amd64|i.86")
  set(control_flow_flag -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
  set(control_flow_flag -mbranch-protection=standard)
endif()
foreach(flag -fstack-clash-protection ${control_flow_flag})
  string(MAKE_C_IDENTIFIER "LEXIBOX_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported} AND NOT debian_cxxflags MATCHES "(^| )${flag}( |$)")
    string(APPEND debian_cxxflags " ${flag}")
  endif()
endforeach()

# CMake has no separate preprocessor flags, so they join the compiler's.
string(APPEND CMAKE_CXX_FLAGS " ${debian_cppflags} ${debian_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_ldflags}")
message(STATUS "Debian build flags: ${CMAKE_CXX_FLAGS} | ${CMAKE_EXE_LINKER_FLAGS}")
