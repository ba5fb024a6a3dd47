# The track-file (".gpk") reader and the resampling of what it read into run-file channels; seeds
# are track files that the GPS processing wrote from simulated receiver logs.
trov_fuzzer(TrackFile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrackFileFuzz.cpp
  DEPS trov_gps trov_platform_core trov_test_support
  SEED_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrackFileSeed.cpp)
target_link_libraries(trov_fuzzseed_TrackFile PRIVATE trov_test_support)
