# Helpers shared by every folder of the tree.

# Warnings per target, never global. Clang's -Wall warns of a Create that hides the base's
# overloads: the window classes declare their own Create on purpose, as the API they stand for does.
function(trov_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter $<$<CXX_COMPILER_ID:GNU>:-Werror=conditionally-supported>
    $<$<CXX_COMPILER_ID:Clang>:-Wno-overloaded-virtual> -Werror=format-security)
endfunction()

# Floating point stays as written: no contraction into fused multiply-adds, no fast-math.
add_compile_options(-ffp-contract=off)

# The sanitizer and fuzz builds keep line tables only: enough for the sanitizers' stack traces,
# and full debug information costs about a third of their compile time. Undefined behaviour ends a
# fuzz run, whatever UBSAN_OPTIONS says, as it ends a test. With both on (clang only), one tree
# builds the tests and the fuzz targets: the code under test carries the fuzzer's coverage
# instrumentation, whose callbacks the AddressSanitizer runtime defines as no-ops in programs that
# do not link libFuzzer.
if(TROV_SANITIZE OR TROV_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TROV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Links of one target to other trov_ libraries are made once every folder is read
# (trov_link_deferred, called at the end of the top-level list): subsystems call each other
# in both directions, and a folder without code yet has no target to link.
function(trov_defer_links target)
  set_property(GLOBAL APPEND PROPERTY TROV_DEFERRED_TARGETS ${target})
  set_property(GLOBAL PROPERTY TROV_DEFERRED_DEPS_${target} ${ARGN})
endfunction()

function(trov_link_deferred)
  get_property(targets GLOBAL PROPERTY TROV_DEFERRED_TARGETS)
  foreach(target IN LISTS targets)
    get_property(deps GLOBAL PROPERTY TROV_DEFERRED_DEPS_${target})
    get_target_property(type ${target} TYPE)
    foreach(dep IN LISTS deps)
      if(TARGET ${dep} AND NOT dep STREQUAL target)
        if(type STREQUAL "STATIC_LIBRARY")
          target_link_libraries(${target} PUBLIC ${dep})
        else()
          target_link_libraries(${target} PRIVATE ${dep})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# trov_library(<name> SOURCES <files...> [DEPS <trov targets...>] [SYSTEM_DEPS <libs...>])
# One static library per folder; includes are written from the tree's root. A folder
# without sources yet makes no library.
function(trov_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_SYSTEM_DEPS})
  trov_defer_links(${name} ${ARG_DEPS})
  trov_set_warnings(${name})
endfunction()

# The tests' and benchmarks' own code in the sanitizer build is compiled for building speed, not
# running speed: the code under test keeps the build's optimisation and every check, and the
# whole suite fits a two-core CI machine. (Clang's -Og optimises as -O1 does; -O0 compiles a
# test file in two thirds of its time.) Line tables stay for the sanitizers' stack traces. The
# dynamic-type check (vptr) costs a quarter of a test file's compile time and guards only the
# tests' own casts there. Test programs start once per case or per shard: a position-dependent
# program starts without first relocating its million or so addresses.
function(trov_build_speed_options target)
  if(TROV_SANITIZE)
    target_compile_options(${target} PRIVATE $<IF:$<CXX_COMPILER_ID:Clang>,-O0,-Og> -g1 -fno-sanitize=vptr)
  endif()
  # Coverage guides a fuzzer only through the code it fuzzes.
  if(TROV_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -no-pie)
    # The program's leak suppressions (with the font engine) join every sanitized test program,
    # not only those that happen to link the font engine's object.
    if(TROV_SANITIZE)
      target_link_options(${target} PRIVATE -Wl,--undefined=__lsan_default_suppressions)
    endif()
  endif()
endfunction()

# trov_test(<folder-name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable per tested folder, its cases registered with CTest.
function(trov_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  set(exe trov_tests_${name})
  # What every test program links is compiled once.
  if(NOT TARGET trov_test_session_failures)
    add_library(trov_test_session_failures OBJECT ${PROJECT_SOURCE_DIR}/tests/support/gtest/TestSessionFailures.cpp)
    target_link_libraries(trov_test_session_failures PRIVATE GTest::gtest)
    trov_set_warnings(trov_test_session_failures)
    trov_build_speed_options(trov_test_session_failures)
  endif()
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE trov_test_session_failures trov_test_support GTest::gtest GTest::gmock
    GTest::gtest_main)
  trov_defer_links(${exe} ${ARG_DEPS})
  trov_set_warnings(${exe})
  trov_build_speed_options(${exe})
  set(env "TROV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TROV_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(TROV_TEST_SHARDS GREATER 0)
    trov_add_test_shards(${exe} "${env}")
  else()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()

# Registers a test program as TROV_TEST_SHARDS CTest tests <program>/<n>, each running its share
# of the cases in one process (GoogleTest's sharding) and printing only the failures in full.
# Starting a sanitized process costs more than most cases, so CI runs the suite this way.
function(trov_add_test_shards exe env)
  math(EXPR last "${TROV_TEST_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${exe}/${index} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${exe}/${index} PROPERTIES ENVIRONMENT
      "${env};GTEST_TOTAL_SHARDS=${TROV_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# trov_benchmark(<area> SOURCES <files...> DEPS <targets...>)
function(trov_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(exe trov_bench_${name})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  trov_defer_links(${exe} ${ARG_DEPS})
  trov_set_warnings(${exe})
  trov_build_speed_options(${exe})
  set_property(GLOBAL APPEND PROPERTY TROV_BENCHMARKS ${exe})
endfunction()

# trov_fuzzer(<name> SOURCES <files...> DEPS <targets...> [SEED_SOURCES <files...>])
# Built only when TROV_FUZZ is on (clang). SEED_SOURCES make a second program,
# trov_fuzzseed_<name>, that writes a seed corpus into the folder given as its argument.
function(trov_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SEED_SOURCES" ${ARGN})
  set(exe trov_fuzz_${name})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  trov_defer_links(${exe} ${ARG_DEPS})
  # The fuzz build makes only the fuzzers and what they link.
  if(NOT TARGET trov_fuzzers)
    add_custom_target(trov_fuzzers)
  endif()
  add_dependencies(trov_fuzzers ${exe})
  if(ARG_SEED_SOURCES)
    add_executable(trov_fuzzseed_${name} ${ARG_SEED_SOURCES})
    trov_defer_links(trov_fuzzseed_${name} ${ARG_DEPS})
    add_dependencies(trov_fuzzers trov_fuzzseed_${name})
  endif()
endfunction()

# trov_add_resources(<target> FUNCTION <registration function> SCRIPTS <.rc files...>
#                    IDS <id headers...> [BASE <folder of the files the scripts name>])
# Compiles resource scripts with rc2cpp into a source of the target. An unknown name, a
# duplicate id or a misplaced style fails the build.
function(trov_add_resources target)
  cmake_parse_arguments(ARG "" "FUNCTION;BASE" "SCRIPTS;IDS" ${ARGN})
  string(MAKE_C_IDENTIFIER "${ARG_FUNCTION}" stem)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${stem}.cpp)
  set(styles ${PROJECT_SOURCE_DIR}/platform/ui/StyleNames.def)
  set(args)
  foreach(header IN LISTS ARG_IDS)
    list(APPEND args --ids ${header})
  endforeach()
  if(ARG_BASE)
    list(APPEND args --base ${ARG_BASE})
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND rc2cpp --output ${out} --function ${ARG_FUNCTION} --styles ${styles} ${args}
            --depfile ${out}.d ${ARG_SCRIPTS}
    DEPENDS rc2cpp ${styles} ${ARG_IDS} ${ARG_SCRIPTS}
    DEPFILE ${out}.d
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
