# Installs the library's build tree into a fresh prefix and checks the layout
# hosts rely on. Run as
#   cmake -DBUILD_DIR=<build tree> -DSOURCE_DIR=<source tree> -DPREFIX=<prefix>
#         -DLIBDIR=<lib dir> -DINCLUDEDIR=<include dir> -P install.cmake
foreach(var BUILD_DIR SOURCE_DIR PREFIX LIBDIR INCLUDEDIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

# The public headers, and nothing else under include/zelvo_ui (no
# src/detail internals).
set(headers
    zelvo_ui_platform.hpp
    zelvo_ui_transform.hpp
    zelvo_ui_canvas.hpp
    zelvo_ui_draw.hpp
    zelvo_ui_interactable.hpp
    zelvo_ui_dragdrop.hpp
)
file(GLOB_RECURSE installed_headers RELATIVE "${PREFIX}/${INCLUDEDIR}/zelvo_ui" "${PREFIX}/${INCLUDEDIR}/*")
list(SORT installed_headers)
set(sorted_headers ${headers})
list(SORT sorted_headers)
if(NOT installed_headers STREQUAL sorted_headers)
    message(FATAL_ERROR "installed headers ${installed_headers}, want ${sorted_headers}")
endif()
set(expected
    ${LIBDIR}/libzelvo_ui.a
    ${LIBDIR}/cmake/zelvo_ui/zelvo_uiConfig.cmake
    ${LIBDIR}/cmake/zelvo_ui/zelvo_uiConfigVersion.cmake
    ${LIBDIR}/cmake/zelvo_ui/zelvo_uiTargets.cmake
    ${LIBDIR}/pkgconfig/zelvo_ui.pc
)
foreach(header IN LISTS headers)
    list(APPEND expected ${INCLUDEDIR}/zelvo_ui/${header})
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
list(LENGTH expected count)
message(STATUS "installed ${count} files into ${PREFIX}")
