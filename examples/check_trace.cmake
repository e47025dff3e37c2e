# Runs the example host into a fresh directory and compares its trace with
# the committed one. Arguments: -DEXAMPLE=<program> -DOUT_DIR=<dir>
# -DEXPECTED=<expected_trace.txt>.
file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(COMMAND "${EXAMPLE}" "${OUT_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "zelvo_ui_example failed: ${result}")
endif()
if(NOT EXISTS "${OUT_DIR}/frame_00.svg")
    message(FATAL_ERROR "zelvo_ui_example wrote no frame_00.svg into ${OUT_DIR}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol "${OUT_DIR}/trace.txt" "${EXPECTED}"
    RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${OUT_DIR}/trace.txt differs from ${EXPECTED}")
endif()
