zelka_add_tests(extensions
  extensions_test.cpp
)
