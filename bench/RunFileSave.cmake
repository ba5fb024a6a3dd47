trov_benchmark(runfile_save SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunFileSaveBench.cpp
  DEPS trov_runfile trov_test_support)
