zelka_add_tests(search_driver
  driver_fixture.cpp
  go_test.cpp
  driver_test.cpp
  root_test.cpp
  protocol_test.cpp
  answers_test.cpp
  selfplay_test.cpp
  bench_test.cpp
)

# The long self-play form: ctest -C Long -L long
add_test(NAME selfplay_fifty_games
  COMMAND zelka_search_driver_tests --gtest_also_run_disabled_tests --gtest_filter=SelfPlay.DISABLED_FiftyGames
  CONFIGURATIONS Long)
set_tests_properties(selfplay_fifty_games PROPERTIES LABELS long)
