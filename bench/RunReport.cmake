trov_benchmark(runreport SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunReportBench.cpp
  DEPS trov_testdb_ui trov_app_ui trov_app trov_views trov_runfile trov_platform_display trov_test_support)
