trov_benchmark(controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlsBench.cpp DEPS trov_controls trov_test_support)
