# Fails unless the library's dynamic symbol table defines exactly the entry point and the version.
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only -C "${LIBRARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "[0-9a-f]+ [A-Za-z] " "" symbols "${symbols}")
string(STRIP "${symbols}" symbols)
string(REPLACE "\n" ";" symbols "${symbols}")
set(expected
    "Brindlet::PluginController::runActionWithDictionary[abi:cxx11](std::basic_string_view<char, std::char_traits<char> >, Brindlet::Command&)"
    "Brindlet::version()")
list(SORT symbols)
if(NOT symbols STREQUAL expected)
    message(FATAL_ERROR "Unexpected exported symbols:\n${symbols}")
endif()
