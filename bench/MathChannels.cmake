trov_benchmark(mathchannels SOURCES ${CMAKE_CURRENT_LIST_DIR}/MathChannelsBench.cpp
  DEPS trov_channels trov_runfile trov_test_support)
