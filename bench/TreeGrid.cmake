trov_benchmark(treegrid SOURCES ${CMAKE_CURRENT_LIST_DIR}/TreeGridBench.cpp DEPS trov_controls trov_platform_display)
