trov_fuzzer(Profiles
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfilesFuzz.cpp
  DEPS trov_views trov_controls trov_platform_core trov_platform_ui
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfilesSeed.cpp)
