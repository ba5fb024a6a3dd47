# The tuning-log export reader: every key through its field's parser; seeds are export files
# written with the program's own settings-file writer.
trov_fuzzer(TuneLedgerExport
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuneLedgerExportFuzz.cpp
  DEPS trov_testdb trov_runinfo trov_app trov_platform_core trov_test_support
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuneLedgerExportSeed.cpp)
target_link_libraries(trov_fuzzseed_TuneLedgerExport PRIVATE trov_platform_core)
