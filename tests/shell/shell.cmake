zelka_add_tests(shell
  classify_test.cpp
  named_positions_test.cpp
  protocol_test.cpp
  ucci_test.cpp
  uci_test.cpp
  uci_report_test.cpp
  position_command_test.cpp
  options_test.cpp
  eval_file_test.cpp
  command_line_test.cpp
  debug_command_test.cpp
  go_test.cpp
  end_of_input_test.cpp
)
target_link_libraries(zelka_shell_tests PRIVATE zelka_movegen_test_util zelka_driver_fixture)
# The handshake test compares the copyright line with the engine's own.
target_compile_definitions(zelka_shell_tests PRIVATE ZELKA_COPYRIGHT="${ZELKA_COPYRIGHT}")
