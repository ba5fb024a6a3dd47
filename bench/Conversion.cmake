trov_benchmark(conversion SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConversionBench.cpp DEPS trov_channels trov_app)
