# Plays `zelka bench` with the instrumented engine, which writes a fresh
# profile into PROFILE_DIR, then marks the profile as recorded.
file(REMOVE_RECURSE ${PROFILE_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR})
execute_process(COMMAND ${ENGINE} bench OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the instrumented zelka bench failed: ${result}")
endif()
file(TOUCH ${STAMP})
