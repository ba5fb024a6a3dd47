# What several benchmarks share: the large run files they open.
add_library(trov_bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/BenchRunFiles.cpp)
target_include_directories(trov_bench_support PUBLIC ${PROJECT_SOURCE_DIR})
trov_defer_links(trov_bench_support trov_test_support trov_platform_core)
trov_set_warnings(trov_bench_support)
