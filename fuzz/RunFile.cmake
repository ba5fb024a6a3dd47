# The run file's record readers and its whole open, fed whole files; seeds are written by the test
# writers (every version, a version 500 around logger data).
trov_fuzzer(RunFile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunFileFuzz.cpp
  DEPS trov_runfile trov_platform_core trov_test_support
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunFileSeed.cpp)
target_link_libraries(trov_fuzzseed_RunFile PRIVATE trov_test_support)
