# Record and header readers of the run file, fed whole files; seeds are written by the test writer.
trov_fuzzer(RunFile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunFileFuzz.cpp
  DEPS trov_runfile trov_platform_core
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunFileSeed.cpp)
target_link_libraries(trov_fuzzseed_RunFile PRIVATE trov_test_support)
