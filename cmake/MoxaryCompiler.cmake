# Compiler settings shared by every target of the repository.

find_program(MOXARY_CCACHE ccache)
if(MOXARY_CCACHE)
    # Paths below the checkout are hashed relative to it and the build folder is not hashed, so a
    # fresh clone in another folder (CI) reuses what the last build cached. Compilations that use a
    # precompiled header are cacheable only with the PCH sloppiness.
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
        "CCACHE_SLOPPINESS=pch_defines,time_macros" "${MOXARY_CCACHE}")
endif()

# mold links the many test programs several times faster than the default linker.
find_program(MOXARY_MOLD mold)
if(MOXARY_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT MOXARY_FUZZ)
    add_link_options(-fuse-ld=mold)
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
