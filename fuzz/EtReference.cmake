# The ET reference tables, read with the C scanner and used by the prediction; seeds are the
# built-in table and tables that the program saved from runs.
trov_fuzzer(EtReference
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EtReferenceFuzz.cpp
  DEPS trov_runinfo trov_app trov_platform_core trov_test_support
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/EtReferenceSeed.cpp)
target_link_libraries(trov_fuzzseed_EtReference PRIVATE trov_test_support)
