# The logger download decoder, fed a compact description of a setup area and a raw data stream.
trov_fuzzer(LoggerData
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoggerDataFuzz.cpp
  DEPS trov_runfile trov_platform_core
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoggerDataSeed.cpp)
target_link_libraries(trov_fuzzseed_LoggerData PRIVATE trov_test_support)
