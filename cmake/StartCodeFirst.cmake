# The code a collapsed start runs, gathered at the front of the program's code: the kernel maps
# 64 KiB around every page a start touches, and the start's few hundred functions lie otherwise
# all over the program. The linker's own script for this compiler's links, with the list that
# tools/order_start_code.py writes (cmake/start-code.ld) first in .text; the code stays in one
# .text, where debuggers and profilers look for it.
set(ZORVEL_START_CODE ${PROJECT_SOURCE_DIR}/cmake/start-code.ld)
set(probe_source ${CMAKE_BINARY_DIR}/CMakeFiles/zorvel-link-probe.cpp)
file(WRITE ${probe_source} "int main() { return 0; }\n")
# With the project's own link flags: another linker chosen there (gold, lld) has no such script.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
separate_arguments(link_flags UNIX_COMMAND
  "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${build_type}}")
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} ${link_flags} -Wl,--verbose ${probe_source} -o
    ${CMAKE_BINARY_DIR}/CMakeFiles/zorvel-link-probe
  OUTPUT_VARIABLE linker_output ERROR_QUIET RESULT_VARIABLE probe_result)
string(FIND "${linker_output}" "==================================================" script_begin)
string(FIND "${linker_output}" "==================================================" script_end
  REVERSE)
set(start_code_script "")
string(FIND "${linker_output}" "GNU ld" gnu_ld)
if(probe_result EQUAL 0 AND gnu_ld GREATER_EQUAL 0 AND script_begin GREATER_EQUAL 0
   AND script_end GREATER script_begin)
  math(EXPR script_begin "${script_begin} + 50")
  math(EXPR script_length "${script_end} - ${script_begin}")
  string(SUBSTRING "${linker_output}" ${script_begin} ${script_length} default_script)
  string(REGEX REPLACE "(\n  \\.text[ ]+:[ ]*\n  {\n)" "\\1    INCLUDE \"${ZORVEL_START_CODE}\"\n"
    start_code_script "${default_script}")
endif()
if(start_code_script STREQUAL "" OR start_code_script STREQUAL default_script)
  message(STATUS "The linker is not GNU ld or its script has no .text: the code a start runs "
    "keeps the linker's order")
else()
  # Written only when it changed, so that configuring again does not link again.
  set(script_file ${CMAKE_BINARY_DIR}/zorvel.ld)
  set(written_script "")
  if(EXISTS ${script_file})
    file(READ ${script_file} written_script)
  endif()
  if(NOT written_script STREQUAL start_code_script)
    file(WRITE ${script_file} "${start_code_script}")
  endif()
  # Each path a linker argument of its own: the compiler driver splits -Wl, at every comma.
  target_link_options(zorvel PRIVATE "SHELL:-Xlinker -T -Xlinker \"${script_file}\""
    "SHELL:-Xlinker \"-Map=${CMAKE_BINARY_DIR}/zorvel.map\"")
  set_property(TARGET zorvel APPEND PROPERTY LINK_DEPENDS ${ZORVEL_START_CODE}
    ${CMAKE_BINARY_DIR}/zorvel.ld)
endif()
