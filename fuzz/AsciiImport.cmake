# The text data-set import, fed whole text files; seeds are a data-set export and delimited tables.
trov_fuzzer(AsciiImport
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AsciiImportFuzz.cpp
  DEPS trov_runfile trov_platform_core trov_test_support
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/AsciiImportSeed.cpp)
