# Small helpers so that test and benchmark targets are not copy-pasted.

# moxary_unity(<target>): compiles the target's sources in batches (a unity build), which cuts a cold
# build's compile time by about two thirds for libraries of many small sources. Sources of such a
# library must not define the same name at file scope (anonymous namespaces included).
option(MOXARY_UNITY "Compile the larger libraries as unity builds" ON)
function(moxary_unity target)
    if(MOXARY_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
endfunction()

# moxary_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [FIXTURES <dir>] [ENV ...])
# One GoogleTest program, its tests discovered into CTest with the given labels.
# FIXTURES passes a folder to the tests as the compile definition MOXARY_FIXTURES_DIR.
function(moxary_add_test name)
    cmake_parse_arguments(ARG "" "FIXTURES;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main moxary_warnings)
    if(ARG_FIXTURES)
        target_compile_definitions(${name} PRIVATE MOXARY_FIXTURES_DIR="${ARG_FIXTURES}")
    endif()
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set(props LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_ENV)
        list(APPEND props ENVIRONMENT "${ARG_ENV}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# moxary_add_benchmark(<name> SOURCES ... [LIBS ...])
# A Google Benchmark program: built with everything, never run by CTest.
function(moxary_add_benchmark name)
    if(NOT MOXARY_BUILD_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main moxary_warnings)
endfunction()

# moxary_add_fuzzer(<name> SOURCES ... [LIBS ...])
# A libFuzzer target, built only with clang and MOXARY_FUZZ on; CI does not run it.
function(moxary_add_fuzzer name)
    if(NOT MOXARY_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
