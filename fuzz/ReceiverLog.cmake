# The receiver-log (".rrk") parser, fed whole logs; seeds are logs of simulated drag runs written by
# the test builder.
trov_fuzzer(ReceiverLog
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReceiverLogFuzz.cpp
  DEPS trov_gps trov_platform_core
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReceiverLogSeed.cpp)
target_link_libraries(trov_fuzzseed_ReceiverLog PRIVATE trov_test_support)
