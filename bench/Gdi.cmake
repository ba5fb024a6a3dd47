trov_benchmark(gdi SOURCES ${CMAKE_CURRENT_LIST_DIR}/GdiBench.cpp DEPS trov_platform_gdi)
