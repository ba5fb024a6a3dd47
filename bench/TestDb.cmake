trov_benchmark(testdb SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestDbBench.cpp DEPS trov_testdb trov_test_support)
