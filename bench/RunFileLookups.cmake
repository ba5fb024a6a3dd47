trov_benchmark(runfile_lookups SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunFileLookupsBench.cpp
  DEPS trov_runfile trov_test_support)
