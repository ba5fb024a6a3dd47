# Formula texts from math-channel files: tokenized, compiled and run over a few samples.
trov_fuzzer(MathFormula
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MathFormulaFuzz.cpp
  DEPS trov_channels trov_platform_core)
