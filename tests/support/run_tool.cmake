# Helpers for the scripts that run a command-line tool as a user does (cmake -P with
# -DTOOL=... naming the program). Include with
#   include("${CMAKE_CURRENT_LIST_DIR}/../support/run_tool.cmake")

get_filename_component(tool_name "${TOOL}" NAME)

# Runs the tool with the remaining arguments; fails unless it exits with
# `expected_code` and prints exactly `expected_out` on standard output. What it
# printed on standard error is left in `last_err`.
function(expect_run expected_code expected_out)
  execute_process(COMMAND "${TOOL}" ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${tool_name} ${ARGN}: exit ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  if(NOT "${out}" STREQUAL "${expected_out}")
    message(FATAL_ERROR "${tool_name} ${ARGN}: printed [${out}], expected [${expected_out}]")
  endif()
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

# Runs the tool as expect_run does with nothing expected on standard output;
# when `expected_err` is not empty, standard error must hold exactly that line,
# and a run that fails must always say so on standard error.
function(expect_run_stderr expected_code expected_err)
  expect_run("${expected_code}" "" ${ARGN})
  if(NOT expected_err STREQUAL "" AND NOT last_err STREQUAL "${expected_err}\n")
    message(FATAL_ERROR "${tool_name} ${ARGN}: printed [${last_err}] on standard error, expected [${expected_err}]")
  endif()
  if(NOT expected_code EQUAL 0 AND last_err STREQUAL "")
    message(FATAL_ERROR "${tool_name} ${ARGN}: failed without a message")
  endif()
endfunction()
