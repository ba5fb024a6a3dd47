trov_benchmark(first_run_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirstRunImportBench.cpp
  DEPS trov_app trov_runfile trov_testdb trov_platform_display trov_test_support)
