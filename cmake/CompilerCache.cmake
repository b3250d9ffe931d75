# ccache, when installed, in front of the compiler. Precompiled headers are
# cached only with the sloppiness "pch_defines,time_macros" (added here to
# whatever the user's configuration sets) and, for GCC, -fpch-preprocess;
# without them every file that uses one would be compiled again each time.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    execute_process(COMMAND "${CCACHE_PROGRAM}" --get-config sloppiness
        OUTPUT_VARIABLE _varena_sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE " " "" _varena_sloppiness "${_varena_sloppiness}")
    string(REPLACE "," ";" _varena_sloppiness "${_varena_sloppiness}")
    list(APPEND _varena_sloppiness pch_defines time_macros)
    list(REMOVE_ITEM _varena_sloppiness "")
    list(REMOVE_DUPLICATES _varena_sloppiness)
    list(JOIN _varena_sloppiness "," _varena_sloppiness)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env "CCACHE_SLOPPINESS=${_varena_sloppiness}" "${CCACHE_PROGRAM}")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fpch-preprocess)
    endif()
endif()
