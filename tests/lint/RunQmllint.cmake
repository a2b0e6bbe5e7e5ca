# Runs qmllint once over every QML file of the client's modules and fails when it warns more than
# MAX_WARNINGS times (Qt 6.4's qmllint has no warning limit of its own; its informational notes do
# not count).
#   cmake -DQMLLINT=<qmllint> -DARGS_FILE=<file with one argument a line> [-DMAX_WARNINGS=<n>]
#         -P RunQmllint.cmake
if(NOT DEFINED MAX_WARNINGS)
  set(MAX_WARNINGS 0)
endif()
file(STRINGS ${ARGS_FILE} lint_args)
set(qml_files ${lint_args})
list(FILTER qml_files INCLUDE REGEX "\\.qml$")
if(NOT qml_files)
  message(FATAL_ERROR "No QML file to lint in ${ARGS_FILE}")
endif()
execute_process(COMMAND ${QMLLINT} ${lint_args}
  RESULT_VARIABLE lint_result OUTPUT_VARIABLE lint_output ERROR_VARIABLE lint_output)
string(REGEX MATCHALL "(^|\n)Warning: " lint_warnings "${lint_output}")
list(LENGTH lint_warnings warning_count)
message("${lint_output}")
if(warning_count GREATER MAX_WARNINGS)
  message(FATAL_ERROR "qmllint: ${warning_count} warnings, more than the ${MAX_WARNINGS} allowed")
endif()
if(warning_count EQUAL 0 AND NOT lint_result EQUAL 0)
  message(FATAL_ERROR "qmllint failed without a warning (exit status ${lint_result})")
endif()
message("qmllint: ${warning_count} warnings (at most ${MAX_WARNINGS})")
