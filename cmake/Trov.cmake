# Helpers shared by every folder of the tree.

# Warnings per target, never global.
function(trov_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Floating point stays as written: no contraction into fused multiply-adds, no fast-math.
add_compile_options(-ffp-contract=off)

if(TROV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TROV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# trov_library(<name> SOURCES <files...> [DEPS <targets...>] [SYSTEM_DEPS <libs...>])
# One static library per folder; includes are written from the tree's root.
function(trov_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
  trov_set_warnings(${name})
endfunction()

# trov_test(<folder-name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable per tested folder, its cases registered with CTest.
function(trov_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(exe trov_tests_${name})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} trov_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  trov_set_warnings(${exe})
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TROV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TROV_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# trov_benchmark(<area> SOURCES <files...> DEPS <targets...>)
function(trov_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(exe trov_bench_${name})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  trov_set_warnings(${exe})
  set_property(GLOBAL APPEND PROPERTY TROV_BENCHMARKS ${exe})
endfunction()

# trov_fuzzer(<name> SOURCES <files...> DEPS <targets...> [SEED_SOURCES <files...>])
# Built only in the clang fuzz build (TROV_FUZZ). SEED_SOURCES make a second program,
# trov_fuzzseed_<name>, that writes a seed corpus into the folder given as its argument.
function(trov_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SEED_SOURCES" ${ARGN})
  set(exe trov_fuzz_${name})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS})
  target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  if(ARG_SEED_SOURCES)
    add_executable(trov_fuzzseed_${name} ${ARG_SEED_SOURCES})
    target_link_libraries(trov_fuzzseed_${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()
