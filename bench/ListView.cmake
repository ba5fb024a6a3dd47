trov_benchmark(listview SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListViewBench.cpp DEPS trov_platform_display)
