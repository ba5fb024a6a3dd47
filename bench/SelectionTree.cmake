trov_benchmark(selectiontree SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelectionTreeBench.cpp
  DEPS trov_testdb_ui trov_app_ui trov_app trov_views trov_platform_display trov_test_support)
