trov_benchmark(menu_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuImportBench.cpp
  DEPS trov_testdb_ui trov_app_ui trov_app trov_views trov_runfile trov_platform_display trov_test_support
       trov_bench_support)
