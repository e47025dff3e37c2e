# Fails when a zelvo_fold_* function of OBJECT holds arithmetic or a call:
# its inline formula was not expanded in place and folded to a constant.
#   cmake -DOBJDUMP=<objdump> -DOBJECT=<folds.o> -P check_folds.cmake
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${OBJECT}
    OUTPUT_VARIABLE disassembly RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${OBJECT}")
endif()
string(REGEX MATCHALL "<zelvo_fold_[a-z0-9_]+>:" functions "${disassembly}")
list(LENGTH functions count)
if(count LESS 5)
    message(FATAL_ERROR "found ${count} of the 5 zelvo_fold_* functions in ${OBJECT}")
endif()
# One function per block: from its label to the next blank line.
string(REPLACE "\n\n" ";" blocks "${disassembly}")
foreach(block IN LISTS blocks)
    if(block MATCHES "<(zelvo_fold_[a-z0-9_]+)>:")
        set(name ${CMAKE_MATCH_1})
        if(block MATCHES "[ \t](v?(add|sub|mul|div)[sp][sd]|v?fn?m(add|sub)[a-z0-9]*|call|jmp)[ \t]")
            message(FATAL_ERROR "${name} is not folded to a constant (${CMAKE_MATCH_1}):\n${block}")
        endif()
    endif()
endforeach()
message(STATUS "every zelvo_fold_* function folds to a constant")
