trov_benchmark(time_graph SOURCES ${CMAKE_CURRENT_LIST_DIR}/TimeGraphBench.cpp
  DEPS trov_views trov_app_ui trov_runfile trov_channels trov_app trov_platform_display trov_test_support trov_bench_support)
