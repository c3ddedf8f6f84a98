# Plays the training set TRAINING (cmake/profile_training.txt) and one perft
# with the instrumented engine, which writes a fresh profile into PROFILE_DIR,
# then marks the profile as recorded. The set shares no position with
# `zelka bench` or bench/positions.txt, so that the build is not tuned to the
# searches that measure it.
#
# The engine reads whatever input is waiting during a search: given the whole
# set at once, its first search would take in every later command. So each
# "go" is played by an engine of its own, sent "ucci" and the commands since
# the previous "go"; at the end of that input the engine finishes the search,
# answers and exits. They run in WORK_DIR, where no opening book answers for
# them.
file(REMOVE_RECURSE ${PROFILE_DIR} ${WORK_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR} ${WORK_DIR})

# Runs the engine with the given arguments (and execute_process options).
function(run_engine)
  execute_process(COMMAND ${ENGINE} ${ARGN} WORKING_DIRECTORY ${WORK_DIR} OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the instrumented zelka failed (${result}): ${ARGN}")
  endif()
endfunction()

file(STRINGS ${TRAINING} lines REGEX "^[^#]")
set(input ${WORK_DIR}/input.txt)
set(session "ucci\n")
foreach(line IN LISTS lines)
  string(APPEND session "${line}\n")
  if(line MATCHES "^go( |$)")
    file(WRITE ${input} "${session}")
    run_engine(INPUT_FILE ${input})
    set(session "ucci\n")
  endif()
endforeach()

# The move generator's perft path, on one of the set's middle games.
run_engine(perft 4 r2akab1r/1C2c4/n3b4/p1p3p2/4p3p/9/P1P1P1PCP/2N6/5c3/R1BAKABNR b)
file(TOUCH ${STAMP})
