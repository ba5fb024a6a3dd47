trov_benchmark(document SOURCES ${CMAKE_CURRENT_LIST_DIR}/DocumentBench.cpp
  DEPS trov_app_ui trov_app trov_views trov_testdb_ui trov_runfile trov_platform_display trov_test_support)
