# Compiles the one-file host below C++23 and expects exactly the library's
# own message, not a cascade of errors from the headers. Run as
#   cmake -DCXX=<compiler> -DINCLUDE_DIR=<headers> -DSOURCE=<main.cpp> -P old_standard.cmake
foreach(var CXX INCLUDE_DIR SOURCE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

execute_process(COMMAND "${CXX}" -std=c++20 -fsyntax-only -I "${INCLUDE_DIR}" "${SOURCE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "a C++20 compile of ${SOURCE} succeeded")
endif()
if(NOT output MATCHES "zelvo UI needs C\\+\\+23")
    message(FATAL_ERROR "no clear message below C++23:\n${output}")
endif()
# The message itself, then the fatal stop that ends the compile.
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors count)
if(count GREATER 2)
    message(FATAL_ERROR "${count} errors below C++23, a cascade:\n${output}")
endif()
message(STATUS "below C++23: ${count} error lines, the first one the library's")
