# Compile options of this repository's own targets (the library, tests, fuzz
# models, benchmarks, examples); none of them is exported to hosts.

# IEEE 754 arithmetic in the target's files, whatever options reach them (a
# host's CMAKE_CXX_FLAGS or add_compile_options() through add_subdirectory):
# every product and sum rounded by itself, in the grouping the code writes.
# Target options follow those on the command line. With both compilers
# -fno-fast-math resets every part of -ffast-math (reassociation,
# reciprocals, signed zeros, finite-only, also each given alone, and clang's
# -ffp-model=fast and -Ofast), but not contraction, which both compilers
# allow by default (GCC in its GNU dialects, clang within an expression):
# -ffp-contract=off goes after it. Tests and models get the same, so that
# the reference values they compute in plain C++ round as the library does.
function(zelvo_ui_use_ieee_arithmetic target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-fno-fast-math -ffp-contract=off>)
endfunction()

function(zelvo_ui_set_warnings target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion -Wimplicit-fallthrough>
    )
    if(ZELVO_UI_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Werror>)
    endif()
endfunction()

# Both, for every target of this repository.
function(zelvo_ui_own_target target)
    zelvo_ui_use_ieee_arithmetic(${target})
    zelvo_ui_set_warnings(${target})
endfunction()
