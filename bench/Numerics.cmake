trov_benchmark(numerics SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumericsBench.cpp DEPS trov_channels)
