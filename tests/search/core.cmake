zelka_add_tests(search_core
  search_fixture.cpp
  ordering_test.cpp
  alphabeta_test.cpp
  quiesce_test.cpp
  status_test.cpp
  aspiration_test.cpp
)
