# Fails when the disassembly of LIBRARY holds a fused multiply-add instruction.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
    OUTPUT_VARIABLE disassembly RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t]v?fn?m(add|sub)[a-z0-9]*[ \t]" found "${disassembly}")
if(found)
    list(LENGTH found count)
    message(FATAL_ERROR "${count} fused multiply-add instruction(s) in ${LIBRARY}: ${found}")
endif()
message(STATUS "no fused multiply-add in ${LIBRARY}")
