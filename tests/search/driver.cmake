# The search driver's fixture: the game position, a pipe for input and the
# output captured; the shell's and the tools' tests use it too.
add_library(zelka_driver_fixture STATIC driver_fixture.cpp)
target_include_directories(zelka_driver_fixture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zelka_driver_fixture PUBLIC zelka_core GTest::gtest)

zelka_add_tests(search_driver
  driver_test.cpp
  root_test.cpp
  multipv_test.cpp
  search_protocol_test.cpp
  score_during_search_test.cpp
  answers_test.cpp
  helpers_test.cpp
  selfplay_test.cpp
  strong_search_test.cpp
)
target_link_libraries(zelka_search_driver_tests PRIVATE zelka_driver_fixture)

# The long self-play form: ctest -C Long -L long
add_test(NAME selfplay_fifty_games
  COMMAND zelka_search_driver_tests --gtest_also_run_disabled_tests --gtest_filter=SelfPlay.DISABLED_FiftyGames
  CONFIGURATIONS Long)
set_tests_properties(selfplay_fifty_games PROPERTIES LABELS long)
