# The two libraries' sources and the core library itself. Included by the
# application's build (CMakeLists.txt) and by the fuzz build (fuzz/), with
# VARENA_SRC naming the src/ folder.
#
# varena_core: records, clients, state holders, controllers, the real-time
# client and the platform layers that need no widgets. Qt Widgets and the
# widget modules are not on its link line, so their headers are not on its
# include path; cmake/no_widgets/ also stops a widget header reached by its
# module path (<QtWidgets/QLabel>) with an #error.
# varena_ui: app/ and widgets/ (one folder per capability, with common/ and
# theme/ under them all). The top folder of a file says its
# library; nothing is listed by hand.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Network WebSockets Multimedia)
find_package(QCoro6 REQUIRED COMPONENTS Core Network WebSockets)
find_package(Qt6Keychain REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
qcoro_enable_coroutines()

# Folders of src/ whose files are all UI.
set(VARENA_UI_DIRS app widgets)
file(GLOB_RECURSE _varena_sources CONFIGURE_DEPENDS "${VARENA_SRC}/*.cpp" "${VARENA_SRC}/*.h")
set(VARENA_CORE_SOURCES "")
set(VARENA_UI_SOURCES "")
foreach(_src IN LISTS _varena_sources)
    file(RELATIVE_PATH _rel "${VARENA_SRC}" "${_src}")
    string(REGEX MATCH "^[^/]+" _top "${_rel}")
    if(_rel STREQUAL "main.cpp")
        continue()
    elseif(_top IN_LIST VARENA_UI_DIRS)
        list(APPEND VARENA_UI_SOURCES "${_src}")
    else()
        list(APPEND VARENA_CORE_SOURCES "${_src}")
    endif()
endforeach()

# The test configuration builds both libraries shared (VARENA_SHARED_LIBS):
# one copy of the code for the thirty test programs instead of one each,
# which keeps the sanitizer build's size on disk in hand. The application
# and the fuzz build link them statically.
if(VARENA_SHARED_LIBS)
    set(VARENA_LIBRARY_TYPE SHARED)
else()
    set(VARENA_LIBRARY_TYPE STATIC)
endif()

add_library(varena_core ${VARENA_LIBRARY_TYPE} ${VARENA_CORE_SOURCES})
target_include_directories(varena_core PUBLIC "${VARENA_SRC}")
target_include_directories(varena_core BEFORE PRIVATE "${CMAKE_CURRENT_LIST_DIR}/no_widgets")
target_link_libraries(varena_core PUBLIC
    Qt6::Core Qt6::Gui Qt6::Network Qt6::WebSockets Qt6::Multimedia
    QCoro6::Core QCoro6::Network QCoro6::WebSockets
    qt6keychain nlohmann_json::nlohmann_json)
