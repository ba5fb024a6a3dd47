trov_benchmark(runfile_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunFileOpenBench.cpp
  DEPS trov_runfile trov_channels trov_app trov_test_support trov_bench_support)
