# Run as a script at every build: writes OUTPUT, a header defining TELMARA_BUILD_NUMBER, and
# touches it only when the number changed, so that a new commit recompiles the one file that
# includes it and nothing else.
#   NUMBER      the configured build number; empty: count the commits of the checkout
#   SOURCE_DIR  the sources; counted only when they are the top of a git checkout
#   GIT         the git program, if any
#   OUTPUT      the header to write

cmake_minimum_required(VERSION 3.25)

if(NUMBER STREQUAL "")
  set(NUMBER 0)
  if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE top_result
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(top_result EQUAL 0)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${SOURCE_DIR}" source)
    endif()
    # Sources unpacked somewhere inside another checkout are not that checkout's build.
    if(top_result EQUAL 0 AND top STREQUAL source)
      execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-list --count HEAD
                      OUTPUT_VARIABLE count RESULT_VARIABLE count_result
                      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(count_result EQUAL 0 AND count MATCHES "^[0-9]+$")
        set(NUMBER ${count})
      endif()
    endif()
  endif()
endif()

string(CONCAT header "#pragma once\n"
                     "// Generated at build time by cmake/BuildNumber.cmake.\n"
                     "#define TELMARA_BUILD_NUMBER @NUMBER@\n")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${header}" @ONLY)
