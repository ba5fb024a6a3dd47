trov_fuzzer(ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/IniFuzz.cpp DEPS trov_platform_core)
