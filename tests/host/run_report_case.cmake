# One golden report case: runs vettra-qa --batch --no-suggest [the case's arguments] --format
# FORMAT on the case's input, from the input's folder so that the report names it as the expected
# file does, and compares the report with the expected file byte for byte. With the environment
# variable VETTRA_UPDATE_REPORTS set, it writes the report as the expected file instead.
#   cmake -DHOST=... -DINPUT=... -DFORMAT=... -DEXPECTED=... -DWORK=... -P run_report_case.cmake
foreach(var HOST INPUT FORMAT EXPECTED WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_report_case: ${var} is not set")
  endif()
endforeach()

get_filename_component(case_dir ${INPUT} DIRECTORY)
get_filename_component(input_name ${INPUT} NAME)
get_filename_component(case ${INPUT} NAME_WLE)
set(args)
if(EXISTS ${case_dir}/${case}.args)
  file(READ ${case_dir}/${case}.args args_text)
  string(STRIP "${args_text}" args_text)
  separate_arguments(args UNIX_COMMAND "${args_text}")
endif()

# Settings, addendums and the saved state of a fresh user; no review mode or display inherited.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/config ${WORK}/cache ${WORK}/data)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
unset(ENV{VETTRA_QA_REVIEW})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

set(actual ${WORK}/report.${FORMAT})
execute_process(
  COMMAND ${HOST} --batch --no-suggest ${args} --format ${FORMAT} ${input_name}
  WORKING_DIRECTORY ${case_dir}
  OUTPUT_FILE ${actual}
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
# 0: nothing found, 1: misspellings found; anything else is a failed run.
if(NOT status MATCHES "^[01]$")
  message(FATAL_ERROR "vettra-qa ${args} --format ${FORMAT} ${input_name}: status ${status}\n${errors}")
endif()

if(DEFINED ENV{VETTRA_UPDATE_REPORTS})
  file(COPY_FILE ${actual} ${EXPECTED})
  message(STATUS "wrote ${EXPECTED}")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${EXPECTED}
  RESULT_VARIABLE differs)
if(differs)
  # The differences as they are, not wrapped as a message would be.
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${EXPECTED} ${actual})
  endif()
  message(FATAL_ERROR "the report differs from ${EXPECTED} (the report: ${actual}); after an "
    "intended change, see tests/README.md to write the expected files again")
endif()
