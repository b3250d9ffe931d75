# varena_test_needs_own_program(<test file> <out var>): true when the file
# cannot be compiled inside a namespace with other test files: it declares
# a metatype or specialises a template (both belong to the global
# namespace), or defines a macro it does not undefine at its end (which
# would reach the files compiled after it). A main of its own is no reason:
# inside the file's namespace it is the function the program calls, as
# QTEST_MAIN's is.
function(varena_test_needs_own_program source out)
    set(_own FALSE)
    file(STRINGS "${source}" _found REGEX "Q_DECLARE_METATYPE|template[ \t]*<>")
    if(_found)
        set(_own TRUE)
    endif()
    file(STRINGS "${source}" _defines REGEX "^[ \t]*#[ \t]*define[ \t]+[A-Za-z_0-9]+")
    foreach(_define IN LISTS _defines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_0-9]+).*" "\\1" _macro "${_define}")
        file(STRINGS "${source}" _undef REGEX "^[ \t]*#[ \t]*undef[ \t]+${_macro}[ \t]*$")
        if(NOT _undef)
            set(_own TRUE)
        endif()
    endforeach()
    set(${out} ${_own} PARENT_SCOPE)
endfunction()
