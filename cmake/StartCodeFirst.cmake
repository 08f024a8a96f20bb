# The code a collapsed start runs, gathered at the front of the program's code: the kernel maps
# 64 KiB around every page a start touches, and the start's few hundred functions lie otherwise
# all over the program. The linker's own script for this compiler's links, with the list that
# tools/order_start_code.py writes (cmake/start-code.ld) first in .text; the code stays in one
# .text, where debuggers and profilers look for it.
set(ZORVEL_START_CODE ${PROJECT_SOURCE_DIR}/cmake/start-code.ld)
set(probe_source ${CMAKE_BINARY_DIR}/CMakeFiles/zorvel-link-probe.cpp)
file(WRITE ${probe_source} "int main() { return 0; }\n")
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -Wl,--verbose ${probe_source} -o
    ${CMAKE_BINARY_DIR}/CMakeFiles/zorvel-link-probe
  OUTPUT_VARIABLE linker_output ERROR_QUIET RESULT_VARIABLE probe_result)
string(FIND "${linker_output}" "==================================================" script_begin)
string(FIND "${linker_output}" "==================================================" script_end
  REVERSE)
set(start_code_script "")
if(probe_result EQUAL 0 AND script_begin GREATER_EQUAL 0 AND script_end GREATER script_begin)
  math(EXPR script_begin "${script_begin} + 50")
  math(EXPR script_length "${script_end} - ${script_begin}")
  string(SUBSTRING "${linker_output}" ${script_begin} ${script_length} default_script)
  string(REGEX REPLACE "(\n  \\.text[ ]+:[ ]*\n  {\n)" "\\1    INCLUDE \"${ZORVEL_START_CODE}\"\n"
    start_code_script "${default_script}")
endif()
if(start_code_script STREQUAL "" OR start_code_script STREQUAL default_script)
  message(STATUS "The linker's script has no .text to put the start's code into; "
    "the code keeps the linker's order")
else()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zorvel.ld CONTENT "${start_code_script}" @ONLY)
  target_link_options(zorvel PRIVATE "LINKER:-T,${CMAKE_BINARY_DIR}/zorvel.ld"
    "LINKER:-Map=${CMAKE_BINARY_DIR}/zorvel.map")
  set_property(TARGET zorvel APPEND PROPERTY LINK_DEPENDS ${ZORVEL_START_CODE}
    ${CMAKE_BINARY_DIR}/zorvel.ld)
endif()
