trov_fuzzer(Markup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MarkupFuzz.cpp
  DEPS trov_controls trov_platform_core
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MarkupSeed.cpp)
