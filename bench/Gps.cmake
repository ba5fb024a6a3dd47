trov_benchmark(gps SOURCES ${CMAKE_CURRENT_LIST_DIR}/GpsBench.cpp DEPS trov_gps trov_test_support)
