# Compiles and runs the one-file host with -std=c++23 and the flags pkg-config
# gives for the installed zelvo_ui.pc. Run as
#   cmake -DPKG_CONFIG=<pkg-config> -DCXX=<compiler> -DPC_DIR=<dir of zelvo_ui.pc>
#         -DSOURCE=<main.cpp> -DOUTPUT=<program> [-DEXTRA_FLAGS=<flags>] -P pkg_config.cmake
# EXTRA_FLAGS carries the build's own flags (sanitizers, -march) so that the
# program links against a library built the same way.
foreach(var PKG_CONFIG CXX PC_DIR SOURCE OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

# Only the installed file: a zelvo_ui.pc elsewhere on the machine must not answer.
set(ENV{PKG_CONFIG_LIBDIR} "${PC_DIR}")
unset(ENV{PKG_CONFIG_PATH})
foreach(what cflags libs)
    execute_process(COMMAND "${PKG_CONFIG}" --${what} zelvo_ui
        RESULT_VARIABLE result OUTPUT_VARIABLE ${what} OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "pkg-config --${what} zelvo_ui failed: ${result}")
    endif()
    message(STATUS "${what}: ${${what}}")
endforeach()
# The host picks its own language standard (C++23 or later) and its own
# floating-point options: the package sets neither.
if(cflags MATCHES "-std=|fp-contract|fast-math")
    message(FATAL_ERROR "Cflags impose the host's language or floating-point options: ${cflags}")
endif()

separate_arguments(cflags UNIX_COMMAND "${cflags}")
separate_arguments(libs UNIX_COMMAND "${libs}")
separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
execute_process(COMMAND "${CXX}" -std=c++23 ${extra} ${cflags} "${SOURCE}" -o "${OUTPUT}" ${libs}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "compile failed: ${result}")
endif()
execute_process(COMMAND "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OUTPUT} exited with ${result}")
endif()
