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
# The page shows every frame, the last one included.
file(READ "${OUT_DIR}/index.html" index)
file(STRINGS "${OUT_DIR}/trace.txt" headers REGEX "^frame_[0-9]+\\.svg: ")
foreach(header IN LISTS headers)
    string(REGEX MATCH "^frame_[0-9]+\\.svg" frame "${header}")
    string(FIND "${index}" "<img src=\"${frame}\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "index.html does not show ${frame}")
    endif()
    # Each frame carries its own event line as a caption.
    file(READ "${OUT_DIR}/${frame}" svg)
    string(REGEX REPLACE "^frame_[0-9]+\\.svg: " "" event "${header}")
    string(FIND "${svg}" "${event}</text>" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${frame} does not carry its event line: ${header}")
    endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol "${OUT_DIR}/trace.txt" "${EXPECTED}"
    RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${OUT_DIR}/trace.txt differs from ${EXPECTED}")
endif()
