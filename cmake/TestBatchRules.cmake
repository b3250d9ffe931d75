# varena_test_needs_own_program(<test file> <out var>): true when the file
# cannot be compiled inside a namespace with other test files: it has a
# main of its own, declares a metatype or specialises a template (both
# belong to the global namespace), or defines a macro (which would reach
# the files compiled after it).
function(varena_test_needs_own_program source out)
    file(STRINGS "${source}" _found
        REGEX "int main[ \t]*\\(|Q_DECLARE_METATYPE|^[ \t]*#[ \t]*define|template[ \t]*<>")
    if(_found)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
