trov_benchmark(analysis_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnalysisViewBench.cpp ${CMAKE_CURRENT_LIST_DIR}/AnalysisViewSession.cpp
  DEPS trov_views trov_app_ui trov_app trov_testdb_ui trov_runinfo_ui trov_runfile trov_platform_display trov_test_support trov_bench_support)
