# Builds an object library holding the application's Qt resources (prefix ":/").
# The file list is taken from what exists under assets/ at configure time.
function(varena_add_assets target)
    file(GLOB_RECURSE _assets CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
        "${CMAKE_SOURCE_DIR}/assets/fonts/*.ttf"
        "${CMAKE_SOURCE_DIR}/assets/images/*"
        "${CMAKE_SOURCE_DIR}/assets/sounds/*"
        "${CMAKE_SOURCE_DIR}/assets/icons/*")
    list(FILTER _assets EXCLUDE REGEX "(/\\.|README)")
    if(NOT "assets/fonts/Poppins-Regular.ttf" IN_LIST _assets)
        message(STATUS "assets/fonts/Poppins-Regular.ttf is missing: run ./scripts/setup to fetch the fonts")
    endif()
    set(_qrc "${CMAKE_BINARY_DIR}/varena_assets.qrc")
    set(_content "<RCC>\n  <qresource prefix=\"/\">\n")
    foreach(_f IN LISTS _assets)
        string(APPEND _content "    <file alias=\"${_f}\">${CMAKE_SOURCE_DIR}/${_f}</file>\n")
    endforeach()
    string(APPEND _content "  </qresource>\n</RCC>\n")
    file(CONFIGURE OUTPUT "${_qrc}" CONTENT "${_content}")
    add_library(${target} OBJECT "${_qrc}")
    target_link_libraries(${target} PRIVATE Qt6::Core)
endfunction()
