# Run as a script at build time (cmake -P): writes the source of one test
# program from several test files.
#
#   -DOUTPUT=<file.cpp> -DSOURCES=<test_a.cpp|test_b.cpp|...>
#
# The files are those of one folder of tests/. Every file's includes come
# first, so the headers are read once for all of them; then each file
# inside a namespace of its own, where its includes find their headers
# already read and its names (helpers, fixtures, its main, QTEST_MAIN's or
# its own) stay its own; then a main that runs the test named by the first
# argument as if it were a program of its own.
#
# A file that cannot live inside a namespace (a metatype declaration or a
# template specialisation, which belong to the global namespace, or a
# macro left defined, which would reach the files after it) is built as a
# program of its own; tests/CMakeLists.txt sorts the files when it is
# configured. The same test here stops the build should a file gain one of
# those since.

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/TestBatchRules.cmake")

string(REPLACE "|" ";" _sources "${SOURCES}")
set(_seen "")
set(_includes "")
set(_files "")
set(_table "")
foreach(_src IN LISTS _sources)
    get_filename_component(_name "${_src}" NAME_WE)
    varena_test_needs_own_program("${_src}" _alone)
    if(_alone)
        message(FATAL_ERROR "${_src} now has a metatype, a specialisation or a macro left defined: "
            "run cmake again so that it is built as a program of its own.")
    endif()
    # Q_INIT_RESOURCE declares the resources' function in the namespace it
    # is used in; every test program links the resources, which register
    # themselves when it starts.
    file(STRINGS "${_src}" _init REGEX "Q_INIT_RESOURCE")
    if(_init)
        message(FATAL_ERROR "${_src}: Q_INIT_RESOURCE is not needed (a test program's resources "
            "register themselves when it starts) and does not link inside a test batch.")
    endif()
    file(STRINGS "${_src}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line IN LISTS _lines)
        string(REGEX MATCH "[<\"][^>\"]+[>\"]" _header "${_line}")
        if(_header MATCHES "\\.moc\"$" OR _header IN_LIST _seen)
            continue()
        endif()
        list(APPEND _seen "${_header}")
        string(APPEND _includes "#include ${_header}\n")
    endforeach()
    string(APPEND _files "namespace varena_test_${_name} {\n#include \"${_src}\"\n}\n")
    string(APPEND _table "        {\"${_name}\", &varena_test_${_name}::main},\n")
endforeach()

set(_text "// Written by cmake/TestBatch.cmake at build time: do not edit.
${_includes}
${_files}
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    struct Test {
        const char *name;
        int (*run)(int, char **);
    };
    static const Test tests[] = {
${_table}    };
    for (const Test &test : tests) {
        if (argc < 2 || std::strcmp(argv[1], test.name) != 0)
            continue;
        // The test sees the command line of a program of its own, named
        // after it: Qt takes the application's name from argv[0].
        std::string self(argv[0]);
        const std::string::size_type slash = self.rfind('/');
        self = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + test.name;
        argv[1] = self.data();
        return test.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, \"usage: %s <test> [QtTest options]\\ntests:\\n\", argv[0]);
    for (const Test &test : tests)
        std::fprintf(stderr, \"  %s\\n\", test.name);
    return 2;
}
")

file(WRITE "${OUTPUT}.new" "${_text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
