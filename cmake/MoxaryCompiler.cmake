# Compiler settings shared by every target of the repository.

find_program(MOXARY_CCACHE ccache)
if(MOXARY_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${MOXARY_CCACHE}")
endif()

# Project code compiles warning-free; third-party headers come in as system includes.
add_library(moxary_warnings INTERFACE)
target_compile_options(moxary_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)

if(MOXARY_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Debian's GCC 12 warns falsely inside libstdc++ with optimisation on.
    target_compile_options(moxary_warnings INTERFACE -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
endif()

if(MOXARY_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Libraries carry coverage for the fuzzers that link them.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
