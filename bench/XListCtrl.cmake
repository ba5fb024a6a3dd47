trov_benchmark(xlistctrl SOURCES ${CMAKE_CURRENT_LIST_DIR}/XListCtrlBench.cpp DEPS trov_controls trov_platform_display)
